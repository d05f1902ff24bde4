// markup/read/NamedPositions.cpp
// Cursor positions saved under names: 7 buckets chosen by a byte sum, each a
// fixed-length slot array that is replaced by a larger one when full. Names
// are compared byte for byte, whatever IgnoreNameCase says.

#include "markup/core/MarkupDocument.h"
#include "markup/read/NamedPositionTable.h"

namespace zarvo {

namespace {

const int32_t FirstBucketSize = 2;

// A new array of size slots, all free, the last one marked LastSlot.
std::unique_ptr<PositionSlot[]> NewSlots(int32_t size) {
  std::unique_ptr<PositionSlot[]> slots(new PositionSlot[size]);
  slots[size - 1].Marks = LastSlot;
  return slots;
}

// Replaces a full bucket of n slots by one of 2n + 10, the n slots copied
// over in order; answers the first new slot, n. Nothing changes when the
// allocation fails.
int32_t GrowBucket(PositionBucket& bucket) {
  int32_t n = bucket.Size;
  int32_t size = 2 * n + 10;
  std::unique_ptr<PositionSlot[]> slots = NewSlots(size);
  for (int32_t i = 0; i < n; ++i) slots[i] = bucket.Slots[i];
  slots[n - 1].Marks &= ~LastSlot;
  bucket.Slots = std::move(slots);
  bucket.Size = size;
  return n;
}

}  // namespace

int NameBucket(const char* name) {
  int sum = 0;
  for (const char* p = name; *p != '\0'; ++p)
    sum = (sum + static_cast<signed char>(*p)) % NamedPositionTable::BucketCount;
  return sum < 0 ? sum + NamedPositionTable::BucketCount : sum;
}

bool MarkupDocument::StorePosition(const char* name) {
  if (name == nullptr) return false;
  ElementIndex element = ParentPosition;
  int32_t saved = 0;
  if (ChildPosition != 0) {
    element = ChildPosition;
    saved = SavedChild;
  } else if (MainPosition != 0) {
    element = MainPosition;
    saved = SavedMain;
  }

  if (!NamedPositions) NamedPositions.reset(new NamedPositionTable);
  PositionBucket& bucket = NamedPositions->Buckets[NameBucket(name)];
  int32_t use = 0;
  if (!bucket.Slots) {
    bucket.Slots = NewSlots(FirstBucketSize);
    bucket.Size = FirstBucketSize;
  } else {
    for (use = 0;; ++use) {
      const PositionSlot& slot = bucket.Slots[use];
      if ((slot.Marks & SlotInUse) == 0 || slot.Name == name) break;
      if ((slot.Marks & LastSlot) != 0) {
        use = GrowBucket(bucket);
        break;
      }
    }
  }

  PositionSlot& slot = bucket.Slots[use];
  slot.Name = name;
  slot.Element = element;
  slot.Marks = SlotInUse | saved | (slot.Marks & LastSlot);
  return true;
}

bool MarkupDocument::RecallPosition(const char* name) {
  if (name == nullptr || !NamedPositions) return false;
  const PositionBucket& bucket = NamedPositions->Buckets[NameBucket(name)];
  if (!bucket.Slots) return false;
  for (int32_t i = 0; i < bucket.Size; ++i) {
    const PositionSlot& slot = bucket.Slots[i];
    if ((slot.Marks & SlotInUse) == 0) return false;
    if (slot.Name == name) {
      ElementIndex e = slot.Element;
      if ((slot.Marks & SavedChild) != 0) {
        ElementIndex m = Record(e).Parent;
        ResetPositions(Record(m).Parent, m, e);
      } else if ((slot.Marks & SavedMain) != 0) {
        ResetPositions(Record(e).Parent, e, 0);
      } else {
        ResetPositions(e, 0, 0);
      }
      return true;
    }
    if ((slot.Marks & LastSlot) != 0) return false;
  }
  return false;
}

}  // namespace zarvo
