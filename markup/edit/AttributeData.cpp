// markup/edit/AttributeData.cpp
// PENDING: attribute and data setting not built yet.
#include "markup/core/MarkupDocument.h"

namespace zarvo {

bool MarkupDocument::SetAttributeValue(ElementIndex, const char*,
                                       const char*) {
  return false;
}
bool MarkupDocument::SetElementData(ElementIndex, const char*, uint32_t) {
  return false;
}

}  // namespace zarvo
