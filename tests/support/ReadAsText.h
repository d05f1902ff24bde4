// tests/support/ReadAsText.h
// The engine's readers answer views, valid until the text changes (see
// DocumentText); the tests, the fuzz targets and the result trace keep
// their answers as strings through these.
#ifndef ZARVO_TESTS_SUPPORT_READASTEXT_H
#define ZARVO_TESTS_SUPPORT_READASTEXT_H

#include <cstdint>
#include <string>

#include "markup/core/MarkupDocument.h"
#include "markup/read/DocumentReader.h"

namespace zarvo_test {

inline std::string TagName(const zarvo::MarkupDocument& doc,
                           zarvo::ElementIndex e) {
  return std::string(zarvo::DocumentReader::TagName(doc, e));
}
inline std::string NodeName(const zarvo::MarkupDocument& doc) {
  return std::string(zarvo::DocumentReader(doc).NodeName());
}
inline std::string ElementData(const zarvo::MarkupDocument& doc,
                               zarvo::Target t) {
  std::string decoded;
  return std::string(zarvo::DocumentReader(doc).Data(t, decoded));
}
inline std::string Attribute(const zarvo::MarkupDocument& doc, zarvo::Target t,
                             const char* name) {
  std::string decoded;
  return std::string(zarvo::DocumentReader(doc).Attribute(t, name, decoded));
}
inline std::string AttributeName(const zarvo::MarkupDocument& doc,
                                 int32_t index) {
  return std::string(zarvo::DocumentReader(doc).AttributeName(index));
}

}  // namespace zarvo_test

#endif  // ZARVO_TESTS_SUPPORT_READASTEXT_H
