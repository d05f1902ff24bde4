// markup/read/ValueReading.cpp
// PENDING: readers not built yet.
#include "markup/core/MarkupDocument.h"

namespace zarvo {

std::string MarkupDocument::TagNameOf(ElementIndex) const { return {}; }
std::string MarkupDocument::ReadNodeName() const { return {}; }
std::string MarkupDocument::ReadElementData(ElementIndex) const { return {}; }
std::string MarkupDocument::ReadInnerMarkup(ElementIndex) const { return {}; }
std::string MarkupDocument::ReadAttribute(ElementIndex, const char*) const {
  return {};
}
std::string MarkupDocument::ReadAttributeName(int32_t) const { return {}; }
std::string MarkupDocument::ReadSubDocument(ElementIndex) const { return {}; }
bool MarkupDocument::FindAttribute(MarkupScanner&, const char*, int32_t) {
  return false;
}

}  // namespace zarvo
