// markup/read/NamedPositionTable.h
// Saved cursor positions by name: 7 buckets of fixed-length slot arrays.
// In every array the slots in use form a prefix, exactly the last slot
// carries LastSlot, and a name is stored at most once in the whole table.
#ifndef ZARVO_MARKUP_READ_NAMEDPOSITIONTABLE_H
#define ZARVO_MARKUP_READ_NAMEDPOSITIONTABLE_H

#include <cstdint>
#include <memory>
#include <string>

#include "markup/core/ElementRecord.h"

namespace zarvo {

const int32_t SavedMain = 0x1;   // Element is a stored main position
const int32_t SavedChild = 0x2;  // Element is a stored child position
const int32_t SlotInUse = 0x4;   // the slot holds a stored position
const int32_t LastSlot = 0x8;    // the last slot of its bucket array

struct PositionSlot {
  std::string Name;
  ElementIndex Element = 0;
  int32_t Marks = 0;
};

struct PositionBucket {
  std::unique_ptr<PositionSlot[]> Slots;  // null while the bucket is empty
  int32_t Size = 0;                       // slots in the array
};

struct NamedPositionTable {
  static const int BucketCount = 7;
  PositionBucket Buckets[BucketCount];
};

// Sum of the name's bytes as signed 8-bit values, modulo 7, in 0..6.
int NameBucket(const char* name);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_READ_NAMEDPOSITIONTABLE_H
