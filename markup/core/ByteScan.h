// markup/core/ByteScan.h
// FirstOf: where the next byte of a small set stands in NUL-terminated
// text; TextLength and EstimateStartTags: what a parse needs to know of a
// text before it starts. Runs of
// character data, names and attribute values are the bulk of every document, so
// this is the scanner's inner loop. Two paths give the same answer for every
// text: SSE2, 16 bytes per step, where the build targets it (every x86-64
// build, and 32-bit x86 built with SSE2), and one table lookup per byte
// otherwise (or with ZARVO_SCALAR_SCAN defined).
//
// The SSE2 path reads whole 16-byte blocks: an unaligned one only when it
// lies within one 4 KiB page, aligned ones otherwise, so it may read up to
// 15 bytes in front of the start and behind the terminating NUL, but never
// outside the pages that hold the text, and the bytes outside the text
// never change an answer. The address and thread sanitizers are told not
// to check these reads: the bytes beside the text may belong to another
// block, freed or in use by another thread, and are never used.
#ifndef ZARVO_MARKUP_CORE_BYTESCAN_H
#define ZARVO_MARKUP_CORE_BYTESCAN_H

#include <cstddef>
#include <cstdint>

#if !defined(ZARVO_SCALAR_SCAN) && (defined(__SSE2__) || defined(_M_X64) || \
                                    (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#define ZARVO_SCAN_SSE2 1
#include <emmintrin.h>
#else
#define ZARVO_SCAN_SSE2 0
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZARVO_SCAN_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZARVO_SCAN_UNDER_SANITIZER 1
#endif

#if defined(ZARVO_SCAN_UNDER_SANITIZER)
#define ZARVO_UNCHECKED_READS __attribute__((no_sanitize("address", "thread")))
#define ZARVO_BLOCK_READS inline ZARVO_UNCHECKED_READS __attribute__((noinline))
#elif defined(__GNUC__)
#define ZARVO_BLOCK_READS inline __attribute__((always_inline))
#else
#define ZARVO_BLOCK_READS inline
#endif

namespace zarvo {

// A set of characters as a type, so that one spelling of a set serves
// both the skip loops below (as their stop set) and a class table built
// from it (CharClasses.h). With<...> adds characters to a set.
template <char... Chars>
struct CharList {
  template <char... More>
  using With = CharList<Chars..., More...>;
};

namespace bytescan {

template <char... Stops>
struct StopTable {
  bool stops[256];
  constexpr StopTable() : stops() {
    stops[0] = true;
    const char list[] = {Stops...};
    for (char c : list) stops[static_cast<unsigned char>(c)] = true;
  }
};

template <char... Stops>
constexpr StopTable<Stops...> StopsOf{};

#if ZARVO_SCAN_SSE2

inline int FirstBit(unsigned bits) {
#if defined(_MSC_VER) && !defined(__clang__)
  unsigned long index;
  _BitScanForward(&index, bits);
  return static_cast<int>(index);
#else
  return __builtin_ctz(bits);
#endif
}

// Bit i set when byte i of the block is one of Chars (NUL only if listed).
template <char... Chars>
inline unsigned CharBits(__m128i block) {
  __m128i hits = _mm_setzero_si128();
  ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(Chars)))),
   ...);
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
template <char... Chars>
inline unsigned CharBits(CharList<Chars...>, __m128i block) {
  return CharBits<Chars...>(block);
}

// Bit i set when byte i of the block is NUL or one of Stops.
template <char... Stops>
inline unsigned StopBits(__m128i block) {
  return CharBits<'\0', Stops...>(block);
}

// FirstOf from p by blocks of 16.
template <char... Stops>
ZARVO_BLOCK_READS int32_t FirstOfByBlocks(const char* text, int32_t p) {
  const char* s = text + p;
  if ((reinterpret_cast<uintptr_t>(s) & 4095) <= 4096 - 16) {
    const unsigned bits = StopBits<Stops...>(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    if (bits != 0) return p + FirstBit(bits);
    s += 16;
  }
  // Aligned blocks from the one that holds s; bits of bytes in front of s
  // are shifted out.
  const char* block = reinterpret_cast<const char*>(
      reinterpret_cast<uintptr_t>(s) & ~static_cast<uintptr_t>(15));
  unsigned bits = StopBits<Stops...>(_mm_load_si128(
                      reinterpret_cast<const __m128i*>(block))) >>
                  (s - block);
  if (bits != 0) return static_cast<int32_t>(s - text) + FirstBit(bits);
  for (;;) {
    block += 16;
    bits = StopBits<Stops...>(
        _mm_load_si128(reinterpret_cast<const __m128i*>(block)));
    if (bits != 0) return static_cast<int32_t>(block - text) + FirstBit(bits);
  }
}

// FirstOf by aligned blocks from the one that holds p on, with no lead
// one byte at a time: for runs whose length varies from node to node,
// where a loop over bytes mispredicts its exit.
template <char... Stops>
ZARVO_BLOCK_READS int32_t FirstOfAligned(const char* text, int32_t p) {
  const char* s = text + p;
  const char* block = reinterpret_cast<const char*>(
      reinterpret_cast<uintptr_t>(s) & ~static_cast<uintptr_t>(15));
  unsigned bits = StopBits<Stops...>(_mm_load_si128(
                      reinterpret_cast<const __m128i*>(block))) >>
                  (s - block);
  if (bits != 0) return p + FirstBit(bits);
  for (;;) {
    block += 16;
    bits = StopBits<Stops...>(
        _mm_load_si128(reinterpret_cast<const __m128i*>(block)));
    if (bits != 0) return static_cast<int32_t>(block - text) + FirstBit(bits);
  }
}

#endif

}  // namespace bytescan

// The first offset from p (p included) whose byte is NUL or one of Stops,
// one byte at a time: for runs that are short as a rule (names), where
// a block step's latency costs more than the bytes it saves.
template <char... Stops>
inline int32_t FirstOfShort(const char* text, int32_t p) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  const bool* stops = bytescan::StopsOf<Stops...>.stops;
  for (;; p += 4) {
    if (stops[t[p]]) return p;
    if (stops[t[p + 1]]) return p + 1;
    if (stops[t[p + 2]]) return p + 2;
    if (stops[t[p + 3]]) return p + 3;
  }
}

// As FirstOfShort, for runs that may be long (character data, values,
// comment bodies): the first 16 bytes one at a time, then by blocks where
// the build has SSE2.
template <char... Stops>
inline int32_t FirstOf(const char* text, int32_t p) {
#if ZARVO_SCAN_SSE2
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  const bool* stops = bytescan::StopsOf<Stops...>.stops;
  for (int i = 0; i < 4; ++i, p += 4) {
    if (stops[t[p]]) return p;
    if (stops[t[p + 1]]) return p + 1;
    if (stops[t[p + 2]]) return p + 2;
    if (stops[t[p + 3]]) return p + 3;
  }
  return bytescan::FirstOfByBlocks<Stops...>(text, p);
#else
  return FirstOfShort<Stops...>(text, p);
#endif
}

// The same scans with the stop set given as a CharList.
template <char... Stops>
inline int32_t FirstOfShort(CharList<Stops...>, const char* text, int32_t p) {
  return FirstOfShort<Stops...>(text, p);
}
template <char... Stops>
inline int32_t FirstOf(CharList<Stops...>, const char* text, int32_t p) {
  return FirstOf<Stops...>(text, p);
}
#if ZARVO_SCAN_SSE2
namespace bytescan {
template <char... Stops>
inline unsigned StopBits(CharList<Stops...>, __m128i block) {
  return StopBits<Stops...>(block);
}
template <char... Stops>
ZARVO_BLOCK_READS int32_t FirstOfAligned(CharList<Stops...>, const char* text,
                                         int32_t p) {
  return FirstOfAligned<Stops...>(text, p);
}
}  // namespace bytescan
#endif

// The bytes in front of text's first NUL, by aligned blocks where the
// build has SSE2 (the C library's strlen is a loop over bytes in some).
size_t TextLength(const char* text);

// The "<" not followed by "/" among the n bytes at p; reads p[n] too.
int64_t CountStartTagOpenings(const char* p, int64_t n);

// About how many start tags the length bytes of text hold (no bound): the
// openings counted in evenly spread windows, scaled to the whole and a
// sixteenth more, or counted exactly where the windows would cover most of
// the text. Sizes the index before a parse at a small fraction of the cost
// of counting.
int64_t EstimateStartTags(const char* text, int64_t length);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_BYTESCAN_H
