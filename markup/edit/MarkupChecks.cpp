// markup/edit/MarkupChecks.cpp
// The checks that keep inserted text from adding markup the index does not
// record: plain names, single nodes, and text that an unterminated node
// would swallow. They judge markup by scanning it as the parser would.
#include "markup/edit/MarkupChecks.h"

#include <algorithm>
#include <cstring>

namespace zarvo {

MarkupNode ScanAsPlaced(const std::string& markup, int32_t at) {
  std::string probe = at > 0 ? " " + markup : markup;
  MarkupScanner scanner(probe.c_str(), at > 0 ? 1 : 0, 0);
  MarkupNode node;
  ScanNode(scanner, node);
  return node;
}

bool JoinKeepsReading(const char* text, int32_t from, int32_t at,
                      const char* follower, int32_t options) {
  MarkupScanner scanner(text, from, options);
  MarkupNode node;
  int32_t lastStart = -1;
  int32_t lastKind = NodeEnd;
  while (scanner.NextOffset < at) {
    int32_t start = scanner.NextOffset;
    int32_t kind = ScanNode(scanner, node);
    if (kind == NodeEnd) {
      // A NUL ends the text for the scanner in front of `at`: the node it
      // cuts off is judged as one that anything may follow.
      at = start;
      follower = nullptr;
      break;
    }
    lastStart = start;
    lastKind = kind;
  }
  if (lastStart < 0 || lastKind == NodeText || lastKind == NodeBlank)
    return true;

  // The node in front (it may reach past `at` as the text reads now)
  // followed by the follower up to its first "<", or by any character but
  // "<" when the follower is not known.
  std::string probe(text + lastStart, static_cast<size_t>(at - lastStart));
  const char* lt = follower != nullptr ? strchr(follower, '<') : nullptr;
  if (follower == nullptr)
    probe += 'x';
  else if (lt != nullptr)
    probe.append(follower, static_cast<size_t>(lt - follower) + 1);
  else
    probe += follower;
  int32_t length = ScanAsPlaced(probe, lastStart).Length;
  if (length == at - lastStart) return true;
  if (follower == nullptr) return false;
  return lt == nullptr || length < static_cast<int32_t>(probe.size());
}

bool IsPlainName(const char* name, bool asTagName) {
  if (name == nullptr || name[0] == '\0') return false;
  if (asTagName && !IsNameStart(name[0])) return false;
  // The word delimiters and blanks, the quotes and "&".
  for (const char* p = name; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (HasClass(c, ClassWordEnd | ClassDQuote | ClassSQuote) || c == '&')
      return false;
  }
  return true;
}

bool IsSingleNode(const std::string& markup, int32_t kind) {
  if (markup.empty()) return false;
  // Scanned at offset 1: "<?>" is complete everywhere but at offset 0, and
  // markup placed at offset 0 never starts with it when it passes here.
  MarkupNode node = ScanAsPlaced(markup, 1);
  if (node.Kind != kind || node.Length != static_cast<int32_t>(markup.size()))
    return false;
  return kind != NodeElement || (node.Flags & EmptyElementTag) != 0;
}

bool EndsInsideNode(const char* text, int32_t from, int32_t options) {
  return !JoinKeepsReading(text, from, MaxDocumentLength, nullptr, options);
}

bool DocumentEndsInsideNode(DocumentView doc) {
  if (doc.Text().Empty()) return false;
  const ElementRecord& root = doc.Elements().Record(0);
  int32_t from = 0;
  if (root.FirstChild != 0)
    from = doc.Elements().EndOf(doc.Elements().LastChild(0));
  MarkupScanner tail = doc.ScannerAt(from);
  return EndsInsideNode(tail.Text, from, tail.Options);
}

std::string ClosingTagName(DocumentView doc, ElementIndex e) {
  const int32_t start = doc.Elements().StartOf(e);
  return ClosingTagName(doc.ScannerAt(start).Text, start);
}

std::string ClosingTagName(const char* text, int32_t start) {
  return std::string(text + start + 1, text + ClosingNameEnd(text, start));
}

bool ClosesAny(const MarkupScanner& endTag,
               const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (MatchesName(endTag, name.c_str())) return true;
  return false;
}

bool EndTagWouldClose(DocumentView doc, ElementIndex parent, int32_t from,
                      const std::vector<std::string>& names) {
  if (names.empty()) return false;
  const ElementRecord& p = doc.Elements().Record(parent);
  MarkupNode node;

  // The parent's end tag: the innermost open element it names is closed.
  if (parent != 0) {
    std::string written;
    MarkupScanner endTag = doc.ScannerAt(doc.Elements().ContentEndOf(parent));
    if (p.EndTagLength() == 0) {
      written = "</" + ClosingTagName(doc, parent) + ">";
      endTag = MarkupScanner(written.c_str(), 0, doc.Options());
    }
    if (ScanNode(endTag, node) == NodeEndTag && ClosesAny(endTag, names))
      return true;
  }

  // End tags owned by elements behind `from`: each closes its own element.
  std::vector<int32_t> owned;
  for (ElementIndex c = p.FirstChild; c != 0;
       c = doc.Elements().Record(c).NextSibling) {
    if (doc.Elements().EndOf(c) <= from) continue;
    const ElementIndex end = doc.Elements().NextAfterSubtree(c);
    for (ElementIndex x = c; x != end;
         x = doc.Elements().NextInDocumentOrder(x))
      if (doc.Elements().Record(x).EndTagLength() != 0)
        owned.push_back(doc.Elements().ContentEndOf(x));
  }
  std::sort(owned.begin(), owned.end());

  int32_t limit =
      parent != 0 ? doc.Elements().ContentEndOf(parent) : doc.Text().Size();
  MarkupScanner scanner = doc.ScannerAt(from);
  while (scanner.NextOffset < limit) {
    int32_t start = scanner.NextOffset;
    int32_t kind = ScanNode(scanner, node);
    if (kind == NodeEnd) break;
    if (kind == NodeEndTag &&
        !std::binary_search(owned.begin(), owned.end(), start) &&
        ClosesAny(scanner, names))
      return true;
  }
  return false;
}

}  // namespace zarvo
