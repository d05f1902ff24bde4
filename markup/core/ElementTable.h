// markup/core/ElementTable.h
// The storage of the element records: blocks of RecordsPerBlock records,
// every block but the last full, each owned by one entry of the block
// list. A record is numbered block << 16 | slot. Full blocks never move;
// growth copies the last partial block, so an ElementRecord& taken before
// a growth is stale after it. The table only grows; records are never
// freed one by one.
#ifndef ZARVO_MARKUP_CORE_ELEMENTTABLE_H
#define ZARVO_MARKUP_CORE_ELEMENTTABLE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "markup/core/ElementRecord.h"

namespace zarvo {

const int32_t RecordsPerBlock = 65536;

class ElementTable {
 public:
  typedef std::unique_ptr<ElementRecord[]> Block;

  // Record slots over all blocks.
  int32_t Capacity() const { return capacity_; }
  // Blocks held; the last one may be partial.
  int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }

  ElementRecord& At(ElementIndex e) { return blocks_[e >> 16][e & 0xFFFF]; }
  const ElementRecord& At(ElementIndex e) const {
    return blocks_[e >> 16][e & 0xFFFF];
  }
  // The blocks in order, for the parse loop, which indexes them without a
  // call; valid until the next Grow.
  const Block* Blocks() const { return blocks_.data(); }

  // Grows the table to at least `requested` slots, adding at most one
  // block past the current last one (then ending on a full block); never
  // shrinks. Throws std::bad_alloc with a consistent table of the old
  // capacity and records: the old last block may already have been widened
  // to a full one, which a later call takes as it finds it.
  void Grow(int32_t requested);
  // The capacity Grow(requested) reaches.
  int32_t Reach(int32_t requested) const;

 private:
  std::vector<Block> blocks_;
  int32_t capacity_ = 0;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_ELEMENTTABLE_H
