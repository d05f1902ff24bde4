// markup/read/BlankRuns.h
// A run of blanks in a start tag's attribute list passed 16 bytes at a
// time where the build has SSE2: the run's end is the lowest bit of one
// compare, not the exit of a loop over its bytes, which mispredicts as the
// lengths of such runs vary from tag to tag.
#ifndef ZARVO_MARKUP_READ_BLANKRUNS_H
#define ZARVO_MARKUP_READ_BLANKRUNS_H

#include <cstdint>

#include "markup/core/ByteScan.h"
#include "markup/core/CharClasses.h"

namespace zarvo {
namespace blankruns {

#if ZARVO_SCAN_SSE2

// The first offset from p whose byte is not a blank (IsBlank; a NUL is
// not one, so the run ends at the text's end). By unaligned blocks of 16
// that lie within one page: a block may reach behind the text's NUL, never
// past its page, so it is exempt from the sanitizers as the block scans
// are; the bytes behind the NUL never change the answer. One byte at a
// time where a block would cross a page.
ZARVO_BLOCK_READS int32_t NonBlankFrom(const char* text, int32_t p) {
  for (;;) {
    const char* s = text + p;
    if ((reinterpret_cast<uintptr_t>(s) & 4095) > 4096 - 16) break;
    const unsigned rest =
        ~bytescan::CharBits(
            BlankChars{},
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s))) &
        0xFFFFu;
    if (rest != 0) return p + bytescan::FirstBit(rest);
    p += 16;
  }
  while (IsBlank(text[p])) ++p;
  return p;
}

#else

inline int32_t NonBlankFrom(const char* text, int32_t p) {
  while (IsBlank(text[p])) ++p;
  return p;
}

#endif

}  // namespace blankruns
}  // namespace zarvo

#endif  // ZARVO_MARKUP_READ_BLANKRUNS_H
