// markup/base/Fnv1a.h
// The one hash of names in the engine: FNV-1a over bytes. The open
// elements of a parse, the attribute names of a long tag and the named
// positions are all filed by it; a caller that folds letter case folds
// each byte before the step (NameHashStep in markup/core/NameRules.h).
#ifndef ZARVO_MARKUP_BASE_FNV1A_H
#define ZARVO_MARKUP_BASE_FNV1A_H

#include <cstddef>
#include <cstdint>

namespace zarvo {

const uint32_t Fnv1aSeed = 2166136261u;

inline uint32_t Fnv1aStep(uint32_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}

inline uint32_t Fnv1a(const char* bytes, size_t length) {
  uint32_t hash = Fnv1aSeed;
  for (size_t i = 0; i < length; ++i) hash = Fnv1aStep(hash, bytes[i]);
  return hash;
}

}  // namespace zarvo

#endif  // ZARVO_MARKUP_BASE_FNV1A_H
