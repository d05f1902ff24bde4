// tools/XmlRules.h
// XML 1.0 (fifth edition) rules for characters and names, on UTF-8 text:
// the one home of these rules for every part of the tool (the checker, the
// refusals of edits before any slot is called).
#ifndef ZARVO_TOOLS_XMLRULES_H
#define ZARVO_TOOLS_XMLRULES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarvo_tool {

// One decoded character of UTF-8 text: its code point and its length in
// bytes. Length 0 means the bytes at that point are not well-formed UTF-8
// (an overlong form, a surrogate, past U+10FFFF, or a cut sequence).
struct Utf8Char {
  uint32_t Code;
  size_t Length;
};
Utf8Char DecodeUtf8(std::string_view text, size_t at);

// Char: #x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF]
bool IsXmlChar(uint32_t c);
// NameStartChar and NameChar of the fifth edition.
bool IsNameStartChar(uint32_t c);
bool IsNameChar(uint32_t c);
// S: #x20 | #x9 | #xD | #xA
inline bool IsXmlSpace(uint32_t c) {
  return c == 0x20 || c == 0x9 || c == 0xD || c == 0xA;
}

// A character as messages show it: 'c' for printable ASCII, else U+XXXX.
std::string ShowCharacter(uint32_t c);

// Why text is not an XML Name ("" when it is one). what says what the name
// is for ("an element name", "an attribute name"), for the message.
std::string WhyNotXmlName(std::string_view text, const char* what);

// Why text cannot stand in an XML document as character data ("" when it
// can): invalid UTF-8 or a character outside Char, named with its offset.
std::string WhyNotXmlText(std::string_view text);

// As WhyNotXmlText, for data written with its references kept as they
// stand: each "&" must then begin a reference, &Name; or &#n; or &#xh;,
// and a character reference must name a character XML allows.
std::string WhyNotXmlDataKeepingReferences(std::string_view text);

// Why text cannot be the inside of a comment, <!--text--> ("" when it
// can): the characters of WhyNotXmlText, no "--", no "-" at its end.
std::string WhyNotXmlComment(std::string_view text);

// Why text cannot be the inside of a processing instruction, <?text?>:
// the characters of WhyNotXmlText, and a target that is a Name first.
std::string WhyNotXmlInstruction(std::string_view text);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_XMLRULES_H
