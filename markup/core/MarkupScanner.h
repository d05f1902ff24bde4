// markup/core/MarkupScanner.h
// Reads markup in place, by offsets: ScanNode cuts text into nodes, NextWord
// reads one word inside a tag. Successive ScanNode calls from offset 0 tile
// the text with no gap and no overlap. A NUL character ends the text.
// Scanners are short-lived values and own nothing.
#ifndef ZARVO_MARKUP_CORE_MARKUPSCANNER_H
#define ZARVO_MARKUP_CORE_MARKUPSCANNER_H

#include <cstdint>
#include <string>

#include "markup/base/Fnv1a.h"
#include "markup/core/ByteScan.h"
#include "zarvo/zarvo_xml.h"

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
  ClassBlank = 1 << 1,        // BlankChars
  ClassLt = 1 << 2,           // "<"
  ClassGt = 1 << 3,           // ">"
  ClassDQuote = 1 << 4,       // '"'
  ClassSQuote = 1 << 5,       // "'"
  ClassNameEnd = 1 << 6,      // NameEndChars and NUL
  ClassNameStart = 1 << 7,    // ASCII letter, "_", ":", any byte above 0x60
  ClassWordEnd = 1 << 8,      // WordEndChars and NUL
  ClassBeforeSlash = 1 << 9,  // BeforeSlashChars
  ClassNameFollower = 1 << 10 // NameFollowerChars and NUL
};

// Sets mask on the bits of every character of the set.
template <char... Chars>
constexpr void MarkClass(uint16_t (&bits)[256], CharList<Chars...>, uint16_t mask) {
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

// The empty-element-tag rule: whether the start tag whose name ends at
// nameEnd and whose ">" stands at gt is closed by "/>". The "/" must stand
// right before the ">", behind the name, and either right behind the name
// or behind a BeforeSlashChars character (so "<a b=1/>" is not empty).
inline bool IsEmptyElementTag(const char* text, int32_t nameEnd, int32_t gt) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  return gt - 1 >= nameEnd && t[gt - 1] == '/' &&
         (gt - 2 < nameEnd || HasClass(t[gt - 2], ClassBeforeSlash));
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
  int32_t Options;       // the document's options, plus QuotedToken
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

// The characters Start..Start+Length-1 of the scanned text.
struct NodeName {
  int32_t Start;
  int32_t Length;
};

// As ScanNode, except that node.Text is left alone: whenever ScanNode would
// assign a start tag's name to node.Text, this sets `name` to where that
// name stands; otherwise `name` is unchanged. For the parser and the
// editor's checks, which need no copy of the name.
int32_t ScanNodeInPlace(MarkupScanner& scanner, MarkupNode& node, NodeName& name);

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

// MARK: Names

// A start tag's name has two readings, and each is read here alone. Its
// closing name runs from behind "<" to the first name end: the parser
// files the open element under it, an end tag must repeat it (or its part
// in front of a follower, see NameMatches) to close the element, and the
// editor writes it into the end tags it adds. Its read name is the part of
// the closing name in front of the first word end (NextWord's word): what
// the readers answer for the element and what a name argument of the
// element steps is compared with. For "<a=b>" the closing name is "a=b"
// and the read name "a"; "</a=b>" and "</a>" both close it. For "<a?b>"
// the read name is "a", and only "</a?b>" closes it. Both answer the
// offset behind the name, for the start tag whose "<" stands at lt.
inline int32_t ClosingNameEnd(const char* text, int32_t lt) {
  return FirstOfShort(NameEndChars{}, text, lt + 1);
}
inline int32_t ReadNameEnd(const char* text, int32_t lt) {
  return FirstOfShort(WordEndChars{}, text, lt + 1);
}

// The one name comparison of the engine (end tags against open elements,
// name arguments against tag and attribute names): whether `name` names the
// n characters at `token`. It does when name's first n characters equal
// them (ASCII case ignored when ignoreCase) and name ends behind them or
// goes on with a NameFollowerChars character. `name` ends at its NUL, or
// after nameLength characters when nameLength is 0 or more (a name that
// stands in a text). The token holds no NUL, so a name shorter than the
// token fails at its NUL.
inline bool NameMatches(const char* token, int32_t n, const char* name,
                        bool ignoreCase, int32_t nameLength = -1) {
  if (nameLength >= 0 && n > nameLength) return false;
  for (int32_t i = 0; i < n; ++i) {
    const char c = name[i];
    if (c != token[i] && !(ignoreCase && LowerAscii(c) == LowerAscii(token[i])))
      return false;
  }
  return n == nameLength ||
         HasClass(static_cast<unsigned char>(name[n]), ClassNameFollower);
}

// The name hash (Fnv1a) with ASCII letters lowered under ignoreCase, so
// that names NameMatches takes as equal hash alike.
inline uint32_t NameHashStep(uint32_t hash, char c, bool ignoreCase) {
  return Fnv1aStep(hash, ignoreCase ? LowerAscii(c) : c);
}
inline uint32_t NameHash(const char* name, size_t length, bool ignoreCase) {
  uint32_t hash = Fnv1aSeed;
  for (size_t i = 0; i < length; ++i) hash = NameHashStep(hash, name[i], ignoreCase);
  return hash;
}

// Whether the token names `name`, by NameMatches under the scanner's
// IgnoreNameCase.
bool MatchesName(const MarkupScanner& scanner, const char* name);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_MARKUPSCANNER_H
