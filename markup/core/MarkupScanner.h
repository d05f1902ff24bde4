// markup/core/MarkupScanner.h
// Reads markup in place, by offsets: ScanNode cuts text into nodes, NextWord
// reads one word inside a tag. Successive ScanNode calls from offset 0 tile
// the text with no gap and no overlap. A NUL character ends the text.
// Scanners are short-lived values and own nothing.
#ifndef ZARVO_MARKUP_CORE_MARKUPSCANNER_H
#define ZARVO_MARKUP_CORE_MARKUPSCANNER_H

#include <cstdint>
#include <string>

#include "zarvo/zarvo_xml.h"

namespace zarvo {

// MARK: Character classes
// The scanner's reading of single characters. Readers and editors ask
// these rather than spelling a class out again, so that what an edit writes
// reads back exactly as the scanner reads it.

// Bits of CharClass. Every stop set used by a skip loop contains NUL, so no
// loop can run past the end of the text.
enum : uint16_t {
  ClassNul = 1 << 0,
  ClassBlank = 1 << 1,      // " \t\n\r"
  ClassLt = 1 << 2,         // "<"
  ClassGt = 1 << 3,         // ">"
  ClassDQuote = 1 << 4,     // '"'
  ClassSQuote = 1 << 5,     // "'"
  ClassNameEnd = 1 << 6,    // " \t\n\r/>" and NUL
  ClassNameStart = 1 << 7,  // ASCII letter, "_", ":", any byte above 0x60
  ClassWordEnd = 1 << 8,    // " \t\n\r<>=\\/?!" and NUL
  ClassBeforeSlash = 1 << 9 // " \t\n\r'\"": may precede the "/" of "/>"
};

struct CharClassTable {
  uint16_t bits[256];
  constexpr CharClassTable() : bits() {
    bits[0] = ClassNul | ClassNameEnd | ClassWordEnd;
    const char blanks[] = " \t\n\r";
    for (int i = 0; i < 4; ++i) {
      bits[static_cast<unsigned char>(blanks[i])] |=
          ClassBlank | ClassNameEnd | ClassWordEnd | ClassBeforeSlash;
    }
    bits['<'] |= ClassLt | ClassWordEnd;
    bits['>'] |= ClassGt | ClassNameEnd | ClassWordEnd;
    bits['/'] |= ClassNameEnd | ClassWordEnd;
    bits['='] |= ClassWordEnd;
    bits['\\'] |= ClassWordEnd;
    bits['?'] |= ClassWordEnd;
    bits['!'] |= ClassWordEnd;
    bits['"'] |= ClassDQuote | ClassBeforeSlash;
    bits['\''] |= ClassSQuote | ClassBeforeSlash;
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

// " \t\n\r".
inline bool IsBlank(char c) {
  return HasClass(static_cast<unsigned char>(c), ClassBlank);
}
// A character that, right after "<", opens a start tag.
inline bool IsNameStart(char c) {
  return HasClass(static_cast<unsigned char>(c), ClassNameStart);
}
// A character that ends a tag name: a blank, "/", ">" or NUL.
inline bool IsNameEnd(char c) {
  return HasClass(static_cast<unsigned char>(c), ClassNameEnd);
}
// ASCII letters lowered, every other byte as it is: the letter case that
// IgnoreNameCase ignores.
inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Bit of MarkupScanner::Options set by the attribute reader when the item it
// read last stood in quotes.
const int32_t QuotedToken = 0x8000;
// MarkupNode::Flags: a start tag closed by "/>".
const uint32_t EmptyElementTag = 0x10000;

struct MarkupScanner {
  int32_t TokenStart;    // first character of the current token
  int32_t TokenEnd;      // its last character; TokenStart - 1 when empty
  int32_t NextOffset;    // where the next ScanNode or NextWord begins
  const char* Text;      // NUL-terminated text being scanned
  int32_t Options;       // DocumentOptions copy, plus QuotedToken
  int32_t AttributeScanStart;   // attribute reader only
  int32_t AttributeBlankCount;  // attribute reader only

  MarkupScanner(const char* text, int32_t offset, int32_t options)
      : TokenStart(0),
        TokenEnd(-1),
        NextOffset(offset),
        Text(text != nullptr ? text : ""),
        Options(options),
        AttributeScanStart(0),
        AttributeBlankCount(0) {}
};

struct MarkupNode {
  int32_t Kind = 0;
  int32_t Start = 0;
  int32_t Length = 0;
  uint32_t Flags = 0;  // EmptyElementTag
  std::string Text;    // NodeElement: the tag name
};

// Scans one node from NextOffset into node, advances NextOffset past it and
// answers its kind; NodeEnd (NextOffset unchanged) at the end of the text.
// An end tag's name becomes the scanner's token.
int32_t ScanNode(MarkupScanner& scanner, MarkupNode& node);

// Advances offset over " \t\n\r"; true when a character other than NUL
// stands there afterwards.
bool SkipBlanks(const char* text, int32_t& offset);

// The blanks at offset, when a tag or the end of the text follows them:
// answers the offset behind them then, else offset. They are the line break
// and indentation in front of the next tag, which belong to the markup
// before them.
int32_t BlanksToNextTag(const char* text, int32_t offset);

// Skips blanks, makes the next word the token and moves NextOffset behind
// it; false (empty token) when only blanks remained.
bool NextWord(MarkupScanner& scanner);

// The characters TokenStart..TokenEnd; empty when TokenEnd < TokenStart.
std::string TokenText(const MarkupScanner& scanner);

// Whether `name` names the n characters at `token`: name's first n
// characters equal them (ASCII case ignored when ignoreCase) and the next
// character of name is NUL or one of " =/[]".
inline bool NameMatches(const char* token, int32_t n, const char* name,
                        bool ignoreCase) {
  for (int32_t i = 0; i < n; ++i) {
    const char c = name[i];
    if (c == '\0') return false;  // the name is shorter than the token
    if (c != token[i] && !(ignoreCase && LowerAscii(c) == LowerAscii(token[i])))
      return false;
  }
  const char follower = name[n];
  return follower == '\0' || follower == ' ' || follower == '=' ||
         follower == '/' || follower == '[' || follower == ']';
}

// Whether the token names `name`, by NameMatches under the scanner's
// IgnoreNameCase.
bool MatchesName(const MarkupScanner& scanner, const char* name);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_MARKUPSCANNER_H
