// markup/core/ByteScan.cpp
// The measuring pass in front of a parse, by blocks of 16 bytes where the
// build has SSE2; the block reads stay inside the pages of the text, as
// ByteScan.h says.
#include "markup/core/ByteScan.h"

#include <cstdint>

namespace zarvo {

namespace {

// MeasureText from text[i] on, one byte at a time, with `count` openings
// found in front of i.
TextMeasure MeasureBytes(const char* text, int64_t i, int64_t count) {
  for (; text[i] != '\0'; ++i)
    if (text[i] == '<' && text[i + 1] != '/') ++count;
  return TextMeasure{i, count};
}

}  // namespace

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
TextMeasure MeasureText(const char* text) {
  // Up to a 32-byte boundary one byte at a time, so that the two aligned
  // blocks of a step lie in one page.
  int64_t i = 0;
  int64_t count = 0;
  for (; (reinterpret_cast<uintptr_t>(text + i) & 31) != 0; ++i) {
    if (text[i] == '\0') return TextMeasure{i, count};
    if (text[i] == '<' && text[i + 1] != '/') ++count;
  }
  // Then 32 bytes a step. Each "<" is judged with the byte behind it, read
  // by a load one byte further on; that reaches one byte past the step,
  // which exists because the step held no NUL.
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i zero = _mm_setzero_si128();
  for (;;) {
    // Byte counters reach at most 2 a step: added up before they overflow.
    __m128i lanes = zero;
    for (int n = 0; n < 127; ++n, i += 32) {
      const __m128i a =
          _mm_load_si128(reinterpret_cast<const __m128i*>(text + i));
      const __m128i b =
          _mm_load_si128(reinterpret_cast<const __m128i*>(text + i + 16));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(a, b), zero)) != 0)
        return MeasureBytes(text, i, count + SumLanes(lanes));
      const __m128i aNext =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1));
      const __m128i bNext =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 17));
      // A match is -1: subtracting counts it.
      lanes = _mm_sub_epi8(lanes, _mm_andnot_si128(_mm_cmpeq_epi8(aNext, slash),
                                                   _mm_cmpeq_epi8(a, lt)));
      lanes = _mm_sub_epi8(lanes, _mm_andnot_si128(_mm_cmpeq_epi8(bNext, slash),
                                                   _mm_cmpeq_epi8(b, lt)));
    }
    count += SumLanes(lanes);
  }
}

#else

TextMeasure MeasureText(const char* text) {
  return MeasureBytes(text, 0, 0);
}

#endif

}  // namespace zarvo
