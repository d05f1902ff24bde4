// markup/core/MarkupDocument.cpp
// The document's life: its members own what it holds (the text, the
// index, the named positions), and the named positions follow the
// records an edit released.
#include "markup/core/MarkupDocument.h"

#include "markup/positions/NamedPositionTable.h"

namespace zarvo {

MarkupDocument::MarkupDocument() = default;
MarkupDocument::~MarkupDocument() = default;

void MarkupDocument::PurgeNamedPositions() {
  if (!NamedPositions) return;
  NamedPositions->DropWhere(
      [this](ElementIndex e) { return Elements.Record(e).IsReleased(); });
}

}  // namespace zarvo
