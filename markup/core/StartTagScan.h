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
// once. The first ">" or NUL behind the name is taken straight where the
// quotes in front of it show that it is the answer, so that the answer
// waits on no walk from quote to quote: the quotes are checked beside it.
// Otherwise each quoted stretch is passed from its quote to the closing
// one within the blocks' bits. Either way a tag of short attributes costs
// a few blocks and no loop per character.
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
  const __m128i zero = _mm_setzero_si128();
  {
    // First the first ">" or NUL behind the name, read straight from the
    // blocks: a NUL there is the answer whatever the quotes, and so is a
    // ">" with an even number of '"' and no "'" in front of it (values
    // quoted the usual way). The quotes are counted beside the answer, not
    // walked one by one in front of it.
    const char* at = block;
    __m128i c = b;
    unsigned live = ~0u << i;
    unsigned doubles = 0;  // the '"' masks, xor-ed
    unsigned singles = 0;  // the "'" masks, or-ed
    for (;;) {
      const unsigned ends =
          static_cast<unsigned>(_mm_movemask_epi8(
              _mm_or_si128(_mm_cmpeq_epi8(c, zero),
                           _mm_cmpeq_epi8(c, _mm_set1_epi8('>'))))) &
          live;
      const unsigned d = static_cast<unsigned>(_mm_movemask_epi8(
                             _mm_cmpeq_epi8(c, _mm_set1_epi8('"')))) &
                         live;
      const unsigned q = static_cast<unsigned>(_mm_movemask_epi8(
                             _mm_cmpeq_epi8(c, _mm_set1_epi8('\'')))) &
                         live;
      if (ends != 0) {
        const unsigned k = static_cast<unsigned>(FirstBit(ends));
        const int32_t end =
            static_cast<int32_t>(at - text) + static_cast<int32_t>(k);
        if (at[k] == '\0') return end;
        const unsigned front = (1u << k) - 1;
        unsigned odd = doubles ^ (d & front);
        odd ^= odd >> 8;
        odd ^= odd >> 4;
        odd ^= odd >> 2;
        odd ^= odd >> 1;
        if ((odd & 1) != 0) break;
        if ((singles | (q & front)) == 0) return end;
        // "'" in front of it as well: still the end when every "'" lies
        // inside a '"' stretch (as in test="a = 'b'"), for then the '"'
        // alone tell what is quoted. The blocks once more, each '"'
        // stretch as the running parity of the '"'.
        const char* p = block;
        unsigned inside = 0;  // all ones while a '"' stretch runs on
        unsigned from = ~0u << i;
        for (;;) {
          const __m128i x = LoadBlock(p);
          const unsigned mask = p == at ? from & front : from;
          unsigned in = static_cast<unsigned>(_mm_movemask_epi8(
                            _mm_cmpeq_epi8(x, _mm_set1_epi8('"')))) &
                        mask;
          in ^= in << 1;
          in ^= in << 2;
          in ^= in << 4;
          in ^= in << 8;
          in ^= inside;
          const unsigned apostrophes =
              static_cast<unsigned>(_mm_movemask_epi8(
                  _mm_cmpeq_epi8(x, _mm_set1_epi8('\'')))) &
              mask;
          if ((apostrophes & ~in) != 0) break;
          if (p == at) return end;
          inside = 0u - ((in >> 15) & 1u);
          p += 16;
          from = ~0u;
        }
        break;
      }
      doubles ^= d;
      singles |= q;
      at += 16;
      c = LoadBlock(at);
      live = ~0u;
    }
  }
  // Per block: the bytes that end the tag (">", and NUL), and each kind of
  // quote with the NUL, which ends a quoted stretch as well.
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
