// tools/SlotText.h
// Whole text answers of the slots the tool reads, each as a std::string of
// any length (zarvo::ReadText grows the buffer until the answer fits).
#ifndef ZARVO_TOOLS_SLOTTEXT_H
#define ZARVO_TOOLS_SLOTTEXT_H

#include <cstdint>
#include <string>

#include "zarvo/document.hpp"

namespace zarvo_tool {

inline std::string ElementName(zarvo::IXmlDocument* d) {
  return zarvo::ReadText([d](char* b, int32_t n) { d->GetElementName(b, n); });
}
inline std::string ElementText(zarvo::IXmlDocument* d) {
  return zarvo::ReadText([d](char* b, int32_t n) { d->GetElementText(b, n); });
}
inline std::string ChildText(zarvo::IXmlDocument* d) {
  return zarvo::ReadText([d](char* b, int32_t n) { d->GetChildText(b, n); });
}
inline std::string ElementAttribute(zarvo::IXmlDocument* d,
                                    const std::string& name) {
  return zarvo::ReadText([d, &name](char* b, int32_t n) {
    d->GetElementAttribute(name.c_str(), b, n);
  });
}
inline std::string AttributeNameAt(zarvo::IXmlDocument* d, int32_t index) {
  return zarvo::ReadText(
      [d, index](char* b, int32_t n) { d->GetAttributeNameAt(index, b, n); });
}
inline std::string SubDocument(zarvo::IXmlDocument* d) {
  return zarvo::ReadText([d](char* b, int32_t n) { d->GetSubDocument(b, n); });
}
inline std::string ElementInnerMarkup(zarvo::IXmlDocument* d) {
  return zarvo::ReadText(
      [d](char* b, int32_t n) { d->GetElementInnerMarkup(b, n); });
}

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_SLOTTEXT_H
