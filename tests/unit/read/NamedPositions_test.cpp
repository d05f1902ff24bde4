// tests/unit/read/NamedPositions_test.cpp
// The table of named positions: bucket choice on signed bytes, slot marks
// through a bucket's growth, overwrite, byte-exact names.
#include <gtest/gtest.h>

#include <string>

#include "markup/core/MarkupDocument.h"
#include "markup/read/NamedPositionTable.h"

namespace zarvo {
namespace {

TEST(NameBucket, SumsSignedBytesModuloSeven) {
  struct Case {
    const char* name;
    int bucket;
  };
  const Case cases[] = {
      {"", 0},
      {"a", 6},  // 97
      {"h", 6},  // 104
      {"o", 6},  // 111
      {"ab", 195 % 7},
      {"\x80", 5},          // -128 = -19 * 7 + 5
      {"\xFF", 6},          // -1
      {"\xFF\xFF\xFF", 4},  // -3
      {"a\xFF", 5},         // 96
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameBucket(c.name), c.bucket);
  }
  // A long name of negative bytes stays in range.
  std::string name(100000, '\x81');  // -127 each
  EXPECT_EQ(NameBucket(name.c_str()), ((-127 * 100000) % 7 + 7) % 7);
}

// Checks the layout the table promises: in every bucket array the slots in
// use form a prefix and exactly the last slot carries LastSlot.
void ExpectTableLayout(const NamedPositionTable& table) {
  for (int b = 0; b < NamedPositionTable::BucketCount; ++b) {
    SCOPED_TRACE("bucket " + std::to_string(b));
    const PositionBucket& bucket = table.Buckets[b];
    if (!bucket.Slots) {
      EXPECT_EQ(bucket.Size, 0);
      continue;
    }
    bool free = false;
    for (int32_t i = 0; i < bucket.Size; ++i) {
      int32_t marks = bucket.Slots[i].Marks;
      EXPECT_EQ((marks & LastSlot) != 0, i == bucket.Size - 1) << i;
      if ((marks & SlotInUse) == 0) free = true;
      else EXPECT_FALSE(free) << "slot in use after a free one: " << i;
    }
  }
}

// Stores the parent position p under name.
void StoreParent(MarkupDocument& doc, const char* name, ElementIndex p) {
  doc.ResetPositions(p, 0, 0);
  ASSERT_TRUE(doc.StorePosition(name));
}

ElementIndex RecalledParent(MarkupDocument& doc, const char* name) {
  doc.ResetPositions(12345, 0, 0);
  if (!doc.RecallPosition(name)) return -1;
  return doc.ParentPosition;
}

TEST(NamedPositions, BucketGrowsTwoFourteenThirtyEight) {
  MarkupDocument doc;
  // Names whose byte sum is 6 modulo 7: a, h, o, then v (118) followed by
  // i bytes of 7.
  std::string names[20];
  names[0] = "a";
  names[1] = "h";
  names[2] = "o";
  for (int i = 3; i < 20; ++i) names[i] = "v" + std::string(i, '\x07');
  const int32_t sizeAfter[] = {2,  2,  14, 14, 14, 14, 14, 14, 14, 14,
                               14, 14, 14, 14, 38, 38, 38, 38, 38, 38};
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(NameBucket(names[i].c_str()), 6);
    StoreParent(doc, names[i].c_str(), 100 + i);
    const PositionBucket& bucket = doc.NamedPositions->Buckets[6];
    EXPECT_EQ(bucket.Size, sizeAfter[i]);
    EXPECT_EQ(bucket.Slots[i].Name, names[i]);
    EXPECT_EQ(bucket.Slots[i].Marks & ~LastSlot, SlotInUse);
    ExpectTableLayout(*doc.NamedPositions);
  }
  for (int b = 0; b < 6; ++b) EXPECT_FALSE(doc.NamedPositions->Buckets[b].Slots);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RecalledParent(doc, names[i].c_str()), 100 + i);
}

TEST(NamedPositions, StoringANameAgainOverwritesItsSlot) {
  MarkupDocument doc;
  StoreParent(doc, "a", 1);
  StoreParent(doc, "h", 2);
  StoreParent(doc, "a", 3);  // the bucket is full, but "a" has a slot
  const PositionBucket& bucket = doc.NamedPositions->Buckets[6];
  EXPECT_EQ(bucket.Size, 2);
  EXPECT_EQ(RecalledParent(doc, "a"), 3);
  EXPECT_EQ(RecalledParent(doc, "h"), 2);
  // Overwriting the LastSlot slot keeps its mark.
  StoreParent(doc, "h", 4);
  EXPECT_EQ(bucket.Slots[1].Marks, SlotInUse | LastSlot);
  EXPECT_EQ(RecalledParent(doc, "h"), 4);
  ExpectTableLayout(*doc.NamedPositions);
}

TEST(NamedPositions, NamesAreExactBytes) {
  MarkupDocument doc;
  doc.DocumentOptions = IgnoreNameCase;  // has no say over stored names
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
  doc.ResetPositions(7, 0, 0);
  EXPECT_FALSE(doc.RecallPosition("x"));  // no table yet
  EXPECT_FALSE(doc.StorePosition(nullptr));
  EXPECT_EQ(doc.NamedPositions, nullptr);
  StoreParent(doc, "x", 7);
  doc.ResetPositions(9, 0, 0);
  doc.NodeKind = NodeText;
  doc.NodeOffset = 4;
  doc.NodeLength = 2;
  EXPECT_FALSE(doc.RecallPosition(nullptr));
  EXPECT_FALSE(doc.RecallPosition("y"));  // empty bucket
  EXPECT_FALSE(doc.RecallPosition("\x0e" "x"));  // same bucket, other name
  EXPECT_EQ(doc.ParentPosition, 9);
  EXPECT_EQ(doc.NodeKind, NodeText);
  EXPECT_EQ(doc.NodeOffset, 4);
  EXPECT_EQ(doc.NodeLength, 2);
}

TEST(NamedPositions, NoPositionStoresTheDocumentLevel) {
  MarkupDocument doc;
  ASSERT_TRUE(doc.StorePosition("top"));
  doc.ResetPositions(5, 0, 0);
  ASSERT_TRUE(doc.RecallPosition("top"));
  EXPECT_EQ(doc.ParentPosition, 0);
  EXPECT_EQ(doc.MainPosition, 0);
  EXPECT_EQ(doc.ChildPosition, 0);
  EXPECT_EQ(doc.NodeKind, 0);
}

}  // namespace
}  // namespace zarvo
