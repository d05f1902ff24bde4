// tools/StartTag.h
// The parts of one start tag as XML writes it: the "<", a name, attributes
// name="value" or name='value' with blanks around the "=", blanks, and ">"
// or "/>". Edits that have no slot (removing an attribute, renaming an
// element or an attribute) rebuild the tag from these parts, so only a tag
// read whole by this grammar is taken; the tests hold the reading to the
// module's own (GetAttributeNameAt) over real documents.
#ifndef ZARVO_TOOLS_STARTTAG_H
#define ZARVO_TOOLS_STARTTAG_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo_tool {

struct TagAttribute {
  size_t Begin;  // the first blank in front of the name
  size_t NameBegin;
  size_t NameEnd;
  size_t End;  // behind the value's closing quote
};

struct StartTag {
  size_t NameEnd = 0;  // the name runs from offset 1 to here
  std::vector<TagAttribute> Attributes;
  size_t End = 0;      // behind the closing ">"
  bool Empty = false;  // ends in "/>"
};

// Reads the start tag at the beginning of markup. False when markup does
// not begin with a start tag of that grammar (a repaired tag, a value
// without quotes, an attribute without a value, a "<" in a value).
bool ReadStartTag(std::string_view markup, StartTag& tag);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_STARTTAG_H
