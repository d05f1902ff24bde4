// markup/core/AttributeSpans.h
// The one-pass reading of a tag's attribute list that the attribute
// readers keep (markup/read/DocumentReader.h).
#ifndef ZARVO_MARKUP_CORE_ATTRIBUTESPANS_H
#define ZARVO_MARKUP_CORE_ATTRIBUTESPANS_H

#include <cstdint>
#include <vector>

#include "markup/core/DocumentText.h"
#include "markup/core/ElementRecord.h"

namespace zarvo {

// The attributes of the one tag read last, found in one pass over it, so
// that reading a tag's attributes in turn, by index or by name, costs one
// pass however many it has (markup/read/DocumentReader.h). A cache of
// reads only: it describes the text while Text.Changes() is TextChanges.
struct AttributeSpans {
  struct Attribute {
    TextSpan Name;
    TextSpan Value;         // an attribute written without a value: its name
    bool MayHoldReference;  // false: Value holds no "&", so reads as it is
  };
  int32_t ListStart = -1;  // where the tag's items begin; -1: nothing held
  ElementIndex Element = 0;  // the element of the start tag; 0: none known
  uint64_t TextChanges = 0;
  std::vector<Attribute> Attributes;  // in the order they are written
  // For tags with many attributes, names by hash: chain heads, and per
  // attribute the next one in its chain (-1 ends a chain).
  std::vector<int32_t> Heads, Next;
  bool HashIgnoresCase = false;
  // Bit i (i < 64) set: no name in front of attribute i's begins with the
  // same character as its name (a first character filed by its low six
  // bits: two that share them count as the same). Clear for i >= 64.
  uint64_t FirstOfItsInitial = 0;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_ATTRIBUTESPANS_H
