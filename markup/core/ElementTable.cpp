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
  if (oldLast < newLast && oldCount < RecordsPerBlock) {
    Block full = NewBlock(RecordsPerBlock);
    if (oldCount > 0)
      memcpy(full.get(), blocks_[oldLast].get(),
             oldCount * sizeof(ElementRecord));
    if (blocks_.empty())
      blocks_.push_back(std::move(full));
    else
      blocks_[oldLast] = std::move(full);
  }

  Block block = NewBlock(requested - newLast * RecordsPerBlock);
  if (newLast == oldLast && oldCount > 0)
    memcpy(block.get(), blocks_[oldLast].get(),
           oldCount * sizeof(ElementRecord));
  if (static_cast<size_t>(newLast) < blocks_.size())
    blocks_[newLast] = std::move(block);
  else
    blocks_.push_back(std::move(block));
  capacity_ = requested;
}

}  // namespace zarvo
