// markup/edit/Insertion.cpp
// PENDING: insertion not built yet.
#include <cstdio>

#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"

namespace zarvo {

std::string WrapCData(const std::string&) { return {}; }
bool BuildNodeMarkup(int32_t, const char*, std::string&) { return false; }
std::string DecimalText(int32_t value) {
  char buffer[16];
  snprintf(buffer, sizeof buffer, "%d", value);
  return buffer;
}
int32_t MarkupDocument::PlaceMarkup(ElementIndex, ElementIndex&,
                                    PlacementRequest&) {
  return 0;
}
bool MarkupDocument::PlaceElement(const char*, const char*, uint32_t) {
  return false;
}
bool MarkupDocument::PlaceNode(int32_t, const char*, uint32_t) { return false; }

}  // namespace zarvo
