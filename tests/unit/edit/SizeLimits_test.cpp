// tests/unit/edit/SizeLimits_test.cpp
// The longest text the index takes. Offsets are signed 32-bit, so a text
// holds at most MaxDocumentLength (2^31 - 2) characters, in the 32-bit DLL
// as in the native build. Edits up to that length go through with every
// offset exact, also for elements that count from the end of the text and
// for whole chunks of records that change side by their base; an edit that
// would pass it is refused with nothing changed; the gap stays within its
// bound. A text that long takes about 4.5 GB while the gap grows: only the
// native 64-bit release build runs this (ZARVO_TEST_LONGEST_TEXT); the
// sanitizer and 32-bit builds skip it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "tests/support/IndexOracle.h"

namespace zarvo {
namespace {

// What a refused edit must leave as it was (a read before the refusal may
// move the gap: the gap's place is no change of the text).
struct Snapshot {
  int32_t Size;
  int64_t GapLength;
  ElementIndex Tail;
  int32_t StartOfA, StartOfB, StartOfLastItem, RootLength;
  std::string Front, Back;
  bool operator==(const Snapshot& o) const {
    return Size == o.Size && GapLength == o.GapLength && Tail == o.Tail &&
           StartOfA == o.StartOfA && StartOfB == o.StartOfB &&
           StartOfLastItem == o.StartOfLastItem && RootLength == o.RootLength &&
           Front == o.Front && Back == o.Back;
  }
};

TEST(SizeLimits, TheLongestTextTakesEditsUpToTheLimit) {
#if !ZARVO_TEST_LONGEST_TEXT
  GTEST_SKIP() << "a 2 GiB text: native 64-bit release build only";
#else
  // "<r><a/>", blanks, 2,000 "<i/>" (whole chunks of records near offset
  // 2^31), "<b/></r>": 12 characters short of the limit.
  const std::string head = "<r><a/>", tail = "<b/></r>";
  std::string items;
  for (int i = 0; i < 2000; ++i) items += "<i/>";
  const int64_t length = MaxDocumentLength - 12;
  std::string text(static_cast<size_t>(length), ' ');
  memcpy(&text[0], head.data(), head.size());
  memcpy(&text[0] + length - tail.size() - items.size(), items.data(),
         items.size());
  memcpy(&text[0] + length - tail.size(), tail.data(), tail.size());

  MarkupDocument doc;
  doc.TextForTest().Swap(text);  // the text itself, not a second copy of it
  ASSERT_TRUE(doc.ParseDocument());
  const ElementIndex r = DocumentView(doc).Elements().Record(0).FirstChild;
  const ElementIndex a = DocumentView(doc).Elements().Record(r).FirstChild;
  const ElementIndex b =
      DocumentView(doc)
          .Elements()
          .Record(DocumentView(doc).Elements().Record(r).FirstChild)
          .PrevSibling;
  const ElementIndex lastItem =
      DocumentView(doc).Elements().Record(b).PrevSibling;
  ASSERT_EQ(DocumentView(doc).Elements().RecordsUsed(),
            1 + 2003);  // record 0, r, a, the items, b
  auto snapshot = [&]() {
    const int32_t size = DocumentView(doc).Text().Size();
    return Snapshot{size,
                    DocumentView(doc).Text().GapLength(),
                    DocumentView(doc).Elements().TailRecord(),
                    DocumentView(doc).Elements().StartOf(a),
                    DocumentView(doc).Elements().StartOf(b),
                    DocumentView(doc).Elements().StartOf(lastItem),
                    DocumentView(doc).Elements().Record(r).Length,
                    DocumentView(doc).Text().Copy(0, 16),
                    DocumentView(doc).Text().Copy(size - 16, 16)};
  };
  auto onChild = [&](ElementIndex child) {
    doc.CursorForTest().ResetPositions(0, r, child);
  };

  // Each edit in turn at the front (a) or the end (b): every one moves the
  // gap and the boundary over the whole text. `Grows`: the change of length
  // it asks for; past the limit it must be refused.
  struct Step {
    const char* Name;
    bool AtFront;
    const char* Value;  // of attribute k
    int Grows;
    bool Taken;
  };
  const Step steps[] = {
      {"at the front, to 6 short of the limit", true, "1", 6, true},
      {"at the end, 1 past the limit", false, "12", 7, false},
      {"at the end, to the limit", false, "1", 6, true},
      {"at the front, 1 past the limit", true, "12", 1, false},
      {"at the front, back below the limit", true, "", -1, true},
  };
  int64_t expected = length, bTag = 4;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    ASSERT_EQ(expected + step.Grows <= MaxDocumentLength, step.Taken);
    const Snapshot before = snapshot();
    onChild(step.AtFront ? a : b);
    EXPECT_EQ(AttributeDataEdit(doc).SetAttributeValue(Target::Child, "k",
                                                       step.Value),
              step.Taken);
    if (!step.Taken) {
      EXPECT_TRUE(snapshot() == before);  // nothing changed
      continue;
    }
    expected += step.Grows;
    EXPECT_EQ(DocumentView(doc).Text().Size(), expected);
    EXPECT_EQ(DocumentView(doc).Elements().Record(r).Length, expected);
    if (!step.AtFront) bTag += step.Grows;
    EXPECT_EQ(DocumentView(doc).Elements().StartOf(b),
              expected - 4 - bTag);  // "<b .../></r>"
    EXPECT_EQ(DocumentView(doc).Elements().StartOf(lastItem),
              DocumentView(doc).Elements().StartOf(b) - 4);
    EXPECT_EQ(DocumentView(doc).Text().View(
                  DocumentView(doc).Elements().StartOf(lastItem), 6),
              "<i/><b");
    EXPECT_LE(DocumentView(doc).Text().GapLength(),
              std::max<int64_t>(65536, DocumentView(doc).Text().Size() / 8));
  }
  EXPECT_EQ(DocumentView(doc).Text().Size(), MaxDocumentLength - 1);
  // An insertion of any length at the limit's edge: one character fits,
  // a whole element does not.
  onChild(b);
  EXPECT_FALSE(Insertion(doc).PlaceElement("n", "", AsChild));
  EXPECT_EQ(DocumentView(doc).Text().Size(), MaxDocumentLength - 1);
  EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::StructureOnly), "");
#endif
}

}  // namespace
}  // namespace zarvo
