// markup/core/ElementTree.cpp
// The index's records: handed out one at a time from the element table,
// never freed one by one; the table only grows while the document lives.
#include "markup/core/ElementTree.h"

#include <algorithm>
#include <limits>
#include <new>

namespace zarvo {

ElementTree::ElementTree(const DocumentText& text) : text_(text) {
  EnsureCapacity(8);
  AddPseudoRecord();
  orderedEnd_ = used_;  // no parse wrote the table yet
}

void ElementTree::EnsureCapacity(int32_t requested) {
  if (requested == 0) {
    int64_t grown = static_cast<int64_t>(used_) + used_ / 2;
    requested = static_cast<int32_t>(
        std::min<int64_t>(grown, std::numeric_limits<int32_t>::max()));
  }
  if (table_.Capacity() >= requested) return;
  // A base per chunk of the grown table, made first: their growth fails
  // before the table changes.
  const size_t chunks =
      (static_cast<size_t>(table_.Reach(requested)) + RecordsPerChunk - 1) >>
      ChunkShift;
  if (chunkBases_.size() < chunks) chunkBases_.resize(chunks, 0u);
  table_.Grow(requested);
}

void ElementTree::ReserveRecords(int64_t count) {
  int64_t needed = static_cast<int64_t>(used_) + count;
  if (needed > INT32_MAX) throw std::bad_alloc();
  if (table_.Capacity() >= needed && grownForEdits_) return;
  // Grown by half again at least, as NewRecord grows it: asking for the
  // exact count would copy the whole last block on every insertion.
  // EnsureCapacity adds at most one block per call.
  const int64_t halfAgain = static_cast<int64_t>(used_) + used_ / 2;
  const int64_t wanted =
      std::min<int64_t>(std::max(needed, halfAgain), INT32_MAX);
  if (!grownForEdits_) {
    // The first edit after a parse that adds records grows the table even
    // where the parse left room, so that the copy of the last block falls
    // to that edit and not to one a record or two later in a run of edits.
    // The edit needs none of this growth: without memory for it, it goes on.
    grownForEdits_ = true;
    try {
      EnsureCapacity(static_cast<int32_t>(wanted));
    } catch (const std::bad_alloc&) {
    }
  }
  while (table_.Capacity() < needed)
    EnsureCapacity(static_cast<int32_t>(wanted));
}

ElementIndex ElementTree::NewRecord() {
  if (used_ == table_.Capacity()) EnsureCapacity(0);
  return used_++;
}

ElementIndex ElementTree::AddPseudoRecord() {
  ElementIndex e = NewRecord();
  ElementRecord& r = Writable(e);
  r.EncodedStart = 0;
  r.Length = 0;
  r.TagLengths = 0;
  r.Flags = PseudoRecordFlag;
  r.Parent = 0;
  r.FirstChild = 0;
  r.NextSibling = 0;
  r.PrevSibling = 0;
  return e;
}

void ElementTree::RestartForParse() {
  used_ = 0;
  grownForEdits_ = false;
  tail_ = 0;
  std::fill(chunkBases_.begin(), chunkBases_.end(), 0u);
  orderedEnd_ = std::numeric_limits<int32_t>::max();
  AddPseudoRecord();
}

ElementIndex ElementTree::NewPseudoRecord() {
  orderedEnd_ = std::min(orderedEnd_, used_);
  return AddPseudoRecord();
}

}  // namespace zarvo
