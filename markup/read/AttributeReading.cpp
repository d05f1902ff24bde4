// markup/read/AttributeReading.cpp
// The attributes of the tag the cursor names (a start tag, or the current
// processing instruction), by name and by index, taken from the one-pass
// reading of the tag (AttributesAt) or, without memory for it, from
// FindAttribute itself.
#include <vector>

#include "markup/core/MarkupDocument.h"
#include "markup/read/ReadSpans.h"

namespace zarvo {

bool MarkupDocument::AttributeTag(Target t, TextSpan& tag, bool& isPi) const {
  const ElementIndex e = Cursor.ElementOf(t);
  if (e != 0 && Cursor.NodeKind == NodeElement) {
    tag = StartTagOf(e);
    isPi = false;
    return true;
  }
  if (Cursor.ActsOnNode(t) && Cursor.NodeKind == NodeProcessingInstruction) {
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
  if (!all[found].MayHoldReference) return SpanView(scanner.Text, all[found].Value);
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

}  // namespace zarvo
