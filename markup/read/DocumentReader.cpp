// markup/read/DocumentReader.cpp
// The general paths of the attribute readers: any tag, any target, case
// ignored or not, and the one-pass reading of a list that every answer is
// taken from, which reads the items exactly as FindAttribute does
// (tests/unit/read/AttributeLists_test.cpp compares the two).
#include "markup/read/DocumentReader.h"

#include <new>
#include <vector>

#include "markup/core/ByteScan.h"
#include "markup/read/AttributeItem.h"
#include "markup/read/BlankRuns.h"
#include "markup/read/ReadSpans.h"

namespace zarvo {

using attributeitem::ReadItem;

namespace {

// Where the attributes of AttributeTag are read: behind the "<" of a start
// tag or the "<?" of a processing instruction; -1 when there is no tag.
int32_t AttributeListStart(DocumentView view, Target t) {
  TextSpan tag;
  bool isPi;
  if (!DocumentReader::AttributeTag(view, t, tag, isPi)) return -1;
  return tag.Offset + (isPi ? 2 : 1);
}

// The element whose start tag AttributeTag names for t; 0 for a
// processing instruction.
ElementIndex TagElement(DocumentView view, Target t) {
  return view.Cursor().NodeKind() == NodeElement ? view.Cursor().ElementOf(t) : 0;
}

}  // namespace

const AttributeSpans* DocumentReader::ReadMainSpans() const {
  const ElementIndex e = view_.Cursor().MainPosition();
  if (e == 0) return nullptr;
  // Behind the read name just read, where the name item ends there too:
  // the item ends at the first AttributeItemEndChars character, and each of
  // them ends a read name as well.
  int32_t nameEnd = -1;
  if (name_.Element == e && name_.TextChanges == view_.Text().Changes()) {
    const char* text = view_.ScannerAt(name_.End).Text;
    if (FirstOfShort(AttributeItemEndChars{}, text, name_.End) == name_.End)
      nameEnd = name_.End;
  }
  return AttributesAt(view_.Elements().StartOf(e) + 1, e, nameEnd);
}

std::string_view DocumentReader::Attribute(Target t, const char* name,
                                          std::string& decoded) const {
  const int32_t start = AttributeListStart(view_, t);
  if (start < 0 || name == nullptr) return std::string_view();
  MarkupScanner scanner = view_.ScannerAt(start);
  const AttributeSpans* spans = AttributesAt(start, TagElement(view_, t));
  if (spans == nullptr) {
    if (!MarkupDocument::FindAttribute(scanner, name, 0))
      return std::string_view();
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

std::string_view DocumentReader::AttributeName(int32_t index) const {
  const int32_t start = AttributeListStart(view_, Target::Main);
  if (start < 0) return std::string_view();
  MarkupScanner scanner = view_.ScannerAt(start);
  const AttributeSpans* spans = AttributesAt(start, TagElement(view_, Target::Main));
  if (spans == nullptr) {
    if (!MarkupDocument::FindAttribute(scanner, nullptr, index))
      return std::string_view();
    return SpanView(scanner.Text, TokenSpan(scanner));
  }
  if (index < 0 || index >= static_cast<int32_t>(spans->Attributes.size()))
    return std::string_view();
  return SpanView(scanner.Text, spans->Attributes[index].Name);
}

// MARK: Attribute spans

namespace {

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
const AttributeSpans* DocumentReader::AttributesAt(int32_t listStart,
                                                   ElementIndex e,
                                                   int32_t nameEnd) const {
  AttributeSpans& spans = spans_;
  if (spans.ListStart != listStart ||
      spans.TextChanges != view_.Text().Changes()) {
    if (!ReadAttributeSpans(listStart, e != 0, nameEnd)) return nullptr;
  }
  spans.Element = e;
  const bool ignoreCase = (view_.Options() & IgnoreNameCase) != 0;
  if (spans.Attributes.size() > HashedAttributes &&
      (spans.Heads.empty() || spans.HashIgnoresCase != ignoreCase))
    HashAttributeNames(listStart);
  return &spans;
}

bool DocumentReader::ReadAttributeSpans(int32_t listStart, bool startTag,
                                        int32_t nameEnd) const {
  AttributeSpans& spans = spans_;
  spans.ListStart = -1;
  spans.Element = 0;
  spans.Attributes.clear();
  spans.Heads.clear();
  spans.Next.clear();
  try {
    MarkupScanner scanner = view_.ScannerAt(listStart);
    const char* text = scanner.Text;
    int32_t counter = -1;  // the first name is the tag's or the target's
    bool valueExpected = false;
    int32_t open = -1;  // the attribute whose value may come next
    bool afterEquals = false;
    if (startTag) {
      // A start tag's first item is its name: a name-start character
      // stands behind the "<", so the item runs to the first item end.
      if (nameEnd < 0)
        nameEnd = FirstOfShort(AttributeItemEndChars{}, text, listStart);
      counter = 0;
      // The usual shape item by item, name="value" or name='value' behind
      // blanks, with the spans and state the general loop below gives for
      // the same items; anything else goes to that loop from where it
      // stands.
      int32_t p = nameEnd;
      bool ended = false;
      for (;;) {
        // A line break and a space open the long runs of a tag written
        // over several lines and indented by spaces: passed by blocks. The
        // others (one space, a line break and a few tabs) byte by byte,
        // which costs less for so few bytes.
        int32_t q = p;
        if (text[q] == '\n' && text[q + 1] == ' ') {
          q = blankruns::NonBlankFrom(text, q + 2);
        } else {
          while (IsBlank(text[q])) ++q;
        }
        const char c = text[q];
        if (c == '>' || c == '/' || c == '?' || c == '\0') {
          ended = true;  // the loop below would stop at this item
          break;
        }
        if (c == '=' || c == '"' || c == '\'') break;
        const int32_t end = FirstOfShort(AttributeItemEndChars{}, text, q);
        if (text[end] != '=' || (text[end + 1] != '"' && text[end + 1] != '\''))
          break;
        AttributeSpans::Attribute& a = spans.Attributes.emplace_back();
        a.Name = TextSpan{q, end - q};
        a.Value = text[end + 1] == '"'
                      ? QuotedValue<'"'>(text, end + 1, a.MayHoldReference, p)
                      : QuotedValue<'\''>(text, end + 1, a.MayHoldReference, p);
      }
      scanner.NextOffset = p;
      if (ended) goto read;
    }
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
  read:;
  } catch (const std::bad_alloc&) {
    spans.Attributes.clear();
    return false;
  }
  {
    const char* text = view_.ScannerAt(listStart).Text;
    uint64_t firsts = 0, unique = 0;
    const size_t n = spans.Attributes.size() < 64 ? spans.Attributes.size() : 64;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t bit =
          uint64_t{1} << (text[spans.Attributes[i].Name.Offset] & 63);
      if ((firsts & bit) == 0) unique |= uint64_t{1} << i;
      firsts |= bit;
    }
    spans.FirstOfItsInitial = unique;
  }
  spans.ListStart = listStart;
  spans.TextChanges = view_.Text().Changes();
  return true;
}

void DocumentReader::HashAttributeNames(int32_t listStart) const {
  AttributeSpans& spans = spans_;
  const bool ignoreCase = (view_.Options() & IgnoreNameCase) != 0;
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
  const char* text = view_.ScannerAt(listStart).Text;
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
