// markup/edit/SubDocument.cpp
// PENDING: sub-documents and removal not built yet.
#include "markup/core/MarkupDocument.h"

namespace zarvo {

// Changes neither text, index nor cursor, whereas false from SubDocumentEdit can also follow a
// graft of several top-level elements.
bool MarkupDocument::PlaceSubDocument(const char*, uint32_t) { return false; }
bool MarkupDocument::ReplaceElementContent(const char*) { return false; }
// Releases no record, and the 0 reads as no sibling in front.
ElementIndex MarkupDocument::RemoveElementRecord(ElementIndex) { return 0; }
bool MarkupDocument::RemoveElement() { return false; }
bool MarkupDocument::RemoveChildElement() { return false; }
bool MarkupDocument::RemoveCurrentNode() { return false; }

}  // namespace zarvo
