// markup/read/DataReading.cpp
// The character data of what the cursor names (DocumentReader::Data: text
// and CDATA sections of an element, the body of a non-element node), an
// element's inner markup and the whole element (MarkupDocument's
// ReadInnerMarkup and ReadSubDocument). Nothing here changes the document; every reader
// answers the empty text when there is nothing to read.
#include <algorithm>
#include <cstring>

#include "markup/core/ByteScan.h"
#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/core/EntityEscaping.h"
#include "markup/read/DocumentReader.h"
#include "markup/read/ReadSpans.h"

namespace zarvo {

namespace {

// Lengths of the delimiters around the body of a non-element node.
const int32_t CommentOpen = 4;   // "<!--"
const int32_t CommentClose = 3;  // "-->"
const int32_t PiOpen = 2;        // "<?"
const int32_t PiClose = 2;       // "?>"
const int32_t CDataOpen = 9;     // "<![CDATA["
const int32_t CDataClose = 3;    // "]]>"
const int32_t EndTagOpen = 2;    // "</"
const int32_t EndTagClose = 1;   // ">"

// The body of a node between an opening of `open` and a closing of
// `close` characters. A node shorter than its delimiters (such as "<!-->")
// has an empty body: nothing outside the node is read.
std::string NodeBody(std::string_view node, int32_t open, int32_t close) {
  int32_t count = std::max(static_cast<int32_t>(node.size()) - open - close, 0);
  if (count == 0) return std::string();
  return std::string(
      node.substr(static_cast<size_t>(open), static_cast<size_t>(count)));
}

// What DocumentReader::Data answers for the current non-element node.
std::string NodeData(DocumentView doc) {
  const int32_t o = doc.Cursor().NodeOffset();
  const int32_t n = doc.Cursor().NodeLength();
  switch (doc.Cursor().NodeKind()) {
    case NodeComment:
      return NodeBody(doc.Text().View(o, n), CommentOpen, CommentClose);
    case NodeProcessingInstruction:
      return NodeBody(doc.Text().View(o, n), PiOpen, PiClose);
    case NodeCData:
      return NodeBody(doc.Text().View(o, n), CDataOpen, CDataClose);
    case NodeText:
      return UnescapeText(doc.Text().View(o, n).data(), n);
    case NodeStrayEndTag:
      return NodeBody(doc.Text().View(o, n), EndTagOpen, EndTagClose);
    default:
      return doc.Text().Copy(o, n);
  }
}

}  // namespace

std::string_view DocumentReader::Data(Target t, std::string& decoded) const {
  const DocumentCursor& c = view_.Cursor();
  if (c.ActsOnNode(t)) {
    decoded = NodeData(view_);
    return decoded;
  }
  // Index 0 names no element, whatever record 0 spans.
  const ElementIndex e = c.ElementOf(t);
  if (e == 0) return std::string_view();
  std::string_view plain;
  if (LeafData(view_, e, plain)) return plain;

  const TextSpan content = view_.Elements().ContentOf(e);
  MarkupScanner scanner = view_.ScannerAt(content.Offset);
  const char* text = scanner.Text;
  const int32_t stop = FirstOf<'<', '&'>(text, content.Offset);
  if (text[stop] != '<' &&
      memchr(text + stop, '<', static_cast<size_t>(content.End() - stop)) ==
          nullptr)
    return ValueView(text, content, decoded);

  std::string& data = decoded;
  data.clear();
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
  const TextSpan content = Elements.ContentOf(e);
  if (content.Length <= 0) return std::string();
  return Text.Copy(content);
}

std::string MarkupDocument::ReadSubDocument(Target t) const {
  const ElementIndex e = Cursor.ElementOf(t);
  if (e == 0) return std::string();
  const int32_t start = Elements.StartOf(e);
  const int32_t end = Elements.EndOf(e);
  // The blanks behind the element come with it when markup or the end of
  // the text follows them: its line break and the next tag's indentation.
  const int32_t after = BlanksToNextTag(ScannerAt(end).Text, end);
  return Text.Copy(start, after - start);
}

}  // namespace zarvo
