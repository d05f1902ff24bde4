// markup/core/EntityEscaping.cpp
// The five predefined entities in both directions, and numeric character
// references decoded to UTF-8. Pure functions over bytes: bytes from 0x80 up
// pass through untouched and are never letters of a reference.
#include "markup/core/EntityEscaping.h"

#include <cstdlib>
#include <cstring>

#include "zarvo/zarvo_xml.h"

namespace zarvo {

namespace {

struct EntityName {
  char Character;
  const char* Reference;  // as written, "&" through ";"
  int32_t NameLength;     // what follows the "&", ";" included
};

// One table for both directions; UnescapeText tries the names in this order.
const EntityName Entities[] = {
    {'<', "&lt;", 3},    {'&', "&amp;", 4},  {'>', "&gt;", 3},
    {'\'', "&apos;", 5}, {'"', "&quot;", 5},
};
const int PlainEntityCount = 3;  // <, & and >; the quotes only on request
const int EntityCount = 5;

// Between the "#" (or "x") and the ";" of a numeric reference.
const int32_t MaxNumericDigits = 7;
const long MaxCodePoint = 0x10FFFF;

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the reference at text[0] == '&' through its ";", or 0 when no
// well-formed entity or character reference begins there.
size_t ReferenceLength(const char* text) {
  char first = text[1];
  if (!IsAsciiLetter(first) && first != '#' && first != '_' && first != ':')
    return 0;
  size_t i = 2;
  for (;; ++i) {
    char c = text[i];
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == ':' ||
        c == '-' || c == '.')
      continue;
    break;
  }
  return text[i] == ';' ? i + 1 : 0;
}

void AppendUtf8(std::string& out, long v) {
  if (v < 0x80) {
    out += static_cast<char>(v);
  } else if (v < 0x800) {
    out += static_cast<char>(0xC0 + (v >> 6));
    out += static_cast<char>(0x80 + (v & 0x3F));
  } else if (v < 0x10000) {
    out += static_cast<char>(0xE0 + (v >> 12));
    out += static_cast<char>(0x80 + ((v >> 6) & 0x3F));
    out += static_cast<char>(0x80 + (v & 0x3F));
  } else {
    out += static_cast<char>(0xF0 + (v >> 18));
    out += static_cast<char>(0x80 + ((v >> 12) & 0x3F));
    out += static_cast<char>(0x80 + ((v >> 6) & 0x3F));
    out += static_cast<char>(0x80 + (v & 0x3F));
  }
}

// The numeric reference at text[i] == '&', text[i + 1] == '#': appends its
// character and answers the offset behind its ";", or answers 0 when the
// reference does not count (no ";" within reach before n, a value that has
// no UTF-8 form, or no digits at all).
int32_t DecodeNumeric(const char* text, int32_t i, int32_t n,
                      std::string& out) {
  int32_t p = i + 2;
  int base = 10;
  if (p < n && text[p] == 'x') {
    ++p;
    base = 16;
  }
  int32_t semicolon = -1;
  for (int32_t q = p; q <= p + MaxNumericDigits && q < n; ++q) {
    if (text[q] == '\0') break;
    if (text[q] == ';') {
      semicolon = q;
      break;
    }
  }
  if (semicolon < 0) return 0;
  // Read exactly as strtol reads: blanks, a sign, "0x" in base 16; whatever
  // follows the digits up to the ";" is dropped.
  char digits[MaxNumericDigits + 1];
  memcpy(digits, text + p, semicolon - p);
  digits[semicolon - p] = '\0';
  long v = strtol(digits, nullptr, base);
  if (v < 1 || v > MaxCodePoint) return 0;
  AppendUtf8(out, v);
  return semicolon + 1;
}

}  // namespace

namespace {

// The characters written as references: <, & and >, and with EscapeQuotes
// also the quotes. One flag per byte: bit 0 always, bit 1 with quotes.
struct EscapeClassTable {
  unsigned char bits[256];
  constexpr EscapeClassTable() : bits() {
    bits['<'] = bits['&'] = bits['>'] = 3;
    bits['\''] = bits['"'] = 2;
  }
};
constexpr EscapeClassTable EscapeClass;

// Calls plain(from, length) for each run of characters written as they
// are and entity(reference) for each one written as a reference, in
// order, up to text's NUL.
template <typename Plain, typename Entity>
void ForEachEscaped(const char* text, uint32_t flags, Plain plain,
                    Entity entity) {
  const unsigned char mask = (flags & EscapeQuotes) != 0 ? 3 : 1;
  const bool keepReferences = (flags & KeepReferences) != 0;
  const char* run = text;
  const char* p = text;
  for (;; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == 0) break;
    if ((EscapeClass.bits[c] & mask) == 0) continue;
    if (c == '&' && keepReferences) {
      const size_t length = ReferenceLength(p);
      if (length > 0) {
        p += length - 1;
        continue;
      }
    }
    if (p > run) plain(run, static_cast<size_t>(p - run));
    int k = 0;
    while (Entities[k].Character != static_cast<char>(c)) ++k;
    entity(Entities[k]);
    run = p + 1;
  }
  if (p > run) plain(run, static_cast<size_t>(p - run));
}

}  // namespace

size_t EscapedLength(const char* text, uint32_t flags) {
  size_t n = 0;
  if (text == nullptr) return n;
  ForEachEscaped(
      text, flags, [&](const char*, size_t length) { n += length; },
      [&](const EntityName& e) { n += 1 + static_cast<size_t>(e.NameLength); });
  return n;
}

char* WriteEscaped(const char* text, uint32_t flags, char* out) {
  if (text == nullptr) return out;
  ForEachEscaped(
      text, flags,
      [&](const char* from, size_t length) {
        memcpy(out, from, length);
        out += length;
      },
      [&](const EntityName& e) {
        const size_t length = 1 + static_cast<size_t>(e.NameLength);
        memcpy(out, e.Reference, length);
        out += length;
      });
  return out;
}

std::string EscapeText(const char* text, uint32_t flags) {
  std::string out;
  if (text == nullptr) return out;
  out.resize(EscapedLength(text, flags));
  WriteEscaped(text, flags, &out[0]);
  return out;
}

std::string UnescapeText(const char* text, int32_t length) {
  std::string out;
  if (text == nullptr) return out;
  int32_t n = length;
  if (n < 0) n = static_cast<int32_t>(strlen(text));
  out.reserve(n);
  int32_t i = 0;
  while (i < n) {
    // Copy the run up to the next "&" in one step.
    const void* amp = memchr(text + i, '&', n - i);
    int32_t stop =
        amp != nullptr
            ? static_cast<int32_t>(static_cast<const char*>(amp) - text)
            : n;
    out.append(text + i, stop - i);
    i = stop;
    if (i >= n) break;

    int32_t behind = 0;
    if (i + 1 < n && text[i + 1] == '#') {
      behind = DecodeNumeric(text, i, n, out);
    } else {
      for (int k = 0; k < EntityCount; ++k) {
        const EntityName& e = Entities[k];
        if (i + e.NameLength < n &&
            memcmp(text + i + 1, e.Reference + 1, e.NameLength) == 0) {
          out += e.Character;
          behind = i + 1 + e.NameLength;
          break;
        }
      }
    }
    if (behind > 0) {
      i = behind;
    } else {
      out += '&';
      ++i;
    }
  }
  return out;
}

}  // namespace zarvo
