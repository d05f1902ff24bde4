// tests/unit/core/DocumentText_test.cpp
// The gap buffer behind the text, against a plain string that takes the
// same edits: every read answers the same characters wherever the gap
// lies, reads move the gap only towards the front, the gap's size stays
// bounded, and running out of memory changes nothing. Then the elements
// counted from the end of the text: the boundary follows each edit in
// both directions and every offset reads as a fresh parse gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "markup/core/DocumentText.h"
#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/IndexOracle.h"

namespace zarvo {
namespace {

// A fixed generator, so every platform runs the same edits.
struct Steps {
  uint64_t State;
  uint32_t Below(uint32_t n) {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return static_cast<uint32_t>(State >> 11) % n;
  }
};

// Every way to read the text answers what the reference holds.
void ExpectReads(const DocumentText& text, const std::string& reference) {
  ASSERT_EQ(text.Size(), static_cast<int32_t>(reference.size()));
  const int32_t size = text.Size();
  for (int32_t at = 0; at <= size; ++at) {
    ASSERT_EQ(text.At(at), at < size ? reference[at] : '\0') << "At " << at;
  }
  // A view across the gap moves it back to the view's offset.
  const int32_t gap = text.GapStart();
  if (text.GapLength() > 0 && gap > 0 && gap < size) {
    const int32_t from = std::max(0, gap - 5);
    EXPECT_EQ(text.View(from, 10), reference.substr(from, 10));
    EXPECT_EQ(text.GapStart(), from);
  }
  // A scanner taken behind the gap keeps reading right after a later
  // scanner in front of it moved the gap back.
  const int32_t late = size - std::min(size, 3);
  MarkupScanner behind = text.ScannerAt(late, 0);
  MarkupScanner front = text.ScannerAt(0, 0);
  EXPECT_EQ(std::string(front.Text), reference);
  EXPECT_EQ(std::string(behind.Text + late), reference.substr(late));
  EXPECT_EQ(text.View(0, size), reference);
}

TEST(DocumentText, ReadsMatchAPlainStringWhereverTheGapLies) {
  Steps s{0x5EED};
  DocumentText text;
  std::string reference = "<r><a x='1'>text</a><b/></r>";
  text.Assign(reference);
  int moves[2] = {0, 0};  // the gap moved forward, backward
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE(step);
    const int32_t size = static_cast<int32_t>(reference.size());
    // Mostly near the last edit, sometimes anywhere, on both sides.
    int32_t offset =
        s.Below(4) == 0
            ? static_cast<int32_t>(s.Below(size + 1))
            : std::min(size,
                       std::max(0, text.GapStart() +
                                       static_cast<int32_t>(s.Below(21)) - 10));
    int32_t removed = static_cast<int32_t>(s.Below(6));
    if (s.Below(8) == 0) removed = size;  // past the end: up to the end
    std::string added(s.Below(12), "<>ab /\"'"[s.Below(8)]);
    const int32_t before = text.GapStart();
    text.Replace(offset, removed, added);
    reference.replace(offset, std::min<size_t>(removed, size - offset), added);
    ++moves[offset >= before ? 0 : 1];
    EXPECT_EQ(text.GapStart(), offset + static_cast<int32_t>(added.size()));
    ExpectReads(text, reference);
    if (HasFatalFailure()) return;
    EXPECT_LE(text.GapLength(), std::max<int64_t>(65536, text.Size() / 8));
  }
  EXPECT_GT(moves[0], 100);
  EXPECT_GT(moves[1], 100);
}

// The facts the text keeps about itself: where the markup ends (the first
// NUL) and where its first line break stands, through random edits that
// add and remove NULs, CRs and LFs, asked for at random moments (a fact
// lost by an edit is looked for only when asked).
TEST(DocumentText, FirstNulAndFirstLineBreakFollowEveryEdit) {
  Steps s{0xB12EA4};
  DocumentText text;
  std::string reference("<r>\n <a/>\0x\r\n</r>", 17);
  text.Assign(reference);
  int found = 0, none = 0;
  for (int step = 0; step < 4000; ++step) {
    SCOPED_TRACE(step);
    const int32_t size = static_cast<int32_t>(reference.size());
    const int32_t offset = static_cast<int32_t>(s.Below(size + 1));
    const int32_t removed = static_cast<int32_t>(s.Below(5));
    std::string added;
    for (uint32_t n = s.Below(5); n > 0; --n)
      added += std::string("ab<\n\r\0 ", 8)[s.Below(s.Below(4) == 0 ? 8 : 3)];
    if (reference.size() > 200) added.clear();
    text.Replace(offset, removed, added);
    reference.replace(offset, std::min<size_t>(removed, size - offset), added);
    const size_t nul = reference.find('\0');
    const int32_t end = static_cast<int32_t>(std::min(nul, reference.size()));
    ASSERT_EQ(text.MarkupEnd(), end);
    if (s.Below(3) != 0) continue;
    const size_t line = reference.find_first_of("\r\n");
    const int32_t expected =
        line < static_cast<size_t>(end) ? static_cast<int32_t>(line) : -1;
    ASSERT_EQ(text.FirstLineBreak(), expected)
        << "in " << testing::PrintToString(reference);
    ++(expected >= 0 ? found : none);
  }
  EXPECT_GT(found, 100);
  EXPECT_GT(none, 100);
  // A new text is measured afresh.
  text.Assign("<r>\r\n</r>");
  EXPECT_EQ(text.MarkupEnd(), 9);
  EXPECT_EQ(text.FirstLineBreak(), 3);
}

TEST(DocumentText, WholeTextIsContiguousWithTheGapAnywhere) {
  for (int32_t at : {0, 7, 13, 19}) {
    SCOPED_TRACE(at);
    DocumentText text;
    text.Assign("<r><a/><b/><c/></r>");
    text.Replace(at, 0, "<x/>");
    std::string expected = "<r><a/><b/><c/></r>";
    expected.insert(at, "<x/>");
    EXPECT_EQ(text.Whole(), expected);
    // Moved to the nearer end, or left where it is when it is at one.
    EXPECT_TRUE(text.GapStart() == 0 || text.GapStart() == text.Size());
    EXPECT_EQ(text.Whole(), expected);
  }
}

TEST(DocumentText, GapStaysBoundedThroughGrowthAndDeletion) {
  DocumentText text;
  text.Assign(std::string(1 << 20, 'x'));
  EXPECT_EQ(text.GapLength(), 0);
  text.Replace(1000, 0, "y");  // the first edit makes room
  EXPECT_GE(text.GapLength(), (1 << 20) / 12 - 1);
  EXPECT_LE(text.GapLength(), text.Size() / 8);
  // Deleting half of the text gives the room back in steps.
  for (int i = 0; i < 512; ++i) text.Replace(1000, 1024, "");
  EXPECT_EQ(text.Size(), (1 << 20) + 1 - 512 * 1024);
  EXPECT_LE(text.GapLength(), std::max<int64_t>(65536, text.Size() / 8));
  EXPECT_EQ(text.Whole(), std::string(text.Size(), 'x'));
}

TEST(DocumentText, OutOfMemoryChangesNothing) {
  DocumentText text;
  const std::string original(4096, 'a');
  text.Assign(original);
  // No memory at all: the growth throws and the text is as it was.
  zarvo_test::FailAllocationsAfter(0);
  EXPECT_THROW(text.Replace(10, 0, std::string(100, 'b')), std::bad_alloc);
  zarvo_test::Disarm();
  EXPECT_EQ(text.Whole(), original);
  // Without memory for the generous gap, the room needed still does.
  zarvo_test::FailAllocation(1);
  text.Replace(10, 0, "bb");
  zarvo_test::Disarm();
  EXPECT_EQ(text.View(8, 6), "aabbaa");
  EXPECT_EQ(text.Capacity(), text.Size());
  // A deletion that would give room back keeps it when it cannot.
  text.Reserve(text.Size() + 200000);
  zarvo_test::FailAllocationsAfter(0);
  text.Replace(0, 2000, "");
  zarvo_test::Disarm();
  EXPECT_EQ(text.Whole(), std::string(4098 - 2000, 'a'));
  EXPECT_GT(text.GapLength(), 65536);
}

// MARK: Elements counted from the end

std::string Items(int count) {
  std::string text = "<r>";
  for (int i = 0; i < count; ++i) text += "<i n='" + std::to_string(i) + "'/>";
  return text + "</r>";
}

// Sets attribute k on the item of the given number (0 = the first).
void MarkItem(MarkupDocument& doc, int item) {
  doc.CursorForTest().Clear();
  ASSERT_TRUE(doc.NextElement(nullptr));
  for (int i = 0; i <= item; ++i) ASSERT_TRUE(doc.NextChildElement(nullptr));
  ASSERT_TRUE(
      AttributeDataEdit(doc).SetAttributeValue(Target::Child, "k", "v"));
}

TEST(TailRecord, FollowsEditsBothWays) {
  MarkupDocument doc;
  doc.SetDocumentText(Items(8).c_str());
  EXPECT_EQ(DocumentView(doc).Elements().TailRecord(), 0);
  const ElementIndex first =
      DocumentView(doc)
          .Elements()
          .Record(DocumentView(doc).Elements().Record(0).FirstChild)
          .FirstChild;
  // Edits at item 6, then 1 (backwards), then 4 (forwards), then the last
  // (forwards to the end): the elements behind each edit count from the end.
  for (int item : {6, 1, 4, 7, 0}) {
    SCOPED_TRACE(item);
    MarkItem(doc, item);
    if (HasFatalFailure()) return;
    ElementIndex behind = first;
    for (int i = 0; i <= item; ++i)
      behind = DocumentView(doc).Elements().Record(behind).NextSibling;
    EXPECT_EQ(DocumentView(doc).Elements().TailRecord(), behind);
    EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
  }
  // Removing the boundary element leaves it on the next one.
  doc.CursorForTest().Clear();
  doc.NextElement(nullptr);
  doc.NextChildElement(nullptr);  // item 0; the boundary is item 1
  ASSERT_TRUE(doc.NextChildElement(nullptr));
  const ElementIndex next =
      DocumentView(doc)
          .Elements()
          .Record(DocumentView(doc).Cursor().ChildPosition())
          .NextSibling;
  ASSERT_TRUE(Removal(doc).RemoveElement(Target::Child));
  EXPECT_EQ(DocumentView(doc).Elements().TailRecord(), next);
  EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
  // Replacing the root's content releases the boundary with the children.
  doc.CursorForTest().Clear();
  doc.NextElement(nullptr);
  ASSERT_TRUE(SubDocumentEdit(doc).ReplaceElementContent("<j/>"));
  EXPECT_EQ(DocumentView(doc).Elements().TailRecord(), 0);
  EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
}

// MARK: Far moves of the edit point, by chunks of records

// Groups of three elements, so that subtrees straddle the chunks of
// records: "<g n='k'><i/>t<i/></g>" under one root.
std::string Groups(int count) {
  std::string text = "<r>";
  for (int k = 0; k < count; ++k)
    text += "<g n='" + std::to_string(k) + "'><i/>t<i/></g>";
  return text + "</r>";
}

// One edit at group k (0 = the first) of the root, with the cursor on it
// as the child position.
enum class Edit { Mark, Insert, Grow, Remove, Fragment };
struct GroupEdit {
  Edit Kind;
  int Group;
};

bool Apply(MarkupDocument& doc, GroupEdit edit) {
  doc.CursorForTest().Clear();
  if (!doc.NextElement(nullptr)) return false;
  for (int i = 0; i <= edit.Group; ++i)
    if (!doc.NextChildElement(nullptr)) return false;
  switch (edit.Kind) {
    case Edit::Mark:
      return AttributeDataEdit(doc).SetAttributeValue(Target::Child, "k", "v");
    case Edit::Insert:
      return Insertion(doc).PlaceElement("new", "x", AsChild);
    case Edit::Grow:
      return Insertion(doc).PlaceElement(
          "new", std::string(100000, 'x').c_str(), AsChild);
    case Edit::Remove:
      return Removal(doc).RemoveElement(Target::Child);
    case Edit::Fragment:
      return SubDocumentEdit(doc).PlaceSubDocument("<f><i/><e><i/></e>t</f>",
                                                   AsChild);
  }
  return false;
}

// Edits far apart in a document of 6,000 records change the side of whole
// chunks by their base; edits in between write records out of document
// order by index (insertions, fragments) and release ordered ones
// (removals), which the far moves after them must still place right.
TEST(TailRecord, FarMovesByChunksReadAsAFreshParse) {
  const GroupEdit M = {Edit::Mark, 0};
  struct Program {
    const char* Name;
    std::vector<GroupEdit> Edits;
  };
  auto at = [](GroupEdit e, int group) { return GroupEdit{e.Kind, group}; };
  const GroupEdit I = {Edit::Insert, 0}, R = {Edit::Remove, 0},
                  F = {Edit::Fragment, 0};
  std::vector<GroupEdit> removals;
  for (int i = 0; i < 300; ++i) removals.push_back(at(R, 400));
  // A fragment where the released run was, then edits far from it and in
  // its first element (a boundary that is no ordered record).
  for (GroupEdit e : {at(F, 399), at(M, 0), at(M, 400), at(M, 1650), at(M, 400),
                      at(M, 10), at(M, 1200), at(M, 400)})
    removals.push_back(e);
  // A run released at group 1000, a walk over it, 100 KB more text in
  // front of it, then far moves that end at records written since the
  // parse (behind group 995).
  const GroupEdit G = {Edit::Grow, 0};
  std::vector<GroupEdit> stale;
  for (int i = 0; i < 50; ++i) stale.push_back(at(R, 1000));
  for (GroupEdit e : {at(M, 990), at(G, 990), at(I, 996), at(M, 0), at(I, 996),
                      at(M, 1940), at(M, 997)})
    stale.push_back(e);
  const Program programs[] = {
      {"stale offsets of released records", stale},
      {"both ways",
       {at(M, 1990), at(M, 3), at(M, 1999), at(M, 0), at(M, 1000), at(M, 1999),
        at(M, 1)}},
      {"records written since the parse",
       {at(I, 10), at(I, 1500), at(F, 700), at(M, 0), at(I, 1999), at(M, 2),
        at(M, 1990), at(F, 5), at(M, 1300), at(M, 0)}},
      {"ordered records released", removals},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.Name);
    MarkupDocument doc;
    ASSERT_TRUE(doc.SetDocumentText(Groups(2000).c_str()));
    bool chunkMoved = false;
    for (GroupEdit edit : program.Edits) {
      SCOPED_TRACE(edit.Group);
      ASSERT_TRUE(Apply(doc, edit));
      for (uint32_t base : DocumentView(doc).Elements().ChunkBases())
        chunkMoved |= base != 0;
      ASSERT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
    }
    EXPECT_TRUE(chunkMoved);  // the far moves went by chunks
  }
}

// A new text in a document that held a longer one keeps the buffer's room
// as its gap, within the gap's bound, and the first edit then copies
// nothing.
TEST(DocumentText, NewTextKeepsTheBuffersRoomWithinTheBound) {
  DocumentText text;
  text.Assign(std::string(1 << 20, 'x'));
  text.Replace(10, 0, "y");  // grows the buffer by a twelfth
  for (size_t length : {size_t(1) << 20, size_t(100000), size_t(100)}) {
    SCOPED_TRACE(length);
    text.Assign(std::string(length, 'a'));
    EXPECT_EQ(text.Size(), static_cast<int32_t>(length));
    EXPECT_EQ(text.GapStart(), text.Size());
    EXPECT_LE(text.GapLength(), std::max<int64_t>(65536, text.Size() / 8));
    const int64_t capacity = text.Capacity();
    bool edited = false;
    if (text.GapLength() >= 10) {
      text.Replace(0, 0, "0123456789");
      EXPECT_EQ(text.Capacity(), capacity);
      edited = true;
    }
    EXPECT_EQ(text.Whole().substr(0, 12),
              edited ? "0123456789aa" : std::string(12, 'a'));
  }
}

}  // namespace
}  // namespace zarvo
