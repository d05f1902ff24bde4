// markup/core/DocumentParser.cpp
// PENDING: parser not built yet.
#include "markup/core/MarkupDocument.h"

namespace zarvo {

bool MarkupDocument::SetDocumentText(const char*) { return false; }
bool MarkupDocument::ParseDocument() { return false; }
ElementIndex MarkupDocument::ParseMarkup(ElementIndex, MarkupScanner&) {
  return 0;
}
bool MarkupDocument::IsDocumentWellFormed() const { return false; }

}  // namespace zarvo
