// markup/core/NameRules.h
// The rules of tags and names: the empty-element-tag rule, a start tag's
// two names, the one name comparison and the name hash.
#ifndef ZARVO_MARKUP_CORE_NAMERULES_H
#define ZARVO_MARKUP_CORE_NAMERULES_H

#include <cstddef>
#include <cstdint>

#include "markup/base/Fnv1a.h"
#include "markup/core/ByteScan.h"
#include "markup/core/CharClasses.h"

namespace zarvo {

// The empty-element-tag rule: whether the start tag whose name ends at
// nameEnd and whose ">" stands at gt is closed by "/>". The "/" must stand
// right before the ">", behind the name, and either right behind the name
// or behind a BeforeSlashChars character (so "<a b=1/>" is not empty).
inline bool IsEmptyElementTag(const char* text, int32_t nameEnd, int32_t gt) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  return gt - 1 >= nameEnd && t[gt - 1] == '/' &&
         (gt - 2 < nameEnd || HasClass(t[gt - 2], ClassBeforeSlash));
}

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
  for (size_t i = 0; i < length; ++i)
    hash = NameHashStep(hash, name[i], ignoreCase);
  return hash;
}

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_NAMERULES_H
