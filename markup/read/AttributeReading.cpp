// markup/read/AttributeReading.cpp
// The attributes of the tag the cursor names (a start tag, or the current
// processing instruction), by name and by index. The one grammar of an
// attribute list (FindAttribute, over ReadItem), and the one-pass reading
// of a whole list that the readers take their answers from (AttributesAt),
// which reads the items exactly as FindAttribute does
// (tests/unit/read/AttributeLists_test.cpp compares the two). One file, so
// that the readers' call of AttributesAt stays inline.
#include <new>
#include <vector>

#include "markup/core/ByteScan.h"
#include "markup/core/MarkupDocument.h"
#include "markup/read/ReadSpans.h"

namespace zarvo {

bool MarkupDocument::AttributeTag(Target t, TextSpan& tag, bool& isPi) const {
  const ElementIndex e = Cursor.ElementOf(t);
  if (e != 0 && Cursor.NodeKind() == NodeElement) {
    tag = Elements.StartTagOf(e);
    isPi = false;
    return true;
  }
  if (Cursor.ActsOnNode(t) && Cursor.NodeKind() == NodeProcessingInstruction) {
    tag = Cursor.Node();
    isPi = true;
    return true;
  }
  return false;
}

namespace {

// Where the attributes of AttributeTag are read: behind the "<" of a start
// tag or the "<?" of a processing instruction; -1 when there is no tag.
int32_t AttributeListStart(const MarkupDocument& doc, Target t) {
  TextSpan tag;
  bool isPi;
  if (!doc.AttributeTag(t, tag, isPi)) return -1;
  return tag.Offset + (isPi ? 2 : 1);
}

}  // namespace

std::string_view MarkupDocument::AttributeView(Target t, const char* name,
                                               std::string& decoded) const {
  const int32_t start = AttributeListStart(*this, t);
  if (start < 0 || name == nullptr) return std::string_view();
  MarkupScanner scanner = ScannerAt(start);
  const AttributeSpans* spans = AttributesAt(start);
  if (spans == nullptr) {
    if (!FindAttribute(scanner, name, 0)) return std::string_view();
    return ValueView(scanner.Text, TokenSpan(scanner), decoded);
  }
  // The first attribute whose name matches, as FindAttribute finds it.
  const std::vector<AttributeSpans::Attribute>& all = spans->Attributes;
  // Names are never empty, so a first character that differs decides
  // without the call.
  const bool ignoreCase = (scanner.Options & IgnoreNameCase) != 0;
  const char first = ignoreCase ? LowerAscii(name[0]) : name[0];
  // MatchesName on the attribute's name, in place.
  auto matches = [&](int32_t i) {
    const char* token = scanner.Text + all[i].Name.Offset;
    if ((ignoreCase ? LowerAscii(token[0]) : token[0]) != first) return false;
    return NameMatches(token, all[i].Name.Length, name, ignoreCase);
  };
  int32_t found = -1;
  if (spans->Heads.empty()) {
    for (int32_t i = 0; i < static_cast<int32_t>(all.size()) && found < 0; ++i)
      if (matches(i)) found = i;
  } else {
    // A token matches when it equals the name up to its end or up to a
    // follower (NameMatches): look each such prefix up.
    const size_t mask = spans->Heads.size() - 1;
    for (size_t k = 0;; ++k) {
      const char c = name[k];
      if (HasClass(static_cast<unsigned char>(c), ClassNameFollower)) {
        const uint32_t hash = NameHash(name, k, spans->HashIgnoresCase);
        for (int32_t i = spans->Heads[hash & mask]; i >= 0; i = spans->Next[i])
          if ((found < 0 || i < found) && matches(i)) found = i;
      }
      if (c == '\0') break;
    }
  }
  if (found < 0) return std::string_view();
  if (!all[found].MayHoldReference)
    return SpanView(scanner.Text, all[found].Value);
  return ValueView(scanner.Text, all[found].Value, decoded);
}

std::string_view MarkupDocument::AttributeNameView(int32_t index) const {
  const int32_t start = AttributeListStart(*this, Target::Main);
  if (start < 0) return std::string_view();
  MarkupScanner scanner = ScannerAt(start);
  const AttributeSpans* spans = AttributesAt(start);
  if (spans == nullptr) {
    if (!FindAttribute(scanner, nullptr, index)) return std::string_view();
    return SpanView(scanner.Text, TokenSpan(scanner));
  }
  if (index < 0 || index >= static_cast<int32_t>(spans->Attributes.size()))
    return std::string_view();
  return SpanView(scanner.Text, spans->Attributes[index].Name);
}

// MARK: Attribute list

namespace {

struct Item {
  int32_t Start;       // NextOffset before the blanks
  int32_t BlankCount;  // blanks skipped before the item
  int32_t Ended;       // 1: the text ended, there was no item (an int: a
                       // bool packed into the returned pair stalls)
};

bool IsTagEnd(const char* text, int32_t p) {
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

}  // namespace

// Results on true with a name: the token is the value without its quotes
// (the empty token behind the "=" for "a=" before the tag's end; the name
// itself for an attribute written without a value), QuotedToken tells
// whether the value stood in quotes, NextOffset is behind the value and its
// closing quote, AttributeScanStart and AttributeBlankCount locate the
// blanks before the name. On true without a name: the token is the name of
// the index-th attribute. On false: NextOffset is behind the last item of
// the list, before any blanks that precede the tag's end.
bool MarkupDocument::FindAttribute(MarkupScanner& scanner, const char* name,
                                   int32_t index) {
  int32_t counter = -1;  // the first word is the tag name or the target
  bool found = false;
  int32_t foundStart = 0, foundEnd = -1;
  bool valueExpected = false;

  // The found attribute has no value: its name becomes the token.
  auto answerFoundName = [&] {
    scanner.TokenStart = foundStart;
    scanner.TokenEnd = foundEnd;
    scanner.NextOffset = foundEnd + 1;
    scanner.Options &= ~QuotedToken;
    return true;
  };

  for (;;) {
    Item item = ReadItem(scanner, valueExpected);
    if (item.Ended) break;
    bool quoted = (scanner.Options & QuotedToken) != 0;
    if (valueExpected || quoted) {
      if (found) {
        if (valueExpected) return true;
        return answerFoundName();  // a quoted text without "="
      }
      valueExpected = false;
      continue;
    }
    char first = scanner.Text[scanner.TokenStart];
    if (first == '=') {
      valueExpected = true;
      continue;
    }
    if (first == '>' || first == '/' || first == '?') {
      scanner.NextOffset = item.Start;
      break;
    }
    if (found) return answerFoundName();
    if (counter >= 0) {
      if (name != nullptr) {
        if (MatchesName(scanner, name)) {
          found = true;
          foundStart = scanner.TokenStart;
          foundEnd = scanner.TokenEnd;
          scanner.AttributeScanStart = item.Start;
          scanner.AttributeBlankCount = item.BlankCount;
        }
      } else if (counter == index) {
        return true;
      }
    }
    ++counter;
  }
  if (found) return answerFoundName();
  return false;
}

// MARK: Attribute spans

namespace {

// Tags with more attributes than this look names up by hash.
const size_t HashedAttributes = 16;

// The quoted value that opens at text[p] (a quote): its span without the
// quotes, whether it holds a "&", and where the item after it begins, as
// ReadItem reads it.
template <char Quote>
inline TextSpan QuotedValue(const char* text, int32_t p, bool& reference,
                            int32_t& next) {
  int32_t q = FirstOf<Quote, '&'>(text, p + 1);
  reference = text[q] == '&';
  if (reference) q = FirstOf<Quote>(text, q + 1);
  next = text[q] == Quote ? q + 1 : q;
  return TextSpan{p + 1, q - p - 1};
}

}  // namespace

// The items of the list read exactly as FindAttribute reads them (the
// items read do not depend on the name or index sought): every name it
// counts, and for each the answer it gives when that name is the one
// found: the value item right behind a "=" right behind the name, else the
// name itself.
const AttributeSpans* MarkupDocument::AttributesAt(int32_t listStart) const {
  AttributeSpans& spans = LastAttributes;
  if (spans.ListStart != listStart || spans.TextChanges != Text.Changes()) {
    if (!ReadAttributeSpans(listStart)) return nullptr;
  }
  const bool ignoreCase = (Options() & IgnoreNameCase) != 0;
  if (spans.Attributes.size() > HashedAttributes &&
      (spans.Heads.empty() || spans.HashIgnoresCase != ignoreCase))
    HashAttributeNames(listStart);
  return &spans;
}

bool MarkupDocument::ReadAttributeSpans(int32_t listStart) const {
  AttributeSpans& spans = LastAttributes;
  spans.ListStart = -1;
  spans.Attributes.clear();
  spans.Heads.clear();
  spans.Next.clear();
  try {
    MarkupScanner scanner = ScannerAt(listStart);
    const char* text = scanner.Text;
    int32_t counter = -1;  // the first name is the tag's or the target's
    bool valueExpected = false;
    int32_t open = -1;  // the attribute whose value may come next
    bool afterEquals = false;
    for (;;) {
      if (ReadItem(scanner, valueExpected).Ended) break;
      if (valueExpected || (scanner.Options & QuotedToken) != 0) {
        if (valueExpected && afterEquals) {
          spans.Attributes[open].Value = TokenSpan(scanner);
          spans.Attributes[open].MayHoldReference = true;
        }
        valueExpected = false;
        open = -1;
        afterEquals = false;
        continue;
      }
      const char first = text[scanner.TokenStart];
      if (first == '=') {
        valueExpected = true;
        afterEquals = open >= 0;
        continue;
      }
      if (first == '>' || first == '/' || first == '?') break;
      open = -1;
      if (counter >= 0) {
        // Field by field from registers: an Attribute built on the stack
        // and copied in, or a field copied from the one just written,
        // stalls (a wide load of narrower stores).
        const TextSpan name = TokenSpan(scanner);
        AttributeSpans::Attribute& a = spans.Attributes.emplace_back();
        a.Name = name;
        a.Value = name;
        a.MayHoldReference = true;
        // The usual shape, name="value": the "=" item and the quoted value
        // item read at once, with the same spans the items give one by one.
        const int32_t q = scanner.NextOffset;
        if (text[q] == '=' && (text[q + 1] == '"' || text[q + 1] == '\'')) {
          a.Value = text[q + 1] == '"'
                        ? QuotedValue<'"'>(text, q + 1, a.MayHoldReference,
                                           scanner.NextOffset)
                        : QuotedValue<'\''>(text, q + 1, a.MayHoldReference,
                                            scanner.NextOffset);
          ++counter;
          continue;
        }
        open = static_cast<int32_t>(spans.Attributes.size()) - 1;
      }
      ++counter;
    }
  } catch (const std::bad_alloc&) {
    spans.Attributes.clear();
    return false;
  }
  spans.ListStart = listStart;
  spans.TextChanges = Text.Changes();
  return true;
}

void MarkupDocument::HashAttributeNames(int32_t listStart) const {
  AttributeSpans& spans = LastAttributes;
  const bool ignoreCase = (Options() & IgnoreNameCase) != 0;
  try {
    size_t size = 64;
    while (size < 2 * spans.Attributes.size()) size *= 2;
    spans.Heads.assign(size, -1);
    spans.Next.assign(spans.Attributes.size(), -1);
  } catch (const std::bad_alloc&) {
    spans.Heads.clear();
    spans.Next.clear();
    return;  // looked up one by one
  }
  const char* text = ScannerAt(listStart).Text;
  for (size_t i = 0; i < spans.Attributes.size(); ++i) {
    const TextSpan n = spans.Attributes[i].Name;
    const uint32_t hash =
        NameHash(text + n.Offset, static_cast<size_t>(n.Length), ignoreCase);
    int32_t& head = spans.Heads[hash & (spans.Heads.size() - 1)];
    spans.Next[i] = head;
    head = static_cast<int32_t>(i);
  }
  spans.HashIgnoresCase = ignoreCase;
}

}  // namespace zarvo
