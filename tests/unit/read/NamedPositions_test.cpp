// tests/unit/read/NamedPositions_test.cpp
// Named positions: byte-exact names through the table's growth, overwrite,
// failures that change nothing, and the document level stored as 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/positions/NamedPositionTable.h"

namespace zarvo {
namespace {

// Stores the parent position p under name.
void StoreParent(MarkupDocument& doc, const char* name, ElementIndex p) {
  doc.CursorForTest().ResetPositions(p, 0, 0);
  ASSERT_TRUE(doc.StorePosition(name));
}

ElementIndex RecalledParent(MarkupDocument& doc, const char* name) {
  doc.CursorForTest().ResetPositions(12345, 0, 0);
  if (!doc.RecallPosition(name)) return -1;
  return DocumentView(doc).Cursor().ParentPosition();
}

// Names that are prefixes of each other, differ in one byte or in letter
// case, or are empty, through several doublings of the chains; each keeps
// its own position.
TEST(NamedPositions, EveryNameKeepsItsOwnPosition) {
  MarkupDocument doc;
  std::vector<std::string> names{"", "a", "A", "aa", "a\xFF", "\x80"};
  for (int i = 0; i < 3000; ++i) names.push_back("n" + std::to_string(i));
  for (int i = 1; i < 300; ++i) names.push_back(std::string(i, 'q'));
  for (size_t i = 0; i < names.size(); ++i)
    StoreParent(doc, names[i].c_str(), static_cast<ElementIndex>(100 + i));
  EXPECT_EQ(doc.StoredPositions()->Count(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(RecalledParent(doc, names[i].c_str()),
              static_cast<ElementIndex>(100 + i));
  }
  EXPECT_EQ(RecalledParent(doc, "n3000"), -1);
  EXPECT_EQ(RecalledParent(doc, std::string(300, 'q').c_str()), -1);
}

TEST(NamedPositions, StoringANameAgainOverwritesIt) {
  MarkupDocument doc;
  StoreParent(doc, "a", 1);
  StoreParent(doc, "h", 2);
  StoreParent(doc, "a", 3);
  EXPECT_EQ(doc.StoredPositions()->Count(), 2u);
  EXPECT_EQ(RecalledParent(doc, "a"), 3);
  EXPECT_EQ(RecalledParent(doc, "h"), 2);
  // A main position overwritten by a parent position recalls as a parent.
  doc.SetDocumentText("<r><x/></r>");
  doc.NextElement(nullptr);
  ASSERT_TRUE(doc.StorePosition("m"));
  StoreParent(doc, "m", 1);
  ASSERT_TRUE(doc.RecallPosition("m"));
  EXPECT_EQ(DocumentView(doc).Cursor().ParentPosition(), 1);
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), 0);
}

TEST(NamedPositions, NamesAreExactBytes) {
  MarkupDocument doc;
  doc.SetOptions(IgnoreNameCase);  // has no say over stored names
  StoreParent(doc, "p", 1);
  StoreParent(doc, "", 2);
  StoreParent(doc, "n\xE9\xFF", 3);
  EXPECT_EQ(RecalledParent(doc, "P"), -1);
  EXPECT_EQ(RecalledParent(doc, "p "), -1);
  EXPECT_EQ(RecalledParent(doc, "p"), 1);
  EXPECT_EQ(RecalledParent(doc, ""), 2);
  EXPECT_EQ(RecalledParent(doc, "n\xE9\xFF"), 3);
  EXPECT_EQ(RecalledParent(doc, "n\xE9"), -1);
}

TEST(NamedPositions, FailuresChangeNothing) {
  MarkupDocument doc;
  doc.CursorForTest().ResetPositions(7, 0, 0);
  EXPECT_FALSE(doc.RecallPosition("x"));  // no table yet
  EXPECT_FALSE(doc.StorePosition(nullptr));
  EXPECT_EQ(doc.StoredPositions(), nullptr);
  StoreParent(doc, "x", 7);
  doc.CursorForTest().ResetPositions(9, 0, 0);
  doc.CursorForTest().OnNode(0, NodeText, TextSpan{4, 2});
  EXPECT_FALSE(doc.RecallPosition(nullptr));
  EXPECT_FALSE(doc.RecallPosition("y"));
  EXPECT_FALSE(doc.RecallPosition("x "));
  EXPECT_EQ(DocumentView(doc).Cursor().ParentPosition(), 9);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeText);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), 4);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 2);
}

TEST(NamedPositions, NoPositionStoresTheDocumentLevel) {
  MarkupDocument doc;
  ASSERT_TRUE(doc.StorePosition("top"));
  doc.CursorForTest().ResetPositions(5, 0, 0);
  ASSERT_TRUE(doc.RecallPosition("top"));
  EXPECT_EQ(DocumentView(doc).Cursor().ParentPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().ChildPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), 0);
}

}  // namespace
}  // namespace zarvo
