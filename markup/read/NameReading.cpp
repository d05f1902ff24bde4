// markup/read/NameReading.cpp
// DocumentReader::NodeName: the name of what the cursor names, an
// element's read name (DocumentReader::TagName), a processing
// instruction's target, a declaration's second word, or the fixed name of
// a text, CDATA section or comment.
#include "markup/read/DocumentReader.h"

namespace zarvo {

namespace {

// The word number `ordinal` (1 = first) from offset; empty when the text
// ends first.
std::string_view WordAt(DocumentView doc, int32_t offset, int ordinal) {
  MarkupScanner scanner = doc.ScannerAt(offset);
  for (int i = 0; i < ordinal; ++i)
    if (!NextWord(scanner)) return std::string_view();
  return std::string_view(
      scanner.Text + scanner.TokenStart,
      static_cast<size_t>(scanner.TokenEnd - scanner.TokenStart + 1));
}

}  // namespace

std::string_view DocumentReader::NodeName() const {
  const DocumentCursor& c = view_.Cursor();
  if (!c.HasNode()) return TagName(view_, c.MainPosition());
  switch (c.NodeKind()) {
    case NodeText:
    case NodeBlank:
      return "#text";
    case NodeCData:
      return "#cdata-section";
    case NodeComment:
      return "#comment";
    case NodeProcessingInstruction:
    case NodeStrayEndTag:
      return WordAt(view_, c.NodeOffset() + 2, 1);
    case NodeDeclaration:
      return WordAt(view_, c.NodeOffset() + 2, 2);
    default:
      return std::string_view();
  }
}

}  // namespace zarvo
