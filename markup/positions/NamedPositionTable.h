// markup/positions/NamedPositionTable.h
// Cursor positions stored under names. A name is the bytes of a text up to
// its NUL, compared exactly (letter case counts); storing under a name that
// is already stored replaces its position. Lookups and stores cost one hash
// of the name and a walk of one short chain, whatever the count. Knows
// nothing of the document: the caller says which elements are gone.
#ifndef ZARVO_MARKUP_POSITIONS_NAMEDPOSITIONTABLE_H
#define ZARVO_MARKUP_POSITIONS_NAMEDPOSITIONTABLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zarvo {

const int32_t SavedMain = 0x1;   // Element is a stored main position
const int32_t SavedChild = 0x2;  // Element is a stored child position

// Neither mark: Element is a stored parent position (possibly 0). Element
// is the record number the engine calls an ElementIndex; the table only
// compares and hands it back, so it needs nothing of the engine's types.
struct StoredPosition {
  int32_t Element;
  int32_t Marks;
};

class NamedPositionTable {
 public:
  // Stores position under name, replacing what name held. On allocation
  // failure (std::bad_alloc) the table is as it was.
  void Store(const char* name, StoredPosition position);

  // The position stored under exactly name's bytes, or null. Valid until
  // the next Store or DropWhere.
  const StoredPosition* Find(const char* name) const;

  // Forgets every position whose element `gone` names; allocates nothing.
  template <typename Gone>
  void DropWhere(Gone gone) {
    size_t kept = 0;
    size_t nameEnd = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      Entry e = entries_[i];
      if (gone(e.Position.Element)) continue;
      // Survivors keep their order, so their names only move down.
      if (e.NameLength != 0)
        memmove(&names_[nameEnd], names_.data() + e.NameOffset, e.NameLength);
      e.NameOffset = nameEnd;
      nameEnd += e.NameLength;
      entries_[kept++] = e;
    }
    entries_.resize(kept);
    names_.resize(nameEnd);
    Rechain();
  }

  size_t Count() const { return entries_.size(); }

  // Calls visit(name, length, position) for every stored name, in the order
  // the names were first stored.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Entry& e : entries_)
      visit(names_.data() + e.NameOffset, e.NameLength, e.Position);
  }

 private:
  struct Entry {
    uint32_t Hash;
    int32_t Next;  // the next entry of the same chain, or -1
    size_t NameOffset;
    size_t NameLength;
    StoredPosition Position;
  };

  static uint32_t Hash(const char* name, size_t length);
  int32_t Lookup(const char* name, size_t length, uint32_t hash) const;
  void Rechain();

  std::vector<Entry> entries_;  // in the order names were first stored
  std::vector<int32_t> heads_;  // per chain: its first entry, or -1
  std::string names_;           // every name's bytes, back to back
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_POSITIONS_NAMEDPOSITIONTABLE_H
