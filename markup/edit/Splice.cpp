// markup/edit/Splice.cpp
// PENDING: splice layer not built yet.
#include "markup/core/MarkupDocument.h"

namespace zarvo {

void MarkupDocument::SpliceText(int32_t, int32_t, const std::string&) {}
void MarkupDocument::ShiftFollowing(ElementIndex, int32_t, bool) {}
void MarkupDocument::AdjustAfter(ElementIndex, ElementIndex, int32_t) {}
void MarkupDocument::LinkRecord(ElementIndex, ElementIndex, ElementIndex) {}
ElementIndex MarkupDocument::UnlinkRecord(ElementIndex) { return 0; }
ElementIndex MarkupDocument::ReleaseRecord(ElementIndex) { return 0; }
ElementIndex MarkupDocument::ReleaseSubtree(ElementIndex) { return 0; }
void MarkupDocument::PurgeNamedPositions() {}

}  // namespace zarvo
