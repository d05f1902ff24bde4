// tests/unit/core/DocumentModel_test.cpp
// The document model: the state of a new document and the growth of the
// element table (block directory, one block per call, copies of the last
// partial block, records kept across growth).
#include <gtest/gtest.h>

#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"

namespace zarvo {
namespace {

// Writes a recognisable record into every slot below `used`.
void FillRecords(MarkupDocument& doc, int32_t from, int32_t used) {
  // Marks the slots as used without going through NewRecordForTest, so nothing grows here: the
  // table must already have room for `used` records.
  doc.ElementsForTest().SetRecordsUsedForTest(used);
  for (int32_t i = from; i < used; ++i) {
    // The values come from the index, so a record copied to the wrong slot shows: record 5 holds
    // start 5, length -6 and links 5, 6, 7, 8. These links form no real tree and must not be
    // walked.
    doc.ElementsForTest().RecordForTest(i) =
        ElementRecord{i, ~i, 0, 0, i, i + 1, i + 2, i + 3};
  }
}

// Stops at the first changed record, since a bad copy could otherwise report tens of thousands of
// failures.
void ExpectRecordsKept(const MarkupDocument& doc, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i) {
    const ElementRecord& r = DocumentView(doc).Elements().Record(i);
    if (r.EncodedStart != i || r.Length != ~i || r.Parent != i ||
        r.FirstChild != i + 1 || r.PrevSibling != i + 3) {
      ADD_FAILURE() << "record " << i << " changed by growth";
      return;
    }
  }
}

// The size of a block, worked out from the capacity: blocks before the last are full and the last
// holds the rest. With 65536 records per block, a capacity of 98304 gives last = 1 and 32768
// records in it. The - 1 keeps an exactly full table of 131072 at last = 1 instead of naming a
// block that does not exist.
int32_t BlockSize(const MarkupDocument& doc, int32_t block) {
  const int32_t last =
      (DocumentView(doc).Elements().Capacity() - 1) / RecordsPerBlock;
  return block < last
             ? RecordsPerBlock
             : DocumentView(doc).Elements().Capacity() - last * RecordsPerBlock;
}

TEST(DocumentModel, NewDocumentIsAnEmptyParse) {
  MarkupDocument doc;
  EXPECT_EQ(doc.GetDocumentText(), "");
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), 8);
  EXPECT_EQ(DocumentView(doc).Elements().Table().BlockCount(), 1);
  // Record 0 is the pseudo record and is in use from the start. Elements therefore begin at index
  // 1, and a link of 0 can mean "none".
  EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), 1);
  const ElementRecord& root = DocumentView(doc).Elements().Record(0);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(0), 0);
  EXPECT_EQ(root.Length, 0);
  EXPECT_EQ(root.TagLengths, 0u);
  EXPECT_EQ(root.Flags, PseudoRecordFlag);
  // The OR is 0 only when all the links are 0; the cursor checks below use the same form.
  EXPECT_EQ(root.Parent | root.FirstChild | root.NextSibling | root.PrevSibling,
            0);
  EXPECT_EQ(DocumentView(doc).Cursor().ParentPosition() |
                DocumentView(doc).Cursor().MainPosition() |
                DocumentView(doc).Cursor().ChildPosition(),
            0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind() |
                DocumentView(doc).Cursor().NodeOffset() |
                DocumentView(doc).Cursor().NodeLength(),
            0);
  EXPECT_EQ(doc.Options(), 0);
  EXPECT_EQ(doc.StoredPositions(), nullptr);
  EXPECT_FALSE(doc.IsDocumentWellFormed());
}

TEST(DocumentModel, GrowthWithinTheFirstBlockByHalfAgain) {
  MarkupDocument doc;
  FillRecords(doc, 0, 8);
  // The table is full at 8, so taking record 8 first grows it by half, 8 + 4 = 12.
  EXPECT_EQ(doc.ElementsForTest().NewRecordForTest(), 8);
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), 12);
  EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), 9);
  ExpectRecordsKept(doc, 0, 8);

  // Half again is measured from the records in use, not from the capacity, which would give 12 + 6
  // = 18. Hence the count goes back to 8 before the next call.
  doc.ElementsForTest().SetRecordsUsedForTest(8);
  doc.ElementsForTest().EnsureCapacity(0);  // 8 + 4 = 12: already there
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), 12);
  doc.ElementsForTest().EnsureCapacity(5);  // never shrinks
  doc.ElementsForTest().EnsureCapacity(-1);
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), 12);
}

TEST(DocumentModel, OneCallAddsAtMostOneBlock) {
  MarkupDocument doc;
  FillRecords(doc, 0, 8);
  // The request is not met in full: the call widens block 0 to 65536 records, adds one block and
  // stops at 131072. Code that needs more has to call again.
  doc.ElementsForTest().EnsureCapacity(200000);
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), 2 * RecordsPerBlock);
  EXPECT_EQ(BlockSize(doc, 0), RecordsPerBlock);
  ExpectRecordsKept(doc, 0, 8);

  // Full table: the next record adds a third full block.
  FillRecords(doc, 8, 2 * RecordsPerBlock);
  // A borrowed pointer, kept only to compare addresses after the growth; the table goes on owning
  // the block.
  ElementRecord* block1 =
      DocumentView(doc).Elements().Table().Blocks()[1].get();
  // Half again of 131072 is 196608, exactly three blocks, so a single added block is enough.
  EXPECT_EQ(doc.ElementsForTest().NewRecordForTest(), 2 * RecordsPerBlock);
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), 3 * RecordsPerBlock);
  EXPECT_EQ(DocumentView(doc).Elements().Table().Blocks()[1].get(),
            block1);  // full blocks never move
  ExpectRecordsKept(doc, 0, 2 * RecordsPerBlock);
}

TEST(DocumentModel, PartialLastBlockIsWidenedBeforeTheNextBlock) {
  MarkupDocument doc;
  // 98304 records: block 0 full and block 1 half full, which one call can reach because it adds
  // only one block.
  const int32_t oneAndHalf = RecordsPerBlock + RecordsPerBlock / 2;
  doc.ElementsForTest().EnsureCapacity(oneAndHalf);
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), oneAndHalf);
  EXPECT_EQ(BlockSize(doc, 1), RecordsPerBlock / 2);
  FillRecords(doc, 0, oneAndHalf);

  EXPECT_EQ(doc.ElementsForTest().NewRecordForTest(), oneAndHalf);
  // Block 1 grew to a full block (its 32768 records copied), block 2 holds
  // the rest of 98304 * 1.5 = 147456.
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(),
            oneAndHalf + oneAndHalf / 2);
  EXPECT_EQ(BlockSize(doc, 1), RecordsPerBlock);
  // 147456 less the two full blocks, 131072, leaves 16384.
  EXPECT_EQ(BlockSize(doc, 2), 16384);
  ExpectRecordsKept(doc, 0, oneAndHalf);
}

TEST(DocumentModel, DirectoryGrowsAndKeepsItsBlocks) {
  MarkupDocument doc;
  ElementRecord* blocks[4] = {};
  // Starts at 1 because the first call widens block 0 and adds block 1; each later call adds one
  // more full block.
  for (int32_t b = 1; b <= 4; ++b) {
    doc.ElementsForTest().EnsureCapacity((b + 1) * RecordsPerBlock);
    EXPECT_EQ(DocumentView(doc).Elements().Capacity(),
              (b + 1) * RecordsPerBlock);
    // Block 4 is the last one added, so no later growth could move it and there is nothing to
    // compare.
    if (b <= 3)
      blocks[b] = DocumentView(doc).Elements().Table().Blocks()[b].get();
  }
  EXPECT_EQ(DocumentView(doc).Elements().Table().BlockCount(), 5);
  // The same addresses show that a larger directory takes over the blocks themselves and does not
  // copy their records.
  for (int32_t b = 1; b <= 3; ++b)
    EXPECT_EQ(DocumentView(doc).Elements().Table().Blocks()[b].get(),
              blocks[b]);
}

TEST(DocumentModel, ParseKeepsTheLargerTable) {
  MarkupDocument doc;
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "<e/>";
  // Many elements at the top level are not well-formed XML, hence false, yet they are all
  // recorded: 200000 and the pseudo record. That is more than three blocks hold (196608), so the
  // parse has to grow the table repeatedly.
  ASSERT_FALSE(doc.SetDocumentText(big.c_str()));
  EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), 200001);
  const int32_t grown = DocumentView(doc).Elements().Capacity();
  EXPECT_GE(grown, 200001);
  ASSERT_TRUE(doc.SetDocumentText("<a><b/></a>"));
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), grown);
  EXPECT_EQ(DocumentView(doc).Elements().RecordsUsed(), 3);
  // Record 0 spans the whole text, 3 + 4 + 4 = 11 characters, and has no start tag of its own.
  EXPECT_EQ(DocumentView(doc).Elements().Record(0).Length, 11);
  EXPECT_EQ(DocumentView(doc).Elements().Record(0).StartTagLength(), 0u);
}

TEST(DocumentModel, ResetPositionsSetsTheCursor) {
  MarkupDocument doc;
  // Puts the cursor on a text node first, so that the reset has a kind, an offset and a length to
  // clear.
  doc.CursorForTest().OnNode(0, NodeText, TextSpan{4, 5});
  doc.CursorForTest().ResetPositions(1, 2, 3);
  EXPECT_EQ(DocumentView(doc).Cursor().ParentPosition(), 1);
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 2);
  EXPECT_EQ(DocumentView(doc).Cursor().ChildPosition(), 3);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeElement);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 0);
  doc.CursorForTest().ResetPositions(1, 0, 0);
  // A parent position alone does not make the current node an element.
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), 0);
}

}  // namespace
}  // namespace zarvo

namespace zarvo {
namespace {

// A parse writes its records in document order, so the document-order walk
// from the first element must meet records 1, 2, 3, ... in turn; the
// links read through LastChild and PreviousSibling name what the sibling
// chains hold. Repaired (unended) elements and fragments under a holder
// take the same walk.
TEST(DocumentModel, DocumentOrderWalkAndLinks) {
  // In turn: nested elements, two elements left open, several elements at the top level, a single
  // element, and no element at all.
  const char* texts[] = {"<r><a><b/><c/></a><d/><e><f><g/></f></e></r>",
                         "<x><y><z/>", "<a/><b><c/></b><d/>", "<r/>", ""};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    MarkupDocument doc;
    doc.SetDocumentText(text);
    ElementIndex expected = 1;
    for (ElementIndex e = DocumentView(doc).Elements().Record(0).FirstChild;
         e != 0; e = DocumentView(doc).Elements().NextInDocumentOrder(e))
      EXPECT_EQ(e, expected++);
    // The walk has to reach the last record as well. For the empty text it meets nothing, and
    // expected stays at 1, the pseudo record alone.
    EXPECT_EQ(expected, DocumentView(doc).Elements().RecordsUsed());
    for (ElementIndex p = 0; p < DocumentView(doc).Elements().RecordsUsed();
         ++p) {
      // Trails one step behind c: it is 0 at the first child, which has no previous sibling, and
      // after the loop it is the last child, or 0 for a parent without children.
      ElementIndex last = 0;
      for (ElementIndex c = DocumentView(doc).Elements().Record(p).FirstChild;
           c != 0; c = DocumentView(doc).Elements().Record(c).NextSibling) {
        EXPECT_EQ(DocumentView(doc).Elements().PreviousSibling(c), last)
            << "child " << c;
        last = c;
      }
      EXPECT_EQ(DocumentView(doc).Elements().LastChild(p), last)
          << "parent " << p;
      // In document order by index, what follows p's subtree is the record
      // behind its last descendant.
      if (p == 0) continue;
      // Follows last children down to the end of p's subtree. In the first text <a> is record 2
      // and its last child <c/> is 4, so record 5, <d/>, comes next. From <e>, record 6, the way
      // leads over 7 to 8, the last record, so the answer is 0.
      ElementIndex deepest = p;
      while (DocumentView(doc).Elements().LastChild(deepest) != 0)
        deepest = DocumentView(doc).Elements().LastChild(deepest);
      EXPECT_EQ(DocumentView(doc).Elements().NextAfterSubtree(p),
                deepest + 1 < DocumentView(doc).Elements().RecordsUsed()
                    ? deepest + 1
                    : 0)
          << "parent " << p;
    }
  }
}

}  // namespace
}  // namespace zarvo
