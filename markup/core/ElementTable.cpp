// markup/core/ElementTable.cpp
// Growth of the record storage.
#include "markup/core/ElementTable.h"

#include <cstring>

namespace zarvo {

namespace {

// A block of count records, left unset: every record handed out is
// written in full before it is read.
ElementTable::Block NewBlock(int32_t count) {
  return ElementTable::Block(new ElementRecord[static_cast<size_t>(count)]);
}

}  // namespace

int32_t ElementTable::Reach(int32_t requested) const {
  if (capacity_ >= requested) return capacity_;
  const int32_t oldLast = capacity_ > 0 ? (capacity_ - 1) / RecordsPerBlock : 0;
  // One call adds at most one block and then ends on a full block.
  if ((requested - 1) / RecordsPerBlock > oldLast + 1)
    return (oldLast + 2) * RecordsPerBlock;
  return requested;
}

void ElementTable::Grow(int32_t requested) {
  if (capacity_ >= requested) return;
  requested = Reach(requested);
  const int32_t oldLast = capacity_ > 0 ? (capacity_ - 1) / RecordsPerBlock : 0;
  const int32_t newLast = (requested - 1) / RecordsPerBlock;
  if (blocks_.size() < static_cast<size_t>(newLast) + 1)
    blocks_.reserve(2 * static_cast<size_t>(newLast) + 4);

  const int32_t oldCount = capacity_ - oldLast * RecordsPerBlock;
  // Block `slot` set to `block`, the list extended where it is new.
  auto place = [&](int32_t slot, Block block) {
    if (static_cast<size_t>(slot) < blocks_.size())
      blocks_[slot] = std::move(block);
    else
      blocks_.push_back(std::move(block));
  };
  // The old last block copied into one of `count` records, in its place.
  auto widenLast = [&](int32_t count) {
    Block wider = NewBlock(count);
    if (oldCount > 0)
      memcpy(wider.get(), blocks_[oldLast].get(),
             oldCount * sizeof(ElementRecord));
    place(oldLast, std::move(wider));
  };
  const int32_t lastCount = requested - newLast * RecordsPerBlock;
  if (oldLast < newLast) {
    // The old last block widened to a full one first; a failure after
    // this leaves it full, which the capacity does not count yet.
    if (oldCount < RecordsPerBlock) widenLast(RecordsPerBlock);
    place(newLast, NewBlock(lastCount));
  } else {
    widenLast(lastCount);
  }
  capacity_ = requested;
}

}  // namespace zarvo
