// markup/edit/Splice.cpp
// The document's side of the splice: every edit changes the text through
// Replace, which the index's splice carries out (ElementTree::Splice), and
// stored positions on released records are dropped.
#include "markup/core/EditView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditBuffer.h"
#include "markup/positions/NamedPositionTable.h"

namespace zarvo {

void MarkupDocument::Replace(int32_t offset, int32_t removed,
                             std::string_view text, SpliceAnchor at) {
  Elements.Splice(Text, offset, removed, text, at);
}

void MarkupDocument::PurgeNamedPositions() {
  if (!NamedPositions) return;
  NamedPositions->DropWhere(
      [this](ElementIndex e) { return Elements.Record(e).IsReleased(); });
}

}  // namespace zarvo
