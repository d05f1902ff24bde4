// tests/unit/edit/IndexOracle_test.cpp
// The oracle accepts every parsed index and names each kind of corruption
// an edit could leave behind.
#include <gtest/gtest.h>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "tests/support/IndexOracle.h"

namespace zarvo {
namespace {

// Tests the index check itself, first on freshly parsed texts and then on one parsed text whose
// records or characters are changed by hand. Each corruption starts from a new document, so one
// change cannot hide another. CheckIndex returns an empty string when it finds nothing, and the
// tests look at that alone, not at the wording of a report. The record numbers and offsets used in
// the cases hold for this exact string.
const char* const Text = "<r><a k='1'>text</a><b/><c></c></r>";

TEST(IndexOracle, AcceptsParsedIndexes) {
  for (const char* text : {Text, "", "x", "<a><b></a>", "<x><y><z/>",
                           "<a/><b/>", "</q><1><r/>", "<?><a/>?>"}) {
    SCOPED_TRACE(text);
    MarkupDocument doc;
    doc.SetDocumentText(text);
    EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
  }
}

TEST(IndexOracle, NamesEachCorruption) {
  struct Case {
    const char* label;
    void (*corrupt)(MarkupDocument&);
  };
  // Records: 1 r, 2 a, 3 b, 4 c.
  const Case cases[] = {
      {"Start moved",
       [](MarkupDocument& d) { d.ElementsForTest().ShiftStartForTest(3, 1); }},
      {"Length grown",
       [](MarkupDocument& d) {
         d.ElementsForTest().RecordForTest(2).Length += 1;
       }},
      {"document length",
       [](MarkupDocument& d) {
         d.ElementsForTest().RecordForTest(0).Length -= 1;
       }},
      {"IsFirstChild on a later child",
       [](MarkupDocument& d) {
         d.ElementsForTest().RecordForTest(3).Flags |= IsFirstChildFlag;
       }},
      {"PrevSibling of the first child",
       [](MarkupDocument& d) {
         // The first child's PrevSibling leads to the last child, here c (4), so 3 is wrong
         // although b is a sibling.
         d.ElementsForTest().RecordForTest(2).PrevSibling = 3;
       }},
      {"Parent",
       [](MarkupDocument& d) {
         d.ElementsForTest().RecordForTest(4).Parent = 2;
       }},
      {"record unlinked but not released",
       [](MarkupDocument& d) {
         // The chain is consistent without c: b ends it and a points back to b. What is left wrong
         // is c itself, unlinked yet not marked released.
         d.ElementsForTest().RecordForTest(3).NextSibling = 0;
         d.ElementsForTest().RecordForTest(2).PrevSibling = 3;
         d.ElementsForTest().RecordForTest(4).Parent = 1;
       }},
      {"released record still linked",
       [](MarkupDocument& d) {
         d.ElementsForTest().RecordForTest(3).Flags = ReleasedFlag;
       }},
      {"start tag the index does not record",
       [](MarkupDocument& d) { d.TextForTest().Replace(12, 4, "<q/>"); }},
      {"end tag of another name",
       [](MarkupDocument& d) { d.TextForTest().Replace(29, 1, "d"); }},
      {"cursor on a released record",
       [](MarkupDocument& d) {
         d.ElementsForTest().RecordForTest(4).Flags = ReleasedFlag;
         d.ElementsForTest().RecordForTest(3).NextSibling = 0;
         d.ElementsForTest().RecordForTest(2).PrevSibling = 3;
       }},
      {"NotEnded with an end tag",
       [](MarkupDocument& d) {
         d.ElementsForTest().RecordForTest(4).Flags |= NotEndedFlag;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MarkupDocument doc;
    // Two cases edit the text instead: offset 12 starts the four characters of "text", replaced by
    // a tag of equal length so that no offset shifts, and 29 is the c in </c>.
    doc.SetDocumentText(Text);
    ASSERT_EQ(DocumentView(doc).Elements().RecordsUsed(), 5);
    c.corrupt(doc);
    EXPECT_NE(zarvo_test::CheckIndex(doc), "");
  }
}

}  // namespace
}  // namespace zarvo
