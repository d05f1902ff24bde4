// markup/core/ByteScan.cpp
// The measuring pass in front of a parse, by blocks of 16 bytes where the
// build has SSE2; the block reads stay inside the pages of the text, as
// ByteScan.h says.
#include "markup/core/ByteScan.h"

#include <cstdint>

namespace zarvo {

namespace {

// Counts "<" and "</" from text[i] up to the first NUL; `before` is the
// byte in front of text[i], or NUL when there is none.
TextMeasure MeasureBytes(const char* text, int64_t i, char before,
                         int64_t opens, int64_t pairs) {
  for (; text[i] != '\0'; before = text[i], ++i) {
    if (text[i] == '<') ++opens;
    if (text[i] == '/' && before == '<') ++pairs;
  }
  return TextMeasure{i, opens - pairs};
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

#if defined(ZARVO_SCAN_UNDER_ASAN)
__attribute__((no_sanitize_address))
#endif
TextMeasure MeasureText(const char* text) {
  // Up to the first aligned block one byte at a time.
  int64_t i = 0;
  int64_t opens = 0, pairs = 0;
  for (; (reinterpret_cast<uintptr_t>(text + i) & 15) != 0; ++i) {
    if (text[i] == '\0') return TextMeasure{i, opens - pairs};
    if (text[i] == '<') ++opens;
    if (text[i] == '/' && i > 0 && text[i - 1] == '<') ++pairs;
  }
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i zero = _mm_setzero_si128();
  // Lane 15 of previousOpens: the byte in front of the block is "<".
  __m128i previousOpens = (i > 0 && text[i - 1] == '<') ? _mm_set1_epi8(-1) : zero;
  for (;;) {
    // Byte counters overflow after 255 blocks: add them up before that.
    __m128i openLanes = zero, pairLanes = zero;
    for (int n = 0; n < 255; ++n, i += 16) {
      const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(text + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)) != 0) {
        return MeasureBytes(text, i, i > 0 ? text[i - 1] : '\0',
                            opens + SumLanes(openLanes), pairs + SumLanes(pairLanes));
      }
      const __m128i o = _mm_cmpeq_epi8(v, lt);
      const __m128i after = _mm_or_si128(_mm_slli_si128(o, 1), _mm_srli_si128(previousOpens, 15));
      openLanes = _mm_sub_epi8(openLanes, o);  // a match is -1
      pairLanes = _mm_sub_epi8(pairLanes, _mm_and_si128(after, _mm_cmpeq_epi8(v, slash)));
      previousOpens = o;
    }
    opens += SumLanes(openLanes);
    pairs += SumLanes(pairLanes);
  }
}

#else

TextMeasure MeasureText(const char* text) {
  return MeasureBytes(text, 0, '\0', 0, 0);
}

#endif

}  // namespace zarvo
