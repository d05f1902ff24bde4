// markup/core/MarkupDocument.cpp
// Storage of the element index: a directory of blocks of 65536 records,
// every block but the last full. Records are never freed one by one; the
// table only grows while the document lives.
#include "markup/core/MarkupDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "markup/positions/NamedPositionTable.h"

namespace zarvo {

MarkupDocument::MarkupDocument() {
  // A failed construction runs no destructor: free what growth took.
  try {
    EnsureCapacity(8);
  } catch (...) {
    ReleaseTable();
    throw;
  }
  RecordsUsed = 0;
  NewPseudoRecord();
  OrderedEnd = RecordsUsed;  // no parse wrote the table yet
}

MarkupDocument::~MarkupDocument() { ReleaseTable(); }

void MarkupDocument::ReleaseTable() {
  if (Elements.Capacity > 0) {
    int32_t last = (Elements.Capacity - 1) / RecordsPerBlock;
    for (int32_t b = 0; b <= last; ++b) delete[] Elements.Directory[b];
  }
  delete[] Elements.Directory;
  Elements = ElementTable();
}

// A failed allocation (std::bad_alloc) leaves a consistent table with its
// old Capacity and records: the directory may already have been enlarged and
// the old last block widened to a full one, which a later call takes as it
// finds it.
void MarkupDocument::EnsureCapacity(int32_t requested) {
  ElementTable& t = Elements;
  if (requested == 0) {
    int64_t grown = static_cast<int64_t>(RecordsUsed) + RecordsUsed / 2;
    requested = static_cast<int32_t>(
        std::min<int64_t>(grown, std::numeric_limits<int32_t>::max()));
  }
  if (t.Capacity >= requested) return;

  int32_t oldLast = t.Capacity > 0 ? (t.Capacity - 1) / RecordsPerBlock : 0;
  int32_t newLast = (requested - 1) / RecordsPerBlock;
  if (newLast > oldLast + 1) {
    // One call adds at most one block and then ends on a full block.
    newLast = oldLast + 1;
    requested = (oldLast + 2) * RecordsPerBlock;
  }
  // The chunk bases first: their growth fails before the table changes.
  const size_t chunks =
      (static_cast<size_t>(requested) + RecordsPerChunk - 1) >> ChunkShift;
  if (ChunkBases.size() < chunks) ChunkBases.resize(chunks, 0u);

  if (t.DirectoryCapacity <= newLast) {
    int32_t size = 2 * newLast + 4;
    ElementRecord** directory = new ElementRecord*[size]();
    if (t.Capacity > 0)
      std::copy(t.Directory, t.Directory + oldLast + 1, directory);
    delete[] t.Directory;
    t.Directory = directory;
    t.DirectoryCapacity = size;
  }

  int32_t oldCount = t.Capacity - oldLast * RecordsPerBlock;
  if (oldLast < newLast && oldCount < RecordsPerBlock) {
    ElementRecord* full = new ElementRecord[RecordsPerBlock];
    if (oldCount > 0) {
      memcpy(full, t.Directory[oldLast], oldCount * sizeof(ElementRecord));
      delete[] t.Directory[oldLast];
    }
    t.Directory[oldLast] = full;
  }

  ElementRecord* block =
      new ElementRecord[requested - newLast * RecordsPerBlock];
  if (newLast == oldLast && oldCount > 0) {
    memcpy(block, t.Directory[oldLast], oldCount * sizeof(ElementRecord));
    delete[] t.Directory[oldLast];
  }
  t.Directory[newLast] = block;
  t.Capacity = requested;
}

ElementIndex MarkupDocument::NewRecord() {
  if (RecordsUsed == Elements.Capacity) EnsureCapacity(0);
  return RecordsUsed++;
}

ElementIndex MarkupDocument::NewPseudoRecord() {
  if (RecordsUsed == 0) {
    // Record 0 of a parse of the whole text: the records it writes next
    // are in document order, every one at base 0.
    std::fill(ChunkBases.begin(), ChunkBases.end(), 0u);
    OrderedEnd = std::numeric_limits<int32_t>::max();
  } else {
    // A holder: the fragment's records come after the ordered ones.
    OrderedEnd = std::min(OrderedEnd, RecordsUsed);
  }
  ElementIndex e = NewRecord();
  ElementRecord& r = Record(e);
  r.Start = 0;
  r.Length = 0;
  r.TagLengths = 0;
  r.Flags = PseudoRecordFlag;
  r.Parent = 0;
  r.FirstChild = 0;
  r.NextSibling = 0;
  r.PrevSibling = 0;
  return e;
}

}  // namespace zarvo
