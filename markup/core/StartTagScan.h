// markup/core/StartTagScan.h
// The scans that cut start and end tags, by blocks of 16 bytes where the
// build has SSE2: the name's end (NameEndFrom, the block form of
// ClosingNameEnd) and a start tag's end outside quotes (StartTagEnd).
// ScanNode's tag paths and the parser's direct path both use them, so
// that both read a tag by the same code.
#ifndef ZARVO_MARKUP_CORE_STARTTAGSCAN_H
#define ZARVO_MARKUP_CORE_STARTTAGSCAN_H

#include <cstdint>

#include "markup/core/ByteScan.h"
#include "markup/core/MarkupScanner.h"

namespace zarvo {

#if ZARVO_SCAN_SSE2

namespace bytescan {

// Bit i set when byte i of the block ends a tag name (IsNameEnd).
inline unsigned NameEndBits(__m128i block) {
  return StopBits(NameEndChars{}, block);
}

inline const char* BlockOf(const char* s) {
  return reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(s) &
                                       ~static_cast<uintptr_t>(15));
}

// An aligned block may reach past the text's NUL (never past its page):
// exempt from the address sanitizer as the block readers are.
ZARVO_BLOCK_READS __m128i LoadBlock(const char* block) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(block));
}

}  // namespace bytescan

// The first name end (IsNameEnd, NUL included) from p on.
inline int32_t NameEndFrom(const char* text, int32_t p) {
  return bytescan::FirstOfAligned(NameEndChars{}, text, p);
}

// The start tag whose "<" stands at lt, a name-start character behind it:
// sets nameEnd to the first name end behind the "<" and answers the offset
// of the first ">" outside quotes behind that. Where the text ends first,
// nameEnd or the answer is the offset of its NUL (nameEnd when it ends
// inside the name, else the answer).
//
// By aligned blocks of 16: every "'", '"', ">" and NUL of a block found at
// once, and a quoted stretch passed from its quote to the closing one
// within the block's bits, so that a tag of short attributes costs a few
// blocks and no loop per character.
ZARVO_BLOCK_READS int32_t StartTagEnd(const char* text, int32_t lt,
                                      int32_t& nameEnd) {
  using namespace bytescan;
  const char* s = text + lt + 1;
  const char* block = BlockOf(s);
  __m128i b = LoadBlock(block);
  unsigned bits = NameEndBits(b) & (~0u << (s - block));
  while (bits == 0) {
    block += 16;
    b = LoadBlock(block);
    bits = NameEndBits(b);
  }
  unsigned i = static_cast<unsigned>(FirstBit(bits));
  nameEnd = static_cast<int32_t>(block - text) + static_cast<int32_t>(i);
  if (block[i] == '\0') return nameEnd;
  // Per block: the bytes that end the tag (">", and NUL), and each kind of
  // quote with the NUL, which ends a quoted stretch as well.
  const __m128i zero = _mm_setzero_si128();
  unsigned ends, doubles, singles;
  auto scan = [&] {
    const __m128i nul = _mm_cmpeq_epi8(b, zero);
    ends = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(nul, _mm_cmpeq_epi8(b, _mm_set1_epi8('>')))));
    doubles = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(nul, _mm_cmpeq_epi8(b, _mm_set1_epi8('"')))));
    singles = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(nul, _mm_cmpeq_epi8(b, _mm_set1_epi8('\'')))));
  };
  scan();
  unsigned from = i;  // the first bit still to look at; 16: the next block
  for (;;) {
    const unsigned stops = (ends | doubles | singles) & (~0u << from);
    if (stops == 0) {
      block += 16;
      b = LoadBlock(block);
      scan();
      from = 0;
      continue;
    }
    i = static_cast<unsigned>(FirstBit(stops));
    if ((ends >> i) & 1)
      return static_cast<int32_t>(block - text) + static_cast<int32_t>(i);
    // A quote: only its closing quote (or the end of the text) acts.
    const bool isDouble = ((doubles >> i) & 1) != 0;
    unsigned close = (isDouble ? doubles : singles) & (~0u << (i + 1));
    while (close == 0) {
      block += 16;
      b = LoadBlock(block);
      scan();
      close = isDouble ? doubles : singles;
    }
    i = static_cast<unsigned>(FirstBit(close));
    // A byte both in `ends` and among the quotes is a NUL.
    if ((ends >> i) & 1)
      return static_cast<int32_t>(block - text) + static_cast<int32_t>(i);
    from = i + 1;
  }
}

#else

inline int32_t NameEndFrom(const char* text, int32_t p) {
  return FirstOfShort(NameEndChars{}, text, p);
}

inline int32_t StartTagEnd(const char* text, int32_t lt, int32_t& nameEnd) {
  int32_t p = NameEndFrom(text, lt + 1);
  nameEnd = p;
  if (text[p] == '\0') return p;
  for (;;) {
    p = FirstOf<'>', '"', '\''>(text, p);
    const char ch = text[p];
    if (ch == '>' || ch == '\0') return p;
    p = ch == '"' ? FirstOf<'"'>(text, p + 1) : FirstOf<'\''>(text, p + 1);
    if (text[p] == '\0') return p;
    ++p;
  }
}

#endif

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_STARTTAGSCAN_H
