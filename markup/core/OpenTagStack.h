// markup/core/OpenTagStack.h
// The parser's stack of open elements, by name
// (markup/core/DocumentParser.cpp).
#ifndef ZARVO_MARKUP_CORE_OPENTAGSTACK_H
#define ZARVO_MARKUP_CORE_OPENTAGSTACK_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "markup/base/Fnv1a.h"
#include "markup/base/Inlining.h"
#include "markup/core/MarkupScanner.h"

namespace zarvo {

// Names of the open elements, outermost first, each kept as its place in
// the text being parsed; lives for one ParseMarkup call.
//
// An end tag closes the innermost open element whose name it matches. The
// innermost LinearSearch open elements are compared one by one; deeper ones
// are looked up by name. A token matches a name when it equals the whole
// name or the part before a "=", "[" or "]" in it (a tag name holds no
// blank and no "/"), so a deep entry is filed under the hash of each such
// key. Entries are filed bottom-up, only once a search has to reach them,
// and unfiled when popped; every bucket chain then runs from the innermost
// filed entry outwards. Shallow documents never file anything, and stray
// end tags under thousands of open elements cost no more than a few
// comparisons each.
class OpenTagStack {
 public:
  OpenTagStack(const char* text, bool ignoreCase)
      : text_(text), ignoreCase_(ignoreCase) {}

  // An open element's name, and what the parser restores when it closes:
  // its parent and the parent's first child.
  struct Entry : NodeName {
    int32_t Parent;
    int32_t ParentFirstChild;
  };

  // Opens an element named by the text's characters from `start` on, for
  // `length`. A push that throws leaves the stack unchanged. The fields
  // are written and read one by one: a name written in two halves and
  // read back whole would wait for the writes to retire.
  void Push(int32_t start, int32_t length, int32_t parent,
            int32_t parentFirstChild) {
    entries_.emplace_back();
    Entry& entry = entries_.back();
    entry.Start = start;
    entry.Length = length;
    entry.Parent = parent;
    entry.ParentFirstChild = parentFirstChild;
  }

  // The innermost open element; the stack must not be empty.
  const Entry& Top() const { return entries_.back(); }

  // Drops the innermost open element.
  void Pop() {
    const int32_t entry = static_cast<int32_t>(entries_.size()) - 1;
    if (entry < filed_) Unfile(entry);
    entries_.pop_back();
  }

  // How many levels out from the innermost open element (0) lies the one
  // that the end-tag name token[0..n) closes; -1 when none matches. May
  // throw (out of memory) before anything changed.
  int32_t FindOpen(const char* token, int32_t n) {
    const int32_t open = static_cast<int32_t>(entries_.size());
    const int32_t linearEnd = std::max<int32_t>(0, open - LinearSearch);
    for (int32_t i = open - 1; i >= linearEnd; --i) {
      if (Matches(token, n, entries_[i])) return open - 1 - i;
    }
    if (linearEnd == 0) return -1;
    return FindFiled(token, n, linearEnd);
  }

 private:
  struct NameKey {
    uint32_t hash;
    int32_t entry;  // stack entry whose name has this key
    int32_t next;   // the key filed before it in the same bucket, or -1
  };

  static const int32_t LinearSearch = 16;
  // Where a key of a name ends inside it: a follower (NameMatches). A tag
  // name holds no blank and no "/", so only "=", "[" and "]" occur.
  static bool IsKeyEnd(char c) {
    return HasClass(static_cast<unsigned char>(c), ClassNameFollower);
  }
  uint32_t HashStep(uint32_t hash, char c) const {
    return NameHashStep(hash, c, ignoreCase_);
  }

  // MatchesName for a name that stands in the text.
  bool Matches(const char* token, int32_t n, NodeName name) const {
    return NameMatches(token, n, text_ + name.Start, ignoreCase_, name.Length);
  }

  // FindOpen among the entries below linearEnd, by the hashes of their
  // keys.
  ZARVO_RARE_PATH int32_t FindFiled(const char* token, int32_t n,
                                    int32_t linearEnd) {
    const int32_t open = static_cast<int32_t>(entries_.size());
    FileUpTo(linearEnd);
    uint32_t hash = Fnv1aSeed;
    for (int32_t i = 0; i < n; ++i) hash = HashStep(hash, token[i]);
    for (int32_t k = heads_[hash & (heads_.size() - 1)]; k >= 0;
         k = keys_[k].next) {
      const NameKey& key = keys_[k];
      if (key.hash == hash && Matches(token, n, entries_[key.entry])) {
        return open - 1 - key.entry;
      }
    }
    return -1;
  }

  // Unfiles `entry`, the innermost filed one, before it is popped.
  ZARVO_RARE_PATH void Unfile(int32_t entry) {
    const size_t start = static_cast<size_t>(keyStarts_.back());
    keyStarts_.pop_back();
    while (keys_.size() > start) {
      heads_[keys_.back().hash & (heads_.size() - 1)] = keys_.back().next;
      keys_.pop_back();
    }
    filed_ = entry;
  }

  // Room for `count` items, growing geometrically.
  template <typename T>
  static void Reserve(std::vector<T>& items, size_t count) {
    if (items.capacity() < count)
      items.reserve(std::max(count, 2 * items.capacity()));
  }

  // Files the entries below `end`. All allocation comes first: a failure
  // leaves the filing as it was.
  void FileUpTo(int32_t end) {
    if (filed_ >= end) return;
    size_t count = keys_.size();
    for (int32_t i = filed_; i < end; ++i) {
      count += 1;
      const char* a = text_ + entries_[i].Start;
      for (int32_t j = 0; j < entries_[i].Length; ++j)
        count += IsKeyEnd(a[j]) ? 1 : 0;
    }
    Reserve(keys_, count);
    Reserve(keyStarts_, static_cast<size_t>(end));
    if (2 * count > heads_.size()) Rehash(count);
    for (; filed_ < end; ++filed_) {
      keyStarts_.push_back(static_cast<int32_t>(keys_.size()));
      uint32_t hash = Fnv1aSeed;
      const char* a = text_ + entries_[filed_].Start;
      for (int32_t j = 0; j < entries_[filed_].Length; ++j) {
        if (IsKeyEnd(a[j])) File(hash, filed_);
        hash = HashStep(hash, a[j]);
      }
      File(hash, filed_);
    }
  }

  void File(uint32_t hash, int32_t entry) {
    int32_t& head = heads_[hash & (heads_.size() - 1)];
    keys_.push_back(NameKey{hash, entry, head});
    head = static_cast<int32_t>(keys_.size()) - 1;
  }

  // Buckets for twice `count` keys or more; chains are rebuilt in filing
  // order, so each still runs from the innermost key outwards.
  void Rehash(size_t count) {
    size_t size = heads_.empty() ? 64 : heads_.size();
    while (size < 2 * count) size *= 2;
    std::vector<int32_t> heads(size, -1);
    for (size_t k = 0; k < keys_.size(); ++k) {
      int32_t& head = heads[keys_[k].hash & (size - 1)];
      keys_[k].next = head;
      head = static_cast<int32_t>(k);
    }
    heads_.swap(heads);
  }

  const char* text_;
  bool ignoreCase_;
  std::vector<Entry> entries_;
  int32_t filed_ = 0;               // entries below this one are filed
  std::vector<NameKey> keys_;       // in filing order
  std::vector<int32_t> keyStarts_;  // per filed entry: its first key
  std::vector<int32_t> heads_;      // per bucket: the last key filed, or -1
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_OPENTAGSTACK_H
