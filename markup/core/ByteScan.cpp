// markup/core/ByteScan.cpp
// The length of a text and the count of start tags in a span, by blocks of
// 16 bytes where the build has SSE2. TextLength's block reads stay inside
// the pages of the text, as ByteScan.h says; the count reads only the span
// and the byte behind it.
#include "markup/core/ByteScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zarvo {

#if ZARVO_SCAN_SSE2

namespace {

// The sum of the 16 byte counters of lanes.
inline int64_t SumLanes(__m128i lanes) {
  const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}

}  // namespace

#if defined(ZARVO_SCAN_UNDER_SANITIZER)
ZARVO_UNCHECKED_READS
#endif
size_t TextLength(const char* text) {
  // Aligned blocks from the one that holds text (bits of bytes in front of
  // it shifted out) up to a 64-byte boundary, then four blocks a step,
  // which lie in one page.
  const __m128i zero = _mm_setzero_si128();
  const uintptr_t start = reinterpret_cast<uintptr_t>(text);
  const char* block = reinterpret_cast<const char*>(start & ~uintptr_t{15});
  unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                      _mm_load_si128(reinterpret_cast<const __m128i*>(block)),
                      zero))) >>
                  (start & 15);
  if (bits != 0) return static_cast<size_t>(bytescan::FirstBit(bits));
  for (;;) {
    block += 16;
    if ((reinterpret_cast<uintptr_t>(block) & 63) == 0) break;
    bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_load_si128(reinterpret_cast<const __m128i*>(block)), zero)));
    if (bits != 0)
      return static_cast<size_t>(block - text) + bytescan::FirstBit(bits);
  }
  for (;; block += 64) {
    const __m128i* q = reinterpret_cast<const __m128i*>(block);
    const __m128i a = _mm_load_si128(q);
    const __m128i b = _mm_load_si128(q + 1);
    const __m128i c = _mm_load_si128(q + 2);
    const __m128i d = _mm_load_si128(q + 3);
    const __m128i least = _mm_min_epu8(_mm_min_epu8(a, b), _mm_min_epu8(c, d));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(least, zero)) == 0) continue;
    const __m128i blocks[4] = {a, b, c, d};
    for (int k = 0;; ++k) {
      bits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(blocks[k], zero)));
      if (bits != 0)
        return static_cast<size_t>(block + 16 * k - text) +
               bytescan::FirstBit(bits);
    }
  }
}

int64_t CountStartTagOpenings(const char* p, int64_t n) {
  // 32 bytes a step, each "<" judged with the byte behind it, read by a
  // load one byte further on: the last step reads up to p[n].
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i slash = _mm_set1_epi8('/');
  int64_t count = 0;
  int64_t i = 0;
  while (n - i >= 32) {
    // Byte counters reach at most 2 a step: added up before they overflow.
    __m128i lanes = _mm_setzero_si128();
    const int64_t end = i + 32 * std::min<int64_t>((n - i) / 32, 127);
    for (; i < end; i += 32) {
      const __m128i a =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i b =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
      const __m128i aNext =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
      const __m128i bNext =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 17));
      lanes = _mm_sub_epi8(lanes, _mm_andnot_si128(_mm_cmpeq_epi8(aNext, slash),
                                                   _mm_cmpeq_epi8(a, lt)));
      lanes = _mm_sub_epi8(lanes, _mm_andnot_si128(_mm_cmpeq_epi8(bNext, slash),
                                                   _mm_cmpeq_epi8(b, lt)));
    }
    count += SumLanes(lanes);
  }
  for (; i < n; ++i)
    if (p[i] == '<' && p[i + 1] != '/') ++count;
  return count;
}

#else

size_t TextLength(const char* text) {
  return strlen(text);
}

int64_t CountStartTagOpenings(const char* p, int64_t n) {
  int64_t count = 0;
  for (int64_t i = 0; i < n; ++i)
    if (p[i] == '<' && p[i + 1] != '/') ++count;
  return count;
}

#endif

int64_t EstimateStartTags(const char* text, int64_t length) {
  // 64 windows of a 2048th of the text (128 bytes at least): a 32nd of a
  // large text is read. On real documents the scaled count fell within a
  // twentieth of the count of the whole, so a sixteenth more spares most
  // parses a growth, which copies the table while it holds both.
  const int64_t windows = 64;
  const int64_t width = std::max<int64_t>(128, length / 2048);
  if (windows * width * 2 >= length) return CountStartTagOpenings(text, length);
  int64_t found = 0;
  for (int64_t w = 0; w < windows; ++w) {
    // Window w starts at w/63 of the way; the last ends at the text's end.
    const int64_t at = (length - width) * w / (windows - 1);
    found += CountStartTagOpenings(text + at, width);
  }
  const int64_t estimate = found * length / (windows * width);
  return estimate + estimate / 16 + 16;
}

}  // namespace zarvo
