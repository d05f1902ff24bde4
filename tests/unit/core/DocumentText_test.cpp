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

#include "markup/core/DocumentText.h"
#include "markup/core/MarkupDocument.h"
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
    int32_t offset = s.Below(4) == 0
                         ? static_cast<int32_t>(s.Below(size + 1))
                         : std::min(size, std::max(0, text.GapStart() +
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
    EXPECT_LE(text.GapLength(),
              std::max<int64_t>(65536, text.Size() / 8));
  }
  EXPECT_GT(moves[0], 100);
  EXPECT_GT(moves[1], 100);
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
  doc.Cursor.Clear();
  ASSERT_TRUE(doc.NextElement(nullptr));
  for (int i = 0; i <= item; ++i) ASSERT_TRUE(doc.NextChildElement(nullptr));
  ASSERT_TRUE(doc.SetAttributeValue(Target::Child, "k", "v"));
}

TEST(TailRecord, FollowsEditsBothWays) {
  MarkupDocument doc;
  doc.SetDocumentText(Items(8).c_str());
  EXPECT_EQ(doc.TailRecord, 0);
  const ElementIndex first = doc.Record(doc.Record(0).FirstChild).FirstChild;
  // Edits at item 6, then 1 (backwards), then 4 (forwards), then the last
  // (forwards to the end): the elements behind each edit count from the end.
  for (int item : {6, 1, 4, 7, 0}) {
    SCOPED_TRACE(item);
    MarkItem(doc, item);
    if (HasFatalFailure()) return;
    ElementIndex behind = first;
    for (int i = 0; i <= item; ++i) behind = doc.Record(behind).NextSibling;
    EXPECT_EQ(doc.TailRecord, behind);
    EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
  }
  // Removing the boundary element leaves it on the next one.
  doc.Cursor.Clear();
  doc.NextElement(nullptr);
  doc.NextChildElement(nullptr);  // item 0; the boundary is item 1
  ASSERT_TRUE(doc.NextChildElement(nullptr));
  const ElementIndex next = doc.Record(doc.Cursor.ChildPosition).NextSibling;
  ASSERT_TRUE(doc.RemoveElement(Target::Child));
  EXPECT_EQ(doc.TailRecord, next);
  EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
  // Replacing the root's content releases the boundary with the children.
  doc.Cursor.Clear();
  doc.NextElement(nullptr);
  ASSERT_TRUE(doc.ReplaceElementContent("<j/>"));
  EXPECT_EQ(doc.TailRecord, 0);
  EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
}

}  // namespace
}  // namespace zarvo
