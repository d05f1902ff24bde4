// markup/core/ElementTable.cpp
// Growth of the record storage.
#include "markup/core/ElementTable.h"

#include <cstdlib>
#include <new>
#include <type_traits>

namespace zarvo {

static_assert(std::is_trivially_copyable<ElementRecord>::value &&
                  std::is_trivially_default_constructible<ElementRecord>::value,
              "records are moved by realloc and left unset when handed out");

void ElementTable::FreeBlock::operator()(ElementRecord* block) const {
  free(block);
}

namespace {

// `block` (null: none) reallocated to count records; the records it held
// are kept, the others left unset: every record handed out is written in
// full before it is read. Throws std::bad_alloc with `block` unchanged.
void Resize(ElementTable::Block& block, int32_t count) {
  void* grown =
      realloc(block.get(), static_cast<size_t>(count) * sizeof(ElementRecord));
  if (grown == nullptr) throw std::bad_alloc();
  block.release();
  block.reset(static_cast<ElementRecord*>(grown));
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

  if (blocks_.empty()) blocks_.emplace_back();
  const int32_t oldCount = capacity_ - oldLast * RecordsPerBlock;
  if (oldLast < newLast) {
    // The old last block widened to a full one first; a failure after
    // this leaves it full, which the capacity does not count yet.
    if (oldCount < RecordsPerBlock) Resize(blocks_[oldLast], RecordsPerBlock);
    Block block;
    Resize(block, requested - newLast * RecordsPerBlock);
    blocks_.push_back(std::move(block));
  } else {
    Resize(blocks_[oldLast], requested - newLast * RecordsPerBlock);
  }
  capacity_ = requested;
}

}  // namespace zarvo
