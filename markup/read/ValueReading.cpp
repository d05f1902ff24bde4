// markup/read/ValueReading.cpp
// Readers of what the cursor names: node names, character data, inner
// markup, attributes and whole elements. Nothing here changes the document;
// every reader answers the empty text when there is nothing to read.
#include <algorithm>
#include <cstring>

#include "markup/core/MarkupDocument.h"
#include "markup/read/EntityEscaping.h"

namespace zarvo {

namespace {

// Lengths of the delimiters around the body of a non-element node.
const int32_t CommentOpen = 4;     // "<!--"
const int32_t CommentClose = 3;    // "-->"
const int32_t PiOpen = 2;          // "<?"
const int32_t PiClose = 2;         // "?>"
const int32_t CDataOpen = 9;       // "<![CDATA["
const int32_t CDataClose = 3;      // "]]>"
const int32_t EndTagOpen = 2;      // "</"
const int32_t EndTagClose = 1;     // ">"

// The body of a node between an opening of `open` and a closing of
// `close` characters. A node shorter than its delimiters (such as "<!-->")
// has an empty body: nothing outside the node is read.
std::string NodeBody(std::string_view node, int32_t open, int32_t close) {
  int32_t count = std::max(static_cast<int32_t>(node.size()) - open - close, 0);
  if (count == 0) return std::string();
  return std::string(node.substr(static_cast<size_t>(open),
                                 static_cast<size_t>(count)));
}

// The word number `ordinal` (1 = first) from offset; empty when the text
// ends first.
std::string WordAt(const MarkupDocument& doc, int32_t offset, int ordinal) {
  MarkupScanner scanner = doc.ScannerAt(offset);
  for (int i = 0; i < ordinal; ++i)
    if (!NextWord(scanner)) return std::string();
  return TokenText(scanner);
}

}  // namespace

std::string MarkupDocument::TagNameOf(ElementIndex e) const {
  if (e == 0) return std::string();
  return WordAt(*this, StartOf(e) + 1, 1);
}

std::string MarkupDocument::ReadNodeName() const {
  if (!Cursor.HasNode()) return TagNameOf(Cursor.MainPosition);
  switch (Cursor.NodeKind) {
    case NodeText:
    case NodeBlank:
      return "#text";
    case NodeCData:
      return "#cdata-section";
    case NodeComment:
      return "#comment";
    case NodeProcessingInstruction:
    case NodeStrayEndTag:
      return WordAt(*this, Cursor.NodeOffset + 2, 1);
    case NodeDeclaration:
      return WordAt(*this, Cursor.NodeOffset + 2, 2);
    default:
      return std::string();
  }
}

std::string MarkupDocument::ReadElementData(Target t) const {
  if (Cursor.ActsOnNode(t)) {
    const int32_t o = Cursor.NodeOffset;
    const int32_t n = Cursor.NodeLength;
    switch (Cursor.NodeKind) {
      case NodeComment:
        return NodeBody(Text.View(o, n), CommentOpen, CommentClose);
      case NodeProcessingInstruction:
        return NodeBody(Text.View(o, n), PiOpen, PiClose);
      case NodeCData:
        return NodeBody(Text.View(o, n), CDataOpen, CDataClose);
      case NodeText:
        return UnescapeText(Text.View(o, n).data(), n);
      case NodeStrayEndTag:
        return NodeBody(Text.View(o, n), EndTagOpen, EndTagClose);
      default:
        return Text.Copy(o, n);
    }
  }
  // Index 0 names no element, whatever record 0 spans.
  const ElementIndex e = Cursor.ElementOf(t);
  if (e == 0) return std::string();
  const ElementRecord& r = Record(e);
  if (r.FirstChild != 0 || r.IsEmpty()) return std::string();

  const TextSpan content = ContentOf(e);
  MarkupScanner scanner = ScannerAt(content.Offset);
  const char* text = scanner.Text;
  if (memchr(text + content.Offset, '<', content.Length) == nullptr)
    return UnescapeText(text + content.Offset, content.Length);

  std::string data;
  MarkupNode node;
  while (scanner.NextOffset < content.End()) {
    int32_t kind = ScanNode(scanner, node);
    if (kind == NodeEnd) break;
    if (kind == NodeText) {
      data += UnescapeText(text + node.Start, node.Length);
    } else if (kind == NodeCData) {
      data += NodeBody(std::string_view(text + node.Start, node.Length),
                       CDataOpen, CDataClose);
    }
  }
  return data;
}

std::string MarkupDocument::ReadInnerMarkup(Target t) const {
  const ElementIndex e = Cursor.ElementOf(t);
  if (e == 0) return std::string();
  const TextSpan content = ContentOf(e);
  if (content.Length <= 0) return std::string();
  return Text.Copy(content);
}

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

std::string MarkupDocument::ReadAttribute(Target t, const char* name) const {
  int32_t start = AttributeListStart(*this, t);
  if (start < 0 || name == nullptr) return std::string();
  MarkupScanner scanner = ScannerAt(start);
  if (!FindAttribute(scanner, name, 0)) return std::string();
  return UnescapeText(scanner.Text + scanner.TokenStart,
                      scanner.TokenEnd - scanner.TokenStart + 1);
}

std::string MarkupDocument::ReadAttributeName(int32_t index) const {
  int32_t start = AttributeListStart(*this, Target::Main);
  if (start < 0) return std::string();
  MarkupScanner scanner = ScannerAt(start);
  if (!FindAttribute(scanner, nullptr, index)) return std::string();
  return TokenText(scanner);
}

std::string MarkupDocument::ReadSubDocument(Target t) const {
  const ElementIndex e = Cursor.ElementOf(t);
  if (e == 0) return std::string();
  const int32_t start = StartOf(e);
  const int32_t end = EndOf(e);
  // The blanks behind the element come with it when markup or the end of
  // the text follows them: its line break and the next tag's indentation.
  const int32_t after = BlanksToNextTag(ScannerAt(end).Text, end);
  return Text.Copy(start, after - start);
}

// MARK: Attribute list

namespace {

// Membership tables of the item delimiters: bit 1 ends a name, bit 2 an
// unquoted value. NUL ends both, so a scan stops at the end of the text.
struct DelimiterTable {
  unsigned char bits[256];
  constexpr DelimiterTable() : bits() {
    const char names[] = "= \t\n\r>/?";
    const char values[] = " \t\n\r>";
    for (const char* c = names; *c != '\0'; ++c)
      bits[static_cast<unsigned char>(*c)] |= 1;
    for (const char* c = values; *c != '\0'; ++c)
      bits[static_cast<unsigned char>(*c)] |= 2;
    bits[0] = 1 | 2;
  }
};
constexpr DelimiterTable Delimiters;
const unsigned char EndsName = 1;
const unsigned char EndsValue = 2;

struct Item {
  int32_t Start;       // NextOffset before the blanks
  int32_t BlankCount;  // blanks skipped before the item
  bool Ended;          // the text ended: there was no item
};

bool IsTagEnd(const char* text, int32_t p) {
  return text[p] == '>' ||
         ((text[p] == '/' || text[p] == '?') && text[p + 1] == '>');
}

// Reads one item of an attribute list into the scanner's token; see
// FindAttribute. When a value is expected and the tag ends before one, the
// value is the empty token just behind the "=", and the tag's end is left
// for the next item.
Item ReadItem(MarkupScanner& scanner, bool valueExpected) {
  const char* text = scanner.Text;
  Item item{scanner.NextOffset, 0, false};
  int32_t p = scanner.NextOffset;
  while (IsBlank(text[p])) ++p;
  if (text[p] == '\0') {
    item.Ended = true;
    return item;
  }
  item.BlankCount = p - item.Start;
  char c = text[p];
  if (c == '\'' || c == '"') {
    scanner.Options |= QuotedToken;
    int32_t q = p + 1;
    while (text[q] != '\0' && text[q] != c) ++q;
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
  const unsigned char stop = valueExpected ? EndsValue : EndsName;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  int32_t q = p;
  // Unrolled by four; a byte is read only after the one before it was
  // found not to be a delimiter, so never past the terminating NUL.
  for (;; q += 4) {
    if ((Delimiters.bits[t[q]] & stop) != 0) break;
    if ((Delimiters.bits[t[q + 1]] & stop) != 0) { q += 1; break; }
    if ((Delimiters.bits[t[q + 2]] & stop) != 0) { q += 2; break; }
    if ((Delimiters.bits[t[q + 3]] & stop) != 0) { q += 3; break; }
  }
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

}  // namespace zarvo
