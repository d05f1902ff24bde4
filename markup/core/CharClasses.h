// markup/core/CharClasses.h
// The markup's reading of single characters: each set the rules name,
// spelled once, and the class table made from them.
#ifndef ZARVO_MARKUP_CORE_CHARCLASSES_H
#define ZARVO_MARKUP_CORE_CHARCLASSES_H

#include <cstdint>

#include "markup/core/ByteScan.h"

namespace zarvo {

// MARK: Character sets and classes
// The scanner's reading of single characters. Each set is spelled once,
// here; the class table and the skip loops' stop sets (FirstOf with a
// CharList) are both made from it. Readers and editors ask these rather
// than spelling a class out again, so that what an edit writes reads back
// exactly as the scanner reads it.

using BlankChars = CharList<' ', '\t', '\n', '\r'>;
// What ends a tag name (NUL too): the end of the name a start tag is
// filed under and an end tag repeats.
using NameEndChars = BlankChars::With<'/', '>'>;
// What ends a word of NextWord (NUL too); a word delimiter other than a
// blank is a word of its own.
using WordEndChars = BlankChars::With<'<', '>', '=', '\\', '/', '?', '!'>;
// What may follow the part of a name argument that a tag name matches
// (NameMatches); the end of the argument does too.
using NameFollowerChars = CharList<' ', '=', '/', '[', ']'>;
// What ends an unquoted attribute value, and an attribute list's name
// item (NUL too).
using ValueEndChars = BlankChars::With<'>'>;
using AttributeItemEndChars = BlankChars::With<'=', '>', '/', '?'>;
// What may stand right before the "/" of "/>" closing an empty-element tag
// when the "/" does not follow the name at once.
using BeforeSlashChars = BlankChars::With<'\'', '"'>;

// Bits of CharClass. Every stop set used by a skip loop contains NUL, so no
// loop can run past the end of the text.
enum : uint16_t {
  ClassNul = 1 << 0,
  ClassBlank = 1 << 1,         // BlankChars
  ClassLt = 1 << 2,            // "<"
  ClassGt = 1 << 3,            // ">"
  ClassDQuote = 1 << 4,        // '"'
  ClassSQuote = 1 << 5,        // "'"
  ClassNameEnd = 1 << 6,       // NameEndChars and NUL
  ClassNameStart = 1 << 7,     // ASCII letter, "_", ":", any byte above 0x60
  ClassWordEnd = 1 << 8,       // WordEndChars and NUL
  ClassBeforeSlash = 1 << 9,   // BeforeSlashChars
  ClassNameFollower = 1 << 10  // NameFollowerChars and NUL
};

// Sets mask on the bits of every character of the set.
template <char... Chars>
constexpr void MarkClass(uint16_t (&bits)[256], CharList<Chars...>,
                         uint16_t mask) {
  ((bits[static_cast<unsigned char>(Chars)] |= mask), ...);
}

struct CharClassTable {
  uint16_t bits[256];
  constexpr CharClassTable() : bits() {
    bits[0] = ClassNul | ClassNameEnd | ClassWordEnd | ClassNameFollower;
    MarkClass(bits, BlankChars{}, ClassBlank);
    MarkClass(bits, NameEndChars{}, ClassNameEnd);
    MarkClass(bits, WordEndChars{}, ClassWordEnd);
    MarkClass(bits, BeforeSlashChars{}, ClassBeforeSlash);
    MarkClass(bits, NameFollowerChars{}, ClassNameFollower);
    bits['<'] |= ClassLt;
    bits['>'] |= ClassGt;
    bits['"'] |= ClassDQuote;
    bits['\''] |= ClassSQuote;
    for (int c = 'A'; c <= 'Z'; ++c) bits[c] |= ClassNameStart;
    bits['_'] |= ClassNameStart;
    bits[':'] |= ClassNameStart;
    for (int c = 0x61; c <= 0xFF; ++c) bits[c] |= ClassNameStart;
  }
};

inline constexpr CharClassTable CharClass;

inline bool HasClass(unsigned char ch, uint16_t mask) {
  return (CharClass.bits[ch] & mask) != 0;
}

// BlankChars.
inline bool IsBlank(char c) {
  return HasClass(static_cast<unsigned char>(c), ClassBlank);
}
// A character that, right after "<", opens a start tag.
inline bool IsNameStart(char c) {
  return HasClass(static_cast<unsigned char>(c), ClassNameStart);
}
// A character that ends a tag name: NameEndChars or NUL.
inline bool IsNameEnd(char c) {
  return HasClass(static_cast<unsigned char>(c), ClassNameEnd);
}
// ASCII letters lowered, every other byte as it is: the letter case that
// IgnoreNameCase ignores.
inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_CHARCLASSES_H
