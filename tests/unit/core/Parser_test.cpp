// tests/unit/core/Parser_test.cpp
// The document parser: the index it builds record by record, its repairs
// of unmatched and unended tags, well-formedness, the limits of the record
// fields, and documents too deep or too large for a recursive parser.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/LongText.h"

namespace zarvo {
namespace {

struct Rec {
  int32_t start, length;
  uint32_t startTag, endTag, flags;
  ElementIndex parent, firstChild, next, prev;
};

const uint32_t First = IsFirstChildFlag;
const uint32_t Open = NotEndedFlag;

// Checks every tree invariant of the index below record 0: sibling chains
// ending in 0, PrevSibling back links (the first names the last), exactly
// the first child flagged, parents, document order and containment.
void CheckTree(const MarkupDocument& doc) {
  std::vector<ElementIndex> pending{0};
  int32_t seen = 1;
  while (!pending.empty()) {
    ElementIndex parent = pending.back();
    pending.pop_back();
    const ElementRecord& p = DocumentView(doc).Elements().Record(parent);
    ElementIndex c = p.FirstChild;
    if (c == 0) continue;
    ElementIndex prev = 0;
    int32_t limit = DocumentView(doc).Elements().ContentStartOf(parent);
    const int32_t contentEnd =
        parent == 0 ? p.Length
                    : DocumentView(doc).Elements().ContentEndOf(parent);
    while (c != 0) {
      ASSERT_LT(c, DocumentView(doc).Elements().RecordsUsed());
      const ElementRecord& r = DocumentView(doc).Elements().Record(c);
      EXPECT_EQ(r.Parent, parent) << "record " << c;
      EXPECT_EQ(r.IsFirstChild(), prev == 0) << "record " << c;
      if (prev != 0) {
        EXPECT_EQ(r.PrevSibling, prev) << "record " << c;
      }
      EXPECT_GT(r.StartTagLength(), 0u) << "record " << c;
      EXPECT_GE(DocumentView(doc).Elements().StartOf(c), limit)
          << "record " << c;
      EXPECT_LE(DocumentView(doc).Elements().EndOf(c), contentEnd)
          << "record " << c;
      if (r.IsNotEnded()) {
        EXPECT_EQ(r.FirstChild, 0) << "record " << c;
        EXPECT_EQ(r.Length, static_cast<int32_t>(r.StartTagLength()));
        EXPECT_EQ(r.EndTagLength(), 0u) << "record " << c;
      }
      limit = DocumentView(doc).Elements().EndOf(c);
      pending.push_back(c);
      prev = c;
      c = r.NextSibling;
      ASSERT_LE(++seen, DocumentView(doc).Elements().RecordsUsed())
          << "sibling chain loops";
    }
    EXPECT_EQ(DocumentView(doc).Elements().Record(p.FirstChild).PrevSibling,
              prev);
  }
  EXPECT_EQ(seen, DocumentView(doc).Elements().RecordsUsed())
      << "records outside the tree";
}

void ExpectRecords(const MarkupDocument& doc, const std::vector<Rec>& want) {
  ASSERT_EQ(DocumentView(doc).Elements().RecordsUsed(),
            static_cast<int32_t>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const ElementRecord& r =
        DocumentView(doc).Elements().Record(static_cast<ElementIndex>(i));
    const Rec& w = want[i];
    EXPECT_EQ(
        DocumentView(doc).Elements().StartOf(static_cast<ElementIndex>(i)),
        w.start);
    EXPECT_EQ(r.Length, w.length);
    EXPECT_EQ(r.StartTagLength(), w.startTag);
    EXPECT_EQ(r.EndTagLength(), w.endTag);
    // Record 0 is the document's pseudo-record.
    EXPECT_EQ(r.Flags, i == 0 ? w.flags | PseudoRecordFlag : w.flags);
    EXPECT_EQ(r.Parent, w.parent);
    EXPECT_EQ(r.FirstChild, w.firstChild);
    EXPECT_EQ(r.NextSibling, w.next);
    EXPECT_EQ(r.PrevSibling, w.prev);
  }
}

struct ParseCase {
  const char* text;
  int32_t options;
  bool wellFormed;
  std::vector<Rec> records;  // record 0 first
};

const uint32_t Failed = ParseFailedFlag;

const ParseCase ParseCases[] = {
    {"", 0, false, {{0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {" \r\n\t", 0, false, {{0, 4, 0, 0, 0, 0, 0, 0, 0}}},
    {"text <!-- c --> <?p?>", 0, false, {{0, 21, 0, 0, 0, 0, 0, 0, 0}}},
    {"</a>", 0, false, {{0, 4, 0, 0, Failed, 0, 0, 0, 0}}},
    {"x<1>y", 0, false, {{0, 5, 0, 0, Failed, 0, 0, 0, 0}}},
    {"<a/>",
     0,
     true,
     {{0, 4, 0, 0, 0, 0, 1, 0, 0}, {0, 4, 4, 0, First, 0, 0, 0, 1}}},
    {"<a></a>",
     0,
     true,
     {{0, 7, 0, 0, 0, 0, 1, 0, 0}, {0, 7, 3, 4, First, 0, 0, 0, 1}}},
    {"<?xml?><!DOCTYPE a><a>x</a >y",
     0,
     true,
     {{0, 29, 0, 0, 0, 0, 1, 0, 0}, {19, 9, 3, 5, First, 0, 0, 0, 1}}},
    {"<a/><b/>",
     0,
     false,
     {{0, 8, 0, 0, 0, 0, 1, 0, 0},
      {0, 4, 4, 0, First, 0, 0, 2, 2},
      {4, 4, 4, 0, 0, 0, 0, 0, 1}}},
    {"<r><a/><b></b><c/></r>",
     0,
     true,
     {{0, 22, 0, 0, 0, 0, 1, 0, 0},
      {0, 22, 3, 4, First, 0, 2, 0, 1},
      {3, 4, 4, 0, First, 1, 0, 3, 4},
      {7, 7, 3, 4, 0, 1, 0, 4, 2},
      {14, 4, 4, 0, 0, 1, 0, 0, 3}}},
    // An end tag matching an outer element closes the inner one as a start
    // tag alone.
    {"<a><b></a>",
     0,
     false,
     {{0, 10, 0, 0, Failed, 0, 1, 0, 0},
      {0, 10, 3, 4, First, 0, 2, 0, 1},
      {3, 3, 3, 0, First | Open, 1, 0, 0, 2}}},
    // A stray end tag is ignored.
    {"<a></b></a>",
     0,
     false,
     {{0, 11, 0, 0, Failed, 0, 1, 0, 0}, {0, 11, 3, 4, First, 0, 0, 0, 1}}},
    // The text ends with x and y open: z moves behind y, then y and z
    // behind x.
    {"<x><y><z/>",
     0,
     false,
     {{0, 10, 0, 0, Failed, 0, 1, 0, 0},
      {0, 3, 3, 0, First | Open, 0, 0, 2, 3},
      {3, 3, 3, 0, Open, 0, 0, 3, 1},
      {6, 4, 4, 0, 0, 0, 0, 0, 2}}},
    {"<A></a>",
     0,
     false,
     {{0, 7, 0, 0, Failed, 0, 1, 0, 0},
      {0, 3, 3, 0, First | Open, 0, 0, 0, 1}}},
    {"<A></a>",
     IgnoreNameCase,
     true,
     {{0, 7, 0, 0, 0, 0, 1, 0, 0}, {0, 7, 3, 4, First, 0, 0, 0, 1}}},
    {"<a><1></a>",
     0,
     false,
     {{0, 10, 0, 0, Failed, 0, 1, 0, 0}, {0, 10, 3, 4, First, 0, 0, 0, 1}}},
    // a and d are never ended: d has no content; b, c and d, the former
    // children of a, follow a under r.
    {"<r><a><b/><c>t</c><d></r>",
     0,
     false,
     {{0, 25, 0, 0, Failed, 0, 1, 0, 0},
      {0, 25, 3, 4, First, 0, 2, 0, 1},
      {3, 3, 3, 0, First | Open, 1, 0, 3, 5},
      {6, 4, 4, 0, 0, 1, 0, 4, 2},
      {10, 8, 3, 4, 0, 1, 0, 5, 3},
      {18, 3, 3, 0, Open, 1, 0, 0, 4}}},
    // Three levels closed at once by </r>; each level's content lands in
    // document order behind its element: a, a1, b, b1, c, c1, c2.
    {"<r><p/><a><a1/><b><b1/><c><c1/><c2/></r>",
     0,
     false,
     {{0, 40, 0, 0, Failed, 0, 1, 0, 0},
      {0, 40, 3, 4, First, 0, 2, 0, 1},
      {3, 4, 4, 0, First, 1, 0, 3, 9},
      {7, 3, 3, 0, Open, 1, 0, 4, 2},
      {10, 5, 5, 0, 0, 1, 0, 5, 3},
      {15, 3, 3, 0, Open, 1, 0, 6, 4},
      {18, 5, 5, 0, 0, 1, 0, 7, 5},
      {23, 3, 3, 0, Open, 1, 0, 8, 6},
      {26, 5, 5, 0, 0, 1, 0, 9, 7},
      {31, 5, 5, 0, 0, 1, 0, 0, 8}}},
    // Content of closed inner elements keeps its own subtree.
    {"<a><b><c>x</c></a>",
     0,
     false,
     {{0, 18, 0, 0, Failed, 0, 1, 0, 0},
      {0, 18, 3, 4, First, 0, 2, 0, 1},
      {3, 3, 3, 0, First | Open, 1, 0, 3, 3},
      {6, 8, 3, 4, 0, 1, 0, 0, 2}}},
    // The innermost matching element is the one closed.
    {"<a><a></a>",
     0,
     false,
     {{0, 10, 0, 0, Failed, 0, 1, 0, 0},
      {0, 3, 3, 0, First | Open, 0, 0, 2, 2},
      {3, 7, 3, 4, 0, 0, 0, 0, 1}}},
    // An end tag matches a start tag whose name continues with "=", "[",
    // "]" (the name followers).
    {"<a=b></a>",
     0,
     true,
     {{0, 9, 0, 0, 0, 0, 1, 0, 0}, {0, 9, 5, 4, First, 0, 0, 0, 1}}},
};

TEST(DocumentParser, IndexRecordByRecord) {
  for (const ParseCase& c : ParseCases) {
    SCOPED_TRACE(std::string(c.text) + (c.options ? " (IgnoreNameCase)" : ""));
    MarkupDocument doc;
    doc.SetOptions(c.options);
    EXPECT_EQ(doc.SetDocumentText(c.text), c.wellFormed);
    EXPECT_EQ(doc.IsDocumentWellFormed(), c.wellFormed);
    ExpectRecords(doc, c.records);
    CheckTree(doc);
  }
}

TEST(DocumentParser, FullParseClearsCursorAndRestartsRecords) {
  MarkupDocument doc;
  ASSERT_TRUE(doc.SetDocumentText("<a><b/><c/></a>"));
  doc.CursorForTest().SetForTest(1, 2, 3, NodeComment, TextSpan{5, 6});
  doc.SetOptions(-1);
  EXPECT_FALSE(doc.SetDocumentText("<x/><y/>"));
  EXPECT_EQ(DocumentView(doc).Cursor().ParentPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().ChildPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 0);
  EXPECT_EQ(doc.Options(), -1);
  EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), 3);
  EXPECT_EQ(DocumentView(doc).Elements().Record(0).Flags, PseudoRecordFlag);
  EXPECT_EQ(doc.GetDocumentText(), "<x/><y/>");

  // A null text is the empty text.
  EXPECT_FALSE(doc.SetDocumentText(nullptr));
  EXPECT_EQ(doc.GetDocumentText(), "");
  EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), 1);
  EXPECT_EQ(DocumentView(doc).Elements().Record(0).FirstChild, 0);
  EXPECT_EQ(DocumentView(doc).Elements().Record(0).Length, 0);
}

TEST(DocumentParser, WellFormednessReadsThePresentIndex) {
  MarkupDocument doc;
  ASSERT_TRUE(doc.SetDocumentText("<b/>"));
  EXPECT_TRUE(doc.IsDocumentWellFormed());
  // A second top-level element linked later makes the document not well
  // formed, as an edit would.
  ElementIndex e = doc.ElementsForTest().NewRecordForTest();
  ElementRecord& r = doc.ElementsForTest().RecordForTest(e);
  r = ElementRecord{4, 4, 4, 0, 0, 0, 0, 0};
  r.PrevSibling = 1;
  doc.ElementsForTest().RecordForTest(1).NextSibling = e;
  doc.ElementsForTest().RecordForTest(1).PrevSibling = e;
  EXPECT_FALSE(doc.IsDocumentWellFormed());
}

// A fragment parse under a holder record links the top-level elements as
// the holder's children and flags only the holder.
TEST(DocumentParser, FragmentParseUnderHolder) {
  MarkupDocument doc;
  ASSERT_TRUE(doc.SetDocumentText("<root/>"));
  const ElementIndex holder = doc.ElementsForTest().NewPseudoRecord();
  const std::string fragment = "<p>x</p><q></z>";
  MarkupScanner scanner(fragment.c_str(), 7, 0);
  EXPECT_EQ(doc.ParseMarkup(holder, scanner), holder + 1);
  EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), holder + 3);
  EXPECT_EQ(DocumentView(doc).Elements().Record(0).Flags, PseudoRecordFlag);
  const ElementRecord& h = DocumentView(doc).Elements().Record(holder);
  EXPECT_EQ(h.Flags, PseudoRecordFlag | ParseFailedFlag);
  EXPECT_EQ(h.FirstChild, holder + 1);
  const ElementRecord& p = DocumentView(doc).Elements().Record(holder + 1);
  EXPECT_EQ(p.Parent, holder);
  EXPECT_EQ(p.Length, 8);
  EXPECT_EQ(p.NextSibling, holder + 2);
  EXPECT_EQ(p.PrevSibling, holder + 2);
  const ElementRecord& q = DocumentView(doc).Elements().Record(holder + 2);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(holder + 2), 8);
  EXPECT_EQ(q.Flags, NotEndedFlag);
  EXPECT_EQ(q.Parent, holder);

  MarkupScanner none("text only", 0, 0);
  EXPECT_EQ(doc.ParseMarkup(holder, none), 0);
}

// MARK: Limits of the record fields

TEST(DocumentParser, StartTagTooLongForIndexIsMalformed) {
  const uint32_t limit = ElementRecord::MaxStartTagLength;  // 4,194,303
  struct LongTag {
    uint32_t length;
    bool indexed;
  };
  for (LongTag c : {LongTag{limit, true}, LongTag{limit + 1, false}}) {
    SCOPED_TRACE(c.length);
    // "<a" + blanks + "/>" of exactly c.length characters, inside <r>.
    std::string text = "<r><a" + std::string(c.length - 4, ' ') + "/></r>";
    MarkupDocument doc;
    EXPECT_EQ(doc.SetDocumentText(text.c_str()), c.indexed);
    EXPECT_EQ(DocumentView(doc).Elements().Record(0).HasParseFailed(),
              !c.indexed);
    EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), c.indexed ? 3 : 2);
    if (c.indexed) {
      EXPECT_EQ(DocumentView(doc).Elements().Record(2).StartTagLength(), limit);
    }
    EXPECT_EQ(DocumentView(doc).Elements().Record(1).Length,
              static_cast<int32_t>(text.size()));
  }
}

TEST(DocumentParser, EndTagTooLongForIndexIsMalformed) {
  const uint32_t limit = ElementRecord::MaxEndTagLength;  // 1,023
  struct LongTag {
    uint32_t length;
    bool matched;
  };
  for (LongTag c : {LongTag{limit, true}, LongTag{limit + 1, false}}) {
    SCOPED_TRACE(c.length);
    std::string text = "<a></a" + std::string(c.length - 4, ' ') + ">";
    MarkupDocument doc;
    EXPECT_EQ(doc.SetDocumentText(text.c_str()), c.matched);
    const ElementRecord& a = DocumentView(doc).Elements().Record(1);
    if (c.matched) {
      EXPECT_EQ(a.EndTagLength(), limit);
      EXPECT_EQ(a.Length, static_cast<int32_t>(text.size()));
    } else {
      // The end tag is ignored, so a is never ended.
      EXPECT_TRUE(DocumentView(doc).Elements().Record(0).HasParseFailed());
      EXPECT_EQ(a.Flags, IsFirstChildFlag | NotEndedFlag);
      EXPECT_EQ(a.Length, 3);
    }
  }
}

// Offsets are 32-bit: the shortest text that cannot be indexed is refused
// and the document stays as it was.
TEST(DocumentParser, TextTooLongToIndexChangesNothing) {
  const size_t tooLong =
      static_cast<size_t>(MaxDocumentLength) + 1;  // 2^31 - 1
  zarvo_test::LongText text(tooLong);
  if (text.Text() == nullptr) GTEST_SKIP() << "no room for a 2 GiB text";
  ASSERT_EQ(strlen(text.Text()), tooLong);
  MarkupDocument doc;
  ASSERT_TRUE(doc.SetDocumentText("<a><b/></a>"));
  doc.CursorForTest().ResetPositions(0, 1, 0);
  EXPECT_FALSE(doc.SetDocumentText(text.Text()));
  EXPECT_EQ(doc.GetDocumentText(), "<a><b/></a>");
  EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), 3);
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 1);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeElement);
  EXPECT_TRUE(doc.IsDocumentWellFormed());
}

// Out of memory at every allocation a parse makes (the text copy, the
// table, the open-tag stack, long names, the name index of a deep stack):
// the parse either throws before changing anything, or completes with a
// consistent index of what it parsed.
TEST(DocumentParser, AllocationFailureLeavesAUsableIndex) {
  std::string text = "<root_element_with_a_long_name>";
  for (int i = 0; i < 40; ++i)
    text += "<level_with_a_long_name_" + std::to_string(i) + ">";
  for (int i = 0; i < 100; ++i) text += "<e/>";
  text += "</root_element_with_a_long_name>";
  for (int i = 0; i < 40; ++i) text += "</x>";
  const std::string before = "<old/>";
  int failures = 0;
  for (long allowed = 0;; ++allowed) {
    MarkupDocument doc;
    ASSERT_TRUE(doc.SetDocumentText(before.c_str()));
    bool threw = false;
    zarvo_test::FailAllocationsAfter(allowed);
    try {
      doc.SetDocumentText(text.c_str());
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    const bool fired = zarvo_test::Disarm();
    SCOPED_TRACE(allowed);
    if (threw) {
      EXPECT_EQ(doc.GetDocumentText(), before);
      EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), 2);
      EXPECT_TRUE(doc.IsDocumentWellFormed());
    } else {
      EXPECT_EQ(doc.GetDocumentText(), text);
      EXPECT_EQ(DocumentView(doc).Elements().Record(0).Length,
                static_cast<int32_t>(text.size()));
      CheckTree(doc);
    }
    if (!fired) break;
    ++failures;
  }
  EXPECT_GT(failures, 5);
}

// MARK: Size and depth

TEST(DocumentParser, MillionDeepNesting) {
  const int32_t depth = 1000000;
  std::string text;
  text.reserve(depth * 7);
  for (int32_t i = 0; i < depth; ++i) text += "<a>";
  for (int32_t i = 0; i < depth; ++i) text += "</a>";
  MarkupDocument doc;
  ASSERT_TRUE(doc.SetDocumentText(text.c_str()));
  ASSERT_EQ(DocumentView(doc).Elements().RecordsUsed(), depth + 1);
  const ElementRecord& inner = DocumentView(doc).Elements().Record(depth);
  EXPECT_EQ(inner.Parent, depth - 1);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(depth), 3 * (depth - 1));
  EXPECT_EQ(inner.Length, 7);
  EXPECT_EQ(DocumentView(doc).Elements().Record(1).Length,
            static_cast<int32_t>(text.size()));
  CheckTree(doc);
}

// A million elements opened and never ended: each moves behind its parent
// at the end of the text, so all of them end up siblings at the top level.
TEST(DocumentParser, MillionUnendedElements) {
  const int32_t depth = 1000000;
  std::string text;
  for (int32_t i = 0; i < depth; ++i) text += "<a>";
  MarkupDocument doc;
  EXPECT_FALSE(doc.SetDocumentText(text.c_str()));
  ASSERT_EQ(DocumentView(doc).Elements().RecordsUsed(), depth + 1);
  EXPECT_TRUE(DocumentView(doc).Elements().Record(0).HasParseFailed());
  EXPECT_EQ(DocumentView(doc).Elements().Record(1).PrevSibling, depth);
  EXPECT_EQ(DocumentView(doc).Elements().Record(1).Flags,
            IsFirstChildFlag | NotEndedFlag);
  EXPECT_EQ(DocumentView(doc).Elements().Record(depth).Flags, NotEndedFlag);
  EXPECT_EQ(DocumentView(doc).Elements().Record(depth).PrevSibling, depth - 1);
  CheckTree(doc);
}

// End tags are matched against the open elements without walking the whole
// stack: stray end tags under 100,000 open elements, then the real ones.
TEST(DocumentParser, StrayEndTagsUnderADeepStack) {
  const int32_t depth = 100000;
  std::string text;
  for (int32_t i = 0; i < depth; ++i) text += "<a>";
  for (int32_t i = 0; i < depth; ++i) text += "</b>";
  for (int32_t i = 0; i < depth; ++i) text += "</a>";
  MarkupDocument doc;
  EXPECT_FALSE(doc.SetDocumentText(text.c_str()));
  EXPECT_TRUE(DocumentView(doc).Elements().Record(0).HasParseFailed());
  ASSERT_EQ(DocumentView(doc).Elements().RecordsUsed(), depth + 1);
  EXPECT_EQ(DocumentView(doc).Elements().Record(1).Length,
            static_cast<int32_t>(text.size()));
  EXPECT_EQ(DocumentView(doc).Elements().Record(depth).Length,
            3 + 4 * depth + 4);
  EXPECT_EQ(DocumentView(doc).Elements().Record(depth).Flags, IsFirstChildFlag);
  CheckTree(doc);
}

// The index is sized ahead of the parse from a sample of the text; where
// the sample misses most start tags (bursts in long character data, one of
// them more than a block of records), the table grows during the parse and
// the index is the same.
TEST(DocumentParser, StartTagsASampleMissesAreAllIndexed) {
  const std::string data(600 << 10, 'x');
  auto tags = [](int32_t count) {
    std::string out;
    for (int32_t i = 0; i < count; ++i) out += "<a/>";
    return out;
  };
  const struct {
    std::string body;
    int32_t elements;
  } cases[] = {
      {data + tags(400) + data, 400},
      {data + tags(400) + std::string(4000, 'y'), 400},
      {std::string(60000, 'x') + tags(70000) + std::string(12 << 20, 'x'),
       70000},
  };
  for (const auto& c : cases) {
    const std::string text = "<r>" + c.body + "</r>";
    MarkupDocument doc;
    ASSERT_TRUE(doc.SetDocumentText(text.c_str()));
    const ElementTree& index = DocumentView(doc).Elements();
    ASSERT_EQ(index.RecordsUsed(), c.elements + 2);
    const ElementIndex last = c.elements + 1;
    EXPECT_EQ(index.Record(2).PrevSibling, last);
    EXPECT_EQ(index.EndOf(last),
              static_cast<int32_t>(text.find("/>", text.rfind("<a/>")) + 2));
    CheckTree(doc);
  }
}

TEST(DocumentParser, MillionSiblings) {
  const int32_t count = 1000000;
  std::string text = "<r>";
  for (int32_t i = 0; i < count; ++i) text += "<e k='v'/>";
  text += "</r>";
  MarkupDocument doc;
  ASSERT_TRUE(doc.SetDocumentText(text.c_str()));
  ASSERT_EQ(DocumentView(doc).Elements().RecordsUsed(), count + 2);
  EXPECT_EQ(DocumentView(doc).Elements().Record(2).PrevSibling, count + 1);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(count + 1),
            3 + 10 * (count - 1));
  CheckTree(doc);
}

}  // namespace
}  // namespace zarvo
