// markup/positions/NamedPositionTable.cpp
// Chained hashing over a dense entry array: the chain heads are a power of
// two in number, at least as many as the entries, so chains stay short; the
// names live back to back in one string, so a million names cost a few
// allocations, not a million.
#include "markup/positions/NamedPositionTable.h"

#include <cstring>
#include <new>

#include "markup/base/Fnv1a.h"

namespace zarvo {

namespace {

const size_t FirstChainCount = 16;

}  // namespace

uint32_t NamedPositionTable::Hash(const char* name, size_t length) {
  return Fnv1a(name, length);
}

int32_t NamedPositionTable::Lookup(const char* name, size_t length,
                                   uint32_t hash) const {
  if (heads_.empty()) return -1;
  for (int32_t k = heads_[hash & (heads_.size() - 1)]; k >= 0;
       k = entries_[k].Next) {
    const Entry& e = entries_[k];
    if (e.Hash == hash && e.NameLength == length &&
        memcmp(names_.data() + e.NameOffset, name, length) == 0)
      return k;
  }
  return -1;
}

void NamedPositionTable::Rechain() {
  for (int32_t& head : heads_) head = -1;
  if (heads_.empty()) return;
  for (size_t k = 0; k < entries_.size(); ++k) {
    int32_t& head = heads_[entries_[k].Hash & (heads_.size() - 1)];
    entries_[k].Next = head;
    head = static_cast<int32_t>(k);
  }
}

void NamedPositionTable::Store(const char* name, StoredPosition position) {
  const size_t length = strlen(name);
  const uint32_t hash = Hash(name, length);
  const int32_t found = Lookup(name, length, hash);
  if (found >= 0) {
    entries_[found].Position = position;
    return;
  }
  if (entries_.size() >= static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
  // Every allocation comes before the first change.
  std::vector<int32_t> heads;
  if (entries_.size() + 1 > heads_.size())
    heads.resize(heads_.empty() ? FirstChainCount : 2 * heads_.size(), -1);
  if (entries_.size() == entries_.capacity())
    entries_.reserve(2 * entries_.size() + 8);
  const size_t offset = names_.size();
  names_.append(name, length);

  entries_.push_back(Entry{hash, -1, offset, length, position});
  if (!heads.empty()) {
    heads_.swap(heads);
    Rechain();
    return;
  }
  int32_t& head = heads_[hash & (heads_.size() - 1)];
  entries_.back().Next = head;
  head = static_cast<int32_t>(entries_.size()) - 1;
}

const StoredPosition* NamedPositionTable::Find(const char* name) const {
  const size_t length = strlen(name);
  const int32_t k = Lookup(name, length, Hash(name, length));
  return k >= 0 ? &entries_[k].Position : nullptr;
}

}  // namespace zarvo
