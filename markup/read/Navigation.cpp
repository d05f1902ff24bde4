// markup/read/Navigation.cpp
// PENDING: navigation not built yet.
#include "markup/core/MarkupDocument.h"

namespace zarvo {

ElementIndex MarkupDocument::FindElement(ElementIndex, ElementIndex,
                                         const char*) const {
  return 0;
}
bool MarkupDocument::NextElement(const char*) { return false; }
bool MarkupDocument::NextChildElement(const char*) { return false; }
bool MarkupDocument::Descend() { return false; }
bool MarkupDocument::Ascend() { return false; }
void MarkupDocument::RewindChildren() {}
void MarkupDocument::RewindMain() {}
void MarkupDocument::RewindAll() {}
int32_t MarkupDocument::NextNode(int32_t) { return 0; }

}  // namespace zarvo
