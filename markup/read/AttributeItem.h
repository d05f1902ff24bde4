// markup/read/AttributeItem.h
// One item of an attribute list as the one grammar of attribute lists
// reads it (MarkupDocument::FindAttribute), for the grammar itself and for
// the one-pass reading of a whole list (DocumentReader), which read the
// items alike.
#ifndef ZARVO_MARKUP_READ_ATTRIBUTEITEM_H
#define ZARVO_MARKUP_READ_ATTRIBUTEITEM_H

#include <cstdint>

#include "markup/base/Inlining.h"
#include "markup/core/ByteScan.h"
#include "markup/core/CharClasses.h"
#include "markup/core/MarkupScanner.h"

namespace zarvo {
namespace attributeitem {

struct Item {
  int32_t Start;       // NextOffset before the blanks
  int32_t BlankCount;  // blanks skipped before the item
  int32_t Ended;       // 1: the text ended, there was no item (an int: a
                       // bool packed into the returned pair stalls)
};

inline bool IsTagEnd(const char* text, int32_t p) {
  return text[p] == '>' ||
         ((text[p] == '/' || text[p] == '?') && text[p + 1] == '>');
}

// Reads one item of an attribute list into the scanner's token; see
// FindAttribute. When a value is expected and the tag ends before one, the
// value is the empty token just behind the "=", and the tag's end is left
// for the next item.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline Item
ReadItem(MarkupScanner& scanner, bool valueExpected) {
  const char* text = scanner.Text;
  Item item{scanner.NextOffset, 0, 0};
  int32_t p = scanner.NextOffset;
  while (IsBlank(text[p])) ++p;
  if (text[p] == '\0') {
    item.Ended = 1;
    return item;
  }
  item.BlankCount = p - item.Start;
  char c = text[p];
  if (c == '\'' || c == '"') {
    scanner.Options |= QuotedToken;
    const int32_t q =
        c == '"' ? FirstOf<'"'>(text, p + 1) : FirstOf<'\''>(text, p + 1);
    scanner.TokenStart = p + 1;
    scanner.TokenEnd = q - 1;
    scanner.NextOffset = text[q] == c ? q + 1 : q;
    return item;
  }
  scanner.Options &= ~QuotedToken;
  if (valueExpected && IsTagEnd(text, p)) {
    scanner.TokenStart = item.Start;
    scanner.TokenEnd = item.Start - 1;
    scanner.NextOffset = item.Start;
    return item;
  }
  int32_t q = valueExpected ? FirstOfShort(ValueEndChars{}, text, p)
                            : FirstOfShort(AttributeItemEndChars{}, text, p);
  if (q == p) ++q;  // the delimiter itself is the item
  scanner.TokenStart = p;
  scanner.TokenEnd = q - 1;
  scanner.NextOffset = q;
  return item;
}

}  // namespace attributeitem
}  // namespace zarvo

#endif  // ZARVO_MARKUP_READ_ATTRIBUTEITEM_H
