// tools/Refusals.cpp
#include "Refusals.h"

#include <cstring>

#include "zarvo/zarvo_xml.h"

namespace zarvo_tool {

// Explains refused names and node texts by testing the strings alone, without a document. Both
// public functions return at the first rule broken, with a sentence ready to show, or an empty
// string when no rule is broken. The node kind selects which text rules apply.
std::string NameProblem(const std::string& name, bool asTagName) {
  const std::string what = asTagName ? "an element name" : "an attribute name";
  if (name.empty()) return "the empty text is not " + what;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  const bool letter =
      (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  // Bytes from 0x80 up pass, so a name may begin with a non-ASCII UTF-8 letter. Attribute names
  // skip this test: "1a" is refused as a tag name but accepted as an attribute name.
  if (asTagName && !letter && first != '_' && first != ':' && first < 0x80)
    return "\"" + name + "\" is not " + what +
           ": it must start with a letter, _ or :";
  for (char c : name) {
    // strchr also matches the terminator of its list, so a NUL byte inside the name is refused
    // too.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
        strchr("<>/='\"&\\?!", c) != nullptr) {
      return "\"" + name + "\" is not " + what +
             ": no blanks and none of < > / = ' \" & \\ ? !";
    }
  }
  return std::string();
}

static std::string WouldEnd(const char* end, const char* node) {
  return std::string("the text holds \"") + end + "\", which would end the " +
         node;
}

std::string NodeTextProblem(int32_t kind, const std::string& text) {
  switch (kind) {
    case zarvo::NodeComment:
      if (text.find("-->") != std::string::npos)
        return WouldEnd("-->", "comment");
      // An empty comment passes: text[0] is then the NUL terminator, and compare sees no
      // characters.
      if (text[0] == '>' || text.compare(0, 2, "->") == 0)
        return "a comment text may not start with > or ->";
      return std::string();
    case zarvo::NodeProcessingInstruction:
      if (text.find("?>") != std::string::npos)
        return WouldEnd("?>", "processing instruction");
      // The empty test comes first because, unlike a comment, an instruction needs some text.
      if (text.empty() || text[0] == '>')
        return "an instruction text must not be empty or start with >";
      return std::string();
    case zarvo::NodeCData:
      if (text.find("]]>") != std::string::npos)
        return WouldEnd("]]>", "CDATA section");
      return std::string();
    case zarvo::NodeText:
    case zarvo::NodeBlank:
      if (text.empty()) return "a text node cannot be empty";
      return std::string();
    case zarvo::NodeElement:
      // Only the angle brackets are checked here; the tag name and attributes are not run through
      // NameProblem.
      if (text.find('>') != std::string::npos ||
          text.find('<') != std::string::npos)
        return "the text is a tag name with attributes, without < and >";
      return std::string();
    case zarvo::NodeDeclaration:
      return std::string();
    case zarvo::NodeStrayEndTag:
      return "a stray end tag cannot be written";
    default:
      return "not a node kind that can be written";
  }
}

}  // namespace zarvo_tool
