// markup/core/EntityEscaping.h
// Entity escaping for text written into markup, and decoding of the five
// predefined entities and numeric character references for text read out.
// Pure functions: no document state.
#ifndef ZARVO_MARKUP_CORE_ENTITYESCAPING_H
#define ZARVO_MARKUP_CORE_ENTITYESCAPING_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace zarvo {

// text with <, & and > (with EscapeQuotes also ' and ") written as entity
// references; with KeepReferences an "&" that begins a well-formed reference
// is kept. Other flag bits are ignored.
std::string EscapeText(const char* text, uint32_t flags);
// The length of EscapeText(text, flags), and the same characters written
// to out, which has room for them (answers the end of what was written):
// for callers that write the escaped text straight into a buffer of their
// own.
size_t EscapedLength(const char* text, uint32_t flags);
char* WriteEscaped(const char* text, uint32_t flags, char* out);

// The first length characters of text (-1: up to its NUL) with predefined
// entity references and numeric character references decoded, numeric ones
// to UTF-8. Anything else passes through as written.
std::string UnescapeText(const char* text, int32_t length);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_ENTITYESCAPING_H
