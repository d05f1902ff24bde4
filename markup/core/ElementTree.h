// markup/core/ElementTree.h
// The element index of one text: its records (ElementTable), how a record
// holds its offset, its links and document order, and the one splice that
// keeps it exact when the text changes. Its state is private: readers get
// const records, spans, links and walks; an edit changes records only
// through Splice, which takes everything the edit changes about them; the
// parser writes records through ParseWriter, the one writer of raw
// offsets.
#ifndef ZARVO_MARKUP_CORE_ELEMENTTREE_H
#define ZARVO_MARKUP_CORE_ELEMENTTREE_H

#include <cassert>
#include <cstdint>
#include <string_view>
#include <vector>

#include "markup/core/DocumentText.h"
#include "markup/core/ElementRecord.h"
#include "markup/core/ElementTable.h"
#include "markup/core/SpliceAnchor.h"
#include "markup/core/SpliceRequest.h"

namespace zarvo {

// Records per chunk of the side bases (see ChunkBase): 256. The fuzz build
// and bench/check-results' second trace set a chunk of two records, so
// that small documents take every path of the sweep.
#ifndef ZARVO_CHUNK_SHIFT
#define ZARVO_CHUNK_SHIFT 8
#endif
const int32_t ChunkShift = ZARVO_CHUNK_SHIFT;
const int32_t RecordsPerChunk = 1 << ChunkShift;

class ElementTree {
 public:
  // The index of `text`, which outlives it; record 0 only.
  explicit ElementTree(const DocumentText& text);
  ElementTree(const ElementTree&) = delete;
  ElementTree& operator=(const ElementTree&) = delete;

  // MARK: Records (markup/core/ElementTree.cpp)

  // Records handed out since the last full parse; also the next free
  // ElementIndex.
  int32_t RecordsUsed() const { return used_; }
  int32_t Capacity() const { return table_.Capacity(); }
  const ElementTable& Table() const { return table_; }
  const ElementRecord& Record(ElementIndex e) const {
    assert(e >= 0 && e < used_);
    return table_.At(e);
  }

  // Grows the table to at least `requested` slots (0: RecordsUsed * 1.5),
  // adding at most one block past the current last one; never shrinks.
  // Growth copies records: an ElementRecord& taken before is stale after.
  void EnsureCapacity(int32_t requested);
  // Grows the table until count more records can be handed out without
  // allocating. Throws on allocation failure; the records in use are
  // unchanged either way.
  void ReserveRecords(int64_t count);
  // Hands out a holder for a fragment being parsed: a pseudo-record, all
  // fields 0 but PseudoRecordFlag. Resizes and document-order walks stop
  // at it. The fragment's records come after the ordered ones.
  ElementIndex NewPseudoRecord();
  // Record 0 of a parse of the whole text: the table restarts, every base
  // is 0, and the records the parse writes next are in document order.
  void RestartForParse();
  // Releases a fragment parsed under holder (NewPseudoRecord) that is not
  // to be grafted, holder and all.
  void DropFragment(ElementIndex holder) { ReleaseSubtree(holder); }

  // MARK: Spans
  // The one place that turns a record into text offsets: every reader of
  // an element's place asks these.
  //
  //   StartOf     ContentOf(e)                       EndOf
  //     |<x a="1">|......content........|</x>|
  //     '-StartTagLength-'              '-EndTagLength-'
  //
  // How a record holds its start: a start of 0 or more is the offset
  // itself; a negative one counts from the end of the text (offset =
  // start + the text's size), so an edit in front of such an element moves
  // it without touching its record. The elements counted from the end are
  // TailRecord and every one after it in document order; the splice moves
  // that boundary to each edit point. The record's EncodedStart is that
  // start less its chunk's base (ChunkBase).
  int32_t StartOf(ElementIndex e) const {
    const int32_t start = StoredStart(e);
    return start >= 0 ? start : start + text_.Size();
  }
  int32_t EndOf(ElementIndex e) const { return StartOf(e) + Record(e).Length; }
  TextSpan SpanOf(ElementIndex e) const {
    return TextSpan{StartOf(e), Record(e).Length};
  }
  TextSpan StartTagOf(ElementIndex e) const {
    return TextSpan{StartOf(e),
                    static_cast<int32_t>(Record(e).StartTagLength())};
  }
  TextSpan ContentOf(ElementIndex e) const {
    const ElementRecord& r = Record(e);
    return TextSpan{StartOf(e) + static_cast<int32_t>(r.StartTagLength()),
                    r.ContentLength()};
  }
  int32_t ContentStartOf(ElementIndex e) const { return ContentOf(e).Offset; }
  int32_t ContentEndOf(ElementIndex e) const { return ContentOf(e).End(); }

  // The first element in document order whose start counts from the end of
  // the text; 0 when every start is an offset.
  ElementIndex TailRecord() const { return tail_; }
  // Whether e's start counts from the end of the text.
  bool CountsFromEnd(ElementIndex e) const { return StoredStart(e) < 0; }
  // Records 1 to OrderedEnd - 1 were written by the last parse of the
  // whole text, in document order; the live ones still are (edits never
  // reorder elements). INT32_MAX while that parse is writing them.
  int32_t OrderedEnd() const { return orderedEnd_; }
  // Per chunk of RecordsPerChunk records by index, added (modulo 2^32) to
  // every start of the chunk: a run of whole chunks changes side by one
  // addition each. Only full chunks of ordered records ever hold a base
  // other than 0, so every record written after the parse starts at base 0.
  const std::vector<uint32_t>& ChunkBases() const { return chunkBases_; }

  // MARK: Links and document order
  // Read here, never spelled out again: a first child's PrevSibling names
  // the last child, and document order is the order of the start tags.

  // The last child of e; 0 when it has none.
  ElementIndex LastChild(ElementIndex e) const {
    const ElementIndex first = Record(e).FirstChild;
    return first != 0 ? Record(first).PrevSibling : 0;
  }
  // The sibling in front of e; 0 when e is a first child.
  ElementIndex PreviousSibling(ElementIndex e) const {
    const ElementRecord& r = Record(e);
    return r.IsFirstChild() ? 0 : r.PrevSibling;
  }
  // The element behind e's subtree in document order; 0 past the last one
  // under the nearest pseudo-record (of the document, or of a fragment
  // under its holder).
  ElementIndex NextAfterSubtree(ElementIndex e) const {
    for (ElementIndex x = e; !Record(x).IsPseudoRecord();
         x = Record(x).Parent) {
      if (Record(x).NextSibling != 0) return Record(x).NextSibling;
    }
    return 0;
  }
  // The element behind e in document order (its first child, when it has
  // one); 0 past the last one, as NextAfterSubtree.
  ElementIndex NextInDocumentOrder(ElementIndex e) const {
    const ElementRecord& r = Record(e);
    return r.FirstChild != 0 ? r.FirstChild : NextAfterSubtree(e);
  }

  // MARK: The splice (markup/core/ElementTreeSplice.cpp)
  // The one entry point of an edit: every edit changes characters and
  // records through Splice, and records change nowhere else after a parse.

  // Carries out `request` over `text` (the text this index describes), in
  // the order SpliceRequest gives, and keeps the index exact: records
  // behind the change move, the elements around it resize. Answers the
  // element added (request.Adds), 0 when none is. Reserves text capacity
  // as DocumentText::Reserve does (which may throw, before anything
  // changes); nothing else allocates.
  ElementIndex Splice(DocumentText& text, const SpliceRequest& request);

  // MARK: Parse-time builder (markup/core/DocumentParser.cpp)

  // The parser's way into the records, and the only writer of raw
  // offsets. A parse writes over a text indexed afresh (RestartForParse)
  // or a fragment's own text under a holder: no element counts from the
  // end there and every base of the records written is 0, so an encoded
  // start is the offset itself. Add and At stay inline and keep the block
  // list at hand, for the parse loop.
  class ParseWriter {
   public:
    explicit ParseWriter(ElementTree& tree)
        : tree_(tree), blocks_(tree.table_.Blocks()) {}
    // The next record, growing the table when it is full; fields unset.
    ElementIndex Add() {
      if (tree_.used_ == tree_.table_.Capacity()) {
        tree_.EnsureCapacity(0);
        blocks_ = tree_.table_.Blocks();
      }
      return tree_.used_++;
    }
    // Grows the table to at least `requested` records (one more block at
    // most), for a parse that knows better than Add how many it needs.
    void Grow(int32_t requested) {
      tree_.EnsureCapacity(requested);
      blocks_ = tree_.table_.Blocks();
    }
    ElementRecord& At(ElementIndex e) const {
      return blocks_[e >> 16][e & 0xFFFF];
    }
    // Any record, read through the index itself: for the parser's rare
    // repairs, which may follow a failed growth that left At's block list
    // behind.
    ElementRecord& Record(ElementIndex e) const { return tree_.Writable(e); }
    static void SetStart(ElementRecord& r, int32_t offset) {
      r.EncodedStart = offset;
    }
    static int32_t StartOf(const ElementRecord& r) { return r.EncodedStart; }

   private:
    ElementTree& tree_;
    const ElementTable::Block* blocks_;
  };

  // MARK: For tests only
  // Tests that build or corrupt an index by hand, and tests of the
  // splice's own steps, reach the records and steps through these.

  // Sets the records in use, so that a test may fill records by hand; the
  // records below `used` must then be written through RecordForTest.
  void SetRecordsUsedForTest(int32_t used) { used_ = used; }
  ElementRecord& RecordForTest(ElementIndex e) { return Writable(e); }
  ElementIndex NewRecordForTest() { return NewRecord(); }
  void LinkRecordForTest(ElementIndex parent, ElementIndex previous,
                         ElementIndex r) {
    LinkRecord(parent, previous, r);
  }
  ElementIndex UnlinkRecordForTest(ElementIndex r) { return UnlinkRecord(r); }
  ElementIndex ReleaseSubtreeForTest(ElementIndex r) {
    return ReleaseSubtree(r);
  }
  void ShiftFollowingForTest(ElementIndex r, int32_t delta,
                             bool skipOwnSubtree) {
    ShiftFollowing(r, delta, skipOwnSubtree);
  }
  // Shifts one record's stored start, as a corruption for the index
  // oracle's tests.
  void ShiftStartForTest(ElementIndex e, int32_t delta) {
    ShiftStoredStart(e, delta);
  }
  // Writes e's start as an offset, for records linked by hand over a text
  // indexed afresh (every base 0, no tail).
  void SetStartForTest(ElementIndex e, int32_t offset) {
    SetStoredStart(e, offset);
  }

 private:
  // A record to write: for the splice, the allocator and the steps below.
  ElementRecord& Writable(ElementIndex e) {
    assert(e >= 0 && e < used_);
    return table_.At(e);
  }
  // Hands out the next unused record, growing the table when full. Its
  // fields are unset: the caller writes every one.
  ElementIndex NewRecord();

  // MARK: Steps of the splice (markup/core/ElementTreeSplice.cpp)

  // Replaces `removed` characters of text at offset by `with`: records
  // behind the change move, the elements around it (at's parent and its
  // ancestors) resize, and with at.InStartTag the parent's start tag too.
  void SpliceText(DocumentText& text, int32_t offset, int32_t removed,
                  std::string_view with, SpliceAnchor at);
  // At.Parent's tags as the request leaves them.
  void ChangeTags(ElementIndex e, const SpliceRequest::TagChange& change);
  // Indexes a new element at span (already in the text), linked under
  // parent behind previous. Its record must have been reserved.
  ElementIndex AddRecord(ElementIndex parent, ElementIndex previous,
                         TextSpan span, uint32_t startTag, uint32_t endTag,
                         uint32_t flags);
  // Moves the elements parsed under the pseudo-record holder by shift (from
  // their fragment's offsets to the document's), links them under parent
  // behind previous, in order, and releases the holder. Answers the last
  // one linked, previous when there were none.
  ElementIndex GraftRecords(ElementIndex holder, int32_t shift,
                            ElementIndex parent, ElementIndex previous);
  // Releases every child of e (and their subtrees); e keeps no children.
  void ReleaseChildren(ElementIndex e);

  // Link maintenance, used by AddRecord and GraftRecords (LinkRecord,
  // ShiftFollowing, which moves a grafted fragment's records), by removal
  // (UnlinkRecord, which releases the subtree) and by a dropped fragment
  // (ReleaseSubtree). ShiftFollowing resizes r's ancestors and moves every
  // record behind r (and r's subtree unless skipOwnSubtree).
  void ShiftFollowing(ElementIndex r, int32_t delta, bool skipOwnSubtree);
  void LinkRecord(ElementIndex parent, ElementIndex previous, ElementIndex r);
  ElementIndex UnlinkRecord(ElementIndex r);
  ElementIndex ReleaseRecord(ElementIndex r);
  ElementIndex ReleaseSubtree(ElementIndex r);

  // What a record holds, its chunk's base added back.
  int32_t StoredStart(ElementIndex e) const {
    return static_cast<int32_t>(static_cast<uint32_t>(Record(e).EncodedStart) +
                                chunkBases_[e >> ChunkShift]);
  }
  void SetStoredStart(ElementIndex e, int32_t start) {
    Writable(e).EncodedStart = static_cast<int32_t>(
        static_cast<uint32_t>(start) - chunkBases_[e >> ChunkShift]);
  }
  void ShiftStoredStart(ElementIndex e, int32_t delta) {
    ElementRecord& r = Writable(e);
    r.EncodedStart = static_cast<int32_t>(
        static_cast<uint32_t>(r.EncodedStart) + static_cast<uint32_t>(delta));
  }
  ElementIndex AddPseudoRecord();

  // Makes `behind` (0: none) the first element counted from the end
  // (TailRecord); offsets read the same before and after.
  void MoveTailTo(ElementIndex behind);
  // The two ways MoveTailTo changes the side of the records that begin in
  // lo..hi - 1, whose stored start gains `change`: a walk in document order
  // from r up to `until`, one record a step, and a sweep by index that
  // changes whole chunks of ordered records (first..last - 1) at once.
  void WalkSides(ElementIndex r, ElementIndex until, int32_t change);
  void SweepSides(int32_t first, int32_t last, int32_t lo, int32_t hi,
                  int32_t change);
  int32_t FirstOrderedFrom(int32_t x, ElementIndex hint) const;

  const DocumentText& text_;
  ElementTable table_;
  int32_t used_ = 0;
  // False while the table has the size the last parse gave it, which
  // leaves little or no room; the first edit that adds records then grows
  // it by half again (ReserveRecords), so that the edits after it do not.
  bool grownForEdits_ = false;
  ElementIndex tail_ = 0;
  int32_t orderedEnd_ = 1;
  std::vector<uint32_t> chunkBases_;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_ELEMENTTREE_H
