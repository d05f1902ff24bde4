// markup/read/NameReading.cpp
// The name of what the cursor names: an element's read name (ReadNameEnd),
// a processing instruction's target, a declaration's second word, or the
// fixed name of a text, CDATA section or comment.
#include "markup/core/MarkupDocument.h"
#include "markup/read/DocumentReader.h"

namespace zarvo {

namespace {

// The word number `ordinal` (1 = first) from offset; empty when the text
// ends first.
std::string_view WordAt(const MarkupDocument& doc, int32_t offset,
                        int ordinal) {
  MarkupScanner scanner = doc.ScannerAt(offset);
  for (int i = 0; i < ordinal; ++i)
    if (!NextWord(scanner)) return std::string_view();
  return std::string_view(
      scanner.Text + scanner.TokenStart,
      static_cast<size_t>(scanner.TokenEnd - scanner.TokenStart + 1));
}

}  // namespace

std::string_view MarkupDocument::TagNameView(ElementIndex e) const {
  return DocumentReader::TagName(*this, e);
}

std::string_view MarkupDocument::NodeNameView() const {
  if (!Cursor.HasNode()) return TagNameView(Cursor.MainPosition());
  switch (Cursor.NodeKind()) {
    case NodeText:
    case NodeBlank:
      return "#text";
    case NodeCData:
      return "#cdata-section";
    case NodeComment:
      return "#comment";
    case NodeProcessingInstruction:
    case NodeStrayEndTag:
      return WordAt(*this, Cursor.NodeOffset() + 2, 1);
    case NodeDeclaration:
      return WordAt(*this, Cursor.NodeOffset() + 2, 2);
    default:
      return std::string_view();
  }
}

}  // namespace zarvo
