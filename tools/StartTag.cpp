// tools/StartTag.cpp
#include "StartTag.h"

#include "XmlRules.h"

namespace zarvo_tool {

// The end of the XML name at markup[at], or at itself when none starts.
static size_t NameEnd(std::string_view markup, size_t at) {
  size_t end = at;
  while (end < markup.size()) {
    const Utf8Char c = DecodeUtf8(markup, end);
    // The first character is held to the stricter rule for starting a name and the later ones to
    // the wider rule, so "-a" ends where it starts while "a-" is read whole.
    if (c.Length == 0 ||
        !(end == at ? IsNameStartChar(c.Code) : IsNameChar(c.Code)))
      break;
    end += c.Length;
  }
  return end;
}

static size_t SkipBlanks(std::string_view markup, size_t at) {
  while (at < markup.size() &&
         IsXmlSpace(static_cast<unsigned char>(markup[at])))
    ++at;
  return at;
}

bool ReadStartTag(std::string_view markup, StartTag& tag) {
  tag = StartTag();
  if (markup.empty() || markup[0] != '<') return false;
  tag.NameEnd = NameEnd(markup, 1);
  // An end still at offset 1 means that no name was read, as for "</a>" or "<!--".
  if (tag.NameEnd == 1) return false;
  size_t at = tag.NameEnd;
  while (true) {
    const size_t blanks = at;
    at = SkipBlanks(markup, at);
    if (at >= markup.size()) return false;
    if (markup[at] == '>' || markup[at] == '/') break;
    if (at == blanks) return false;  // an attribute needs a blank in front
    TagAttribute a;
    // Begin takes in the blanks in front, so cutting from Begin to End removes an attribute with
    // its separator: in <a b="1" c="2"> the first attribute spans 2 to 8, and without it <a c="2">
    // is left.
    a.Begin = blanks;
    a.NameBegin = at;
    a.NameEnd = NameEnd(markup, at);
    if (a.NameEnd == at) return false;
    at = SkipBlanks(markup, a.NameEnd);
    if (at >= markup.size() || markup[at] != '=') return false;
    at = SkipBlanks(markup, at + 1);
    if (at >= markup.size() || (markup[at] != '"' && markup[at] != '\''))
      return false;
    // The value ends at the kind of quote that opened it, so the other kind may stand inside.
    const size_t close = markup.find(markup[at], at + 1);
    if (close == std::string_view::npos) return false;
    if (markup.substr(at + 1, close - at - 1).find('<') !=
        std::string_view::npos)
      return false;
    a.End = close + 1;
    at = a.End;
    tag.Attributes.push_back(a);
  }
  if (markup[at] == '/') {
    if (at + 1 >= markup.size() || markup[at + 1] != '>') return false;
    tag.Empty = true;
    tag.End = at + 2;
  } else {
    tag.End = at + 1;
  }
  return true;
}

}  // namespace zarvo_tool
