// markup/core/MarkupDocument.cpp
// The document's records: handed out one at a time from the element table
// (ElementTable.h), never freed one by one; the table only grows while the
// document lives.
#include "markup/core/MarkupDocument.h"

#include <algorithm>
#include <limits>

#include "markup/positions/NamedPositionTable.h"

namespace zarvo {

MarkupDocument::MarkupDocument() {
  EnsureCapacity(8);
  RecordsUsed = 0;
  AddPseudoRecord();
  OrderedEnd = RecordsUsed;  // no parse wrote the table yet
}

MarkupDocument::~MarkupDocument() = default;

void MarkupDocument::EnsureCapacity(int32_t requested) {
  if (requested == 0) {
    int64_t grown = static_cast<int64_t>(RecordsUsed) + RecordsUsed / 2;
    requested = static_cast<int32_t>(
        std::min<int64_t>(grown, std::numeric_limits<int32_t>::max()));
  }
  if (Elements.Capacity() >= requested) return;
  // A base per chunk of the grown table, made first: their growth fails
  // before the table changes.
  const size_t chunks =
      (static_cast<size_t>(Elements.Reach(requested)) + RecordsPerChunk - 1) >> ChunkShift;
  if (ChunkBases.size() < chunks) ChunkBases.resize(chunks, 0u);
  Elements.Grow(requested);
}

ElementIndex MarkupDocument::NewRecord() {
  if (RecordsUsed == Elements.Capacity()) EnsureCapacity(0);
  return RecordsUsed++;
}

ElementIndex MarkupDocument::AddPseudoRecord() {
  ElementIndex e = NewRecord();
  ElementRecord& r = Record(e);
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

ElementIndex MarkupDocument::RestartForParse() {
  RecordsUsed = 0;
  RecordsGrownForEdits = false;
  TailRecord = 0;
  std::fill(ChunkBases.begin(), ChunkBases.end(), 0u);
  OrderedEnd = std::numeric_limits<int32_t>::max();
  return AddPseudoRecord();
}

ElementIndex MarkupDocument::NewPseudoRecord() {
  OrderedEnd = std::min(OrderedEnd, RecordsUsed);
  return AddPseudoRecord();
}

}  // namespace zarvo
