// tests/unit/edit/Splice_test.cpp
// The splice layer on hand-built indexes: which records a shift moves,
// linking and unlinking at every sibling position, subtree release, the
// purge of stored positions on released records, and text growth.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/IndexOracle.h"
#include "markup/core/DocumentView.h"
#include "markup/core/EditView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/positions/NamedPositionTable.h"

namespace zarvo {
namespace {

// <r><a><b/></a><c/></r>, records 1 r, 2 a, 3 b, 4 c, linked by hand.
class SpliceTree : public testing::Test {
 protected:
  void SetUp() override {
    // An empty parse restarts the table at record 0, every start an
    // offset; the records below are added as a parse would add them.
    Doc.SetDocumentText("");
    Doc.TextForTest().Assign("<r><a><b/></a><c/></r>");
    Doc.ElementsForTest().RecordForTest(0).Length = 22;
    r = Add(0, 22, 3, 4, 0);
    a = Add(3, 11, 3, 4, r);
    b = Add(6, 4, 4, 0, a);
    c = Add(14, 4, 4, 0, r);
  }

  // Appends a record as the last child of parent, writing every link.
  ElementIndex Add(int32_t start, int32_t length, uint32_t startTag,
                   uint32_t endTag, ElementIndex parent) {
    ElementIndex e = Doc.ElementsForTest().NewRecordForTest();
    ElementRecord& x = Doc.ElementsForTest().RecordForTest(e);
    Doc.ElementsForTest().SetStartForTest(e, start);
    x.Length = length;
    x.SetTagLengths(startTag, endTag);
    x.Parent = parent;
    x.FirstChild = 0;
    x.NextSibling = 0;
    ElementRecord& p = Doc.ElementsForTest().RecordForTest(parent);
    if (p.FirstChild == 0) {
      p.FirstChild = e;
      x.PrevSibling = e;
      x.Flags = IsFirstChildFlag;
    } else {
      ElementIndex last =
          Doc.ElementsForTest().Record(p.FirstChild).PrevSibling;
      Doc.ElementsForTest().RecordForTest(last).NextSibling = e;
      x.PrevSibling = last;
      Doc.ElementsForTest().RecordForTest(p.FirstChild).PrevSibling = e;
      x.Flags = 0;
    }
    return e;
  }

  struct Span {
    int32_t start, length;
  };
  std::vector<Span> Spans() const {
    std::vector<Span> spans;
    const ElementTree& index = DocumentView(Doc).Elements();
    for (ElementIndex e = 0; e < index.RecordsUsed(); ++e)
      spans.push_back({index.StartOf(e), index.Record(e).Length});
    return spans;
  }
  // Expects every record's Start and Length to be as before plus the given
  // changes, indexed by record.
  void ExpectMoved(const std::vector<Span>& before,
                   const std::vector<Span>& change) {
    for (ElementIndex e = 0; e < Doc.ElementsForTest().RecordsUsed(); ++e) {
      SCOPED_TRACE(e);
      EXPECT_EQ(Doc.ElementsForTest().StartOf(e),
                before[e].start + change[e].start);
      EXPECT_EQ(Doc.ElementsForTest().Record(e).Length,
                before[e].length + change[e].length);
    }
  }

  MarkupDocument Doc;
  ElementIndex r = 0, a = 0, b = 0, c = 0;
};

TEST_F(SpliceTree, ShiftFollowingMovesWhatFollowsAndGrowsAncestors) {
  struct Case {
    const char* label;
    int which;  // 0 record 0, 1 r, 2 a, 3 b, 4 c
    bool skipOwnSubtree;
    // Start and Length changes of records 0, r, a, b, c for a delta of 5.
    Span change[5];
  };
  const Case cases[] = {
      {"record 0 changes nothing",
       0,
       false,
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"last child of the root, own subtree skipped",
       4,
       true,
       {{0, 5}, {0, 5}, {0, 0}, {0, 0}, {0, 0}}},
      {"descendants and followers move, not the record",
       2,
       false,
       {{0, 5}, {0, 5}, {0, 0}, {5, 0}, {5, 0}}},
      {"own subtree skipped",
       2,
       true,
       {{0, 5}, {0, 5}, {0, 0}, {0, 0}, {5, 0}}},
      {"deepest record climbs two levels",
       3,
       true,
       {{0, 5}, {0, 5}, {0, 5}, {0, 0}, {5, 0}}},
      {"the root moves all its descendants",
       1,
       false,
       {{0, 5}, {0, 0}, {5, 0}, {5, 0}, {5, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    SetUp();
    std::vector<Span> before = Spans();
    Doc.ElementsForTest().ShiftFollowingForTest(k.which, 5, k.skipOwnSubtree);
    ExpectMoved(before, std::vector<Span>(k.change, k.change + 5));
  }
}

// Replace changes the text and leaves an index that a fresh parse of the
// new text reproduces, for every kind of anchor.
TEST_F(SpliceTree, ReplaceKeepsTheIndexExact) {
  struct Case {
    const char* label;
    int32_t offset, removed;
    const char* text;
    int parent, previous;  // 0 record 0, 1 r, 2 a, 3 b, 4 c
    bool inStartTag;
    const char* result;
  };
  const Case cases[] = {
      {"in front of the root", 0, 0, "x", 0, 0, false,
       "x<r><a><b/></a><c/></r>"},
      {"behind the root", 22, 0, "x", 0, 1, false, "<r><a><b/></a><c/></r>x"},
      {"in front of a first child", 6, 0, "xy", 2, 0, false,
       "<r><a>xy<b/></a><c/></r>"},
      {"between siblings, text removed too", 14, 0, "t", 1, 2, false,
       "<r><a><b/></a>t<c/></r>"},
      {"inside a start tag with children", 5, 0, " k=\"v\"", 2, 0, true,
       "<r><a k=\"v\"><b/></a><c/></r>"},
      {"inside a start tag of an empty element", 16, 0, " k=\"v\"", 4, 0, true,
       "<r><a><b/></a><c k=\"v\"/></r>"},
      {"a first child removed", 6, 4, "", 2, 0, false, "<r><a></a><c/></r>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    SetUp();
    const ElementIndex records[] = {0, r, a, b, c};
    SpliceRequest splice{
        k.offset, k.removed, k.text,
        SpliceAnchor{records[k.parent], records[k.previous], k.inStartTag}};
    if (k.removed != 0) {  // the element goes with its text
      ASSERT_EQ(DocumentView(Doc).Elements().StartOf(b), k.offset);
      splice.Unlinks = b;
    }
    EditView(Doc).Splice(splice);
    EXPECT_EQ(Doc.GetDocumentText(), k.result);
    EXPECT_EQ(zarvo_test::CheckIndex(Doc, zarvo_test::CompareAlways), "");
  }
}

TEST_F(SpliceTree, LinkRecordAtEveryPosition) {
  auto fresh = [&] {
    ElementIndex e = Doc.ElementsForTest().NewRecordForTest();
    ElementRecord& x = Doc.ElementsForTest().RecordForTest(e);
    memset(&x, 0, sizeof x);
    x.SetTagLengths(4, 0);
    return e;
  };
  // Into a parent without children.
  ElementIndex d = fresh();
  Doc.ElementsForTest().LinkRecordForTest(b, 0, d);
  EXPECT_EQ(Doc.ElementsForTest().Record(b).FirstChild, d);
  EXPECT_TRUE(Doc.ElementsForTest().Record(d).IsFirstChild());
  EXPECT_EQ(Doc.ElementsForTest().Record(d).NextSibling, 0);
  EXPECT_EQ(Doc.ElementsForTest().Record(d).PrevSibling, d);
  EXPECT_EQ(Doc.ElementsForTest().Record(d).Parent, b);

  // After the last child: the first child's PrevSibling names it.
  ElementIndex e = fresh();
  Doc.ElementsForTest().LinkRecordForTest(r, c, e);
  EXPECT_EQ(Doc.ElementsForTest().Record(a).PrevSibling, e);
  EXPECT_EQ(Doc.ElementsForTest().Record(c).NextSibling, e);
  EXPECT_EQ(Doc.ElementsForTest().Record(e).PrevSibling, c);
  EXPECT_FALSE(Doc.ElementsForTest().Record(e).IsFirstChild());

  // Between two children.
  ElementIndex f = fresh();
  Doc.ElementsForTest().LinkRecordForTest(r, a, f);
  EXPECT_EQ(Doc.ElementsForTest().Record(a).NextSibling, f);
  EXPECT_EQ(Doc.ElementsForTest().Record(f).NextSibling, c);
  EXPECT_EQ(Doc.ElementsForTest().Record(c).PrevSibling, f);
  EXPECT_EQ(Doc.ElementsForTest().Record(a).PrevSibling, e);

  // As first child: it takes IsFirstChild and the last-child link.
  ElementIndex g = fresh();
  Doc.ElementsForTest().LinkRecordForTest(r, 0, g);
  EXPECT_EQ(Doc.ElementsForTest().Record(r).FirstChild, g);
  EXPECT_TRUE(Doc.ElementsForTest().Record(g).IsFirstChild());
  EXPECT_FALSE(Doc.ElementsForTest().Record(a).IsFirstChild());
  EXPECT_EQ(Doc.ElementsForTest().Record(g).PrevSibling, e);
  EXPECT_EQ(Doc.ElementsForTest().Record(a).PrevSibling, g);
  EXPECT_EQ(Doc.ElementsForTest().Record(g).NextSibling, a);
}

TEST_F(SpliceTree, UnlinkRecordKeepsTheChainCircular) {
  // The first of two children: the second becomes first and its own
  // previous sibling, and the subtree of the first is released.
  EXPECT_EQ(Doc.ElementsForTest().UnlinkRecordForTest(a), 0);
  EXPECT_EQ(Doc.ElementsForTest().Record(r).FirstChild, c);
  EXPECT_TRUE(Doc.ElementsForTest().Record(c).IsFirstChild());
  EXPECT_EQ(Doc.ElementsForTest().Record(c).PrevSibling, c);
  EXPECT_EQ(Doc.ElementsForTest().Record(a).Flags, ReleasedFlag);
  EXPECT_EQ(Doc.ElementsForTest().Record(b).Flags, ReleasedFlag);
  EXPECT_FALSE(Doc.ElementsForTest().Record(c).IsReleased());
  // An only child leaves the parent without children.
  EXPECT_EQ(Doc.ElementsForTest().UnlinkRecordForTest(c), 0);
  EXPECT_EQ(Doc.ElementsForTest().Record(r).FirstChild, 0);
}

TEST_F(SpliceTree, UnlinkLastChildAnswersItsPreviousSibling) {
  EXPECT_EQ(Doc.ElementsForTest().UnlinkRecordForTest(c), a);
  EXPECT_EQ(Doc.ElementsForTest().Record(a).NextSibling, 0);
  EXPECT_EQ(Doc.ElementsForTest().Record(a).PrevSibling, a);
  EXPECT_TRUE(Doc.ElementsForTest().Record(a).IsFirstChild());
}

TEST_F(SpliceTree, ReleaseSubtreeReleasesEveryDescendantOnce) {
  // A deep chain under b plus a sibling chain, so the walk both descends
  // and climbs several levels.
  ElementIndex x = b;
  std::vector<ElementIndex> chain;
  for (int i = 0; i < 2000; ++i) {
    x = Add(6, 4, 4, 0, x);
    chain.push_back(x);
  }
  ElementIndex side = Add(6, 4, 4, 0, chain[10]);
  EXPECT_EQ(Doc.ElementsForTest().ReleaseSubtreeForTest(a), c);
  for (ElementIndex e : chain)
    ASSERT_EQ(Doc.ElementsForTest().Record(e).Flags, ReleasedFlag);
  EXPECT_EQ(Doc.ElementsForTest().Record(side).Flags, ReleasedFlag);
  EXPECT_EQ(Doc.ElementsForTest().Record(a).Flags, ReleasedFlag);
  EXPECT_EQ(Doc.ElementsForTest().Record(b).Flags, ReleasedFlag);
  EXPECT_FALSE(Doc.ElementsForTest().Record(c).IsReleased());
  EXPECT_FALSE(Doc.ElementsForTest().Record(r).IsReleased());
}

TEST_F(SpliceTree, PurgeNamedPositionsDropsReleasedRecordsOnly) {
  NamedPositionTable& table = Doc.PositionsForTest();
  table.Store("P", {b, SavedMain});
  table.Store("Q", {c, SavedChild});
  table.Store("R", {0, 0});
  table.Store("S", {a, SavedMain});
  table.Store("T", {r, 0});

  Doc.ElementsForTest().UnlinkRecordForTest(a);  // releases a and b
  Doc.PurgeNamedPositions();

  EXPECT_EQ(table.Find("P"), nullptr);
  EXPECT_EQ(table.Find("S"), nullptr);
  struct Kept {
    const char* name;
    ElementIndex element;
    int32_t marks;
  };
  for (const Kept& k :
       {Kept{"Q", c, SavedChild}, Kept{"R", 0, 0}, Kept{"T", r, 0}}) {
    SCOPED_TRACE(k.name);
    const StoredPosition* stored = table.Find(k.name);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Element, k.element);
    EXPECT_EQ(stored->Marks, k.marks);
  }
  EXPECT_EQ(table.Count(), 3u);
  // The names that moved down are still found after further stores.
  table.Store("U", {c, SavedMain});
  EXPECT_EQ(table.Find("T")->Element, r);
  EXPECT_EQ(table.Find("U")->Element, c);
}

TEST(DocumentText, GrowsRoomForLaterInsertions) {
  DocumentText text;
  text.Assign(std::string(100, 'x'));
  ASSERT_LT(text.Capacity(), 110);  // the insertion below must grow it
  text.Replace(50, 0, "0123456789");
  EXPECT_GE(text.Capacity(), 100 + 256);  // a gap of at least 256
  EXPECT_EQ(text.View(48, 14), "xx0123456789xx");
  // A remove count past the end removes up to the end.
  text.Replace(100, 1000, "!");
  EXPECT_EQ(text.Size(), 101);
  EXPECT_EQ(text.At(100), '!');
  EXPECT_EQ(text.At(101), '\0');
}

}  // namespace
}  // namespace zarvo
