// markup/core/MarkupDocument.cpp
// The document's life: its members own what it holds (the text, the
// index, the named positions).
#include "markup/core/MarkupDocument.h"

#include "markup/positions/NamedPositionTable.h"

namespace zarvo {

MarkupDocument::MarkupDocument() = default;
MarkupDocument::~MarkupDocument() = default;

}  // namespace zarvo
