// tools/ModuleView.cpp
// The walk keeps the offset at which each node starts: the nodes follow
// one another without gap, an element's content starts behind its start
// tag, and the walk goes on behind the end tag once the content is
// exhausted. Node lengths come from what the readers give (a comment's
// text and its 7 characters of markup, ...), the rest from the text by
// the scanner's own rules (a text node ends before '<', a start tag at the
// first '>' outside quotes, an end tag at its first '>').
#include "ModuleView.h"

#include <cstring>
#include <utility>

#include "TextFormat.h"
#include "SlotText.h"
#include "XmlRules.h"

namespace zarvo_tool {

using zarvo::IXmlDocument;

namespace {

// The module's blanks are the characters of S.
bool IsBlank(char c) {
  return IsXmlSpace(static_cast<unsigned char>(c));
}

// Whether an element's markup is an empty-element tag as the module reads
// one: "/>" after a blank, a quote, or the name itself.
bool IsEmptyElementTag(const std::string& markup, const std::string& name) {
  const size_t n = markup.size();
  if (n < 3 || markup.compare(n - 2, 2, "/>") != 0) return false;
  const char before = markup[n - 3];
  return IsBlank(before) || before == '"' || before == '\'' ||
         n == name.size() + 3;
}

// The markup shown in a repair: its first line, at most 40 bytes.
std::string Excerpt(const std::string& markup) {
  std::string shown = markup.substr(0, markup.find_first_of("\r\n"));
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  return Quote(shown);
}

// Where a start tag that begins at offset at ends, as the module's scanner
// finds it: the tag name runs to a blank, '/' or '>'; then the first '>'
// outside quotes ends the tag.
size_t StartTagEnd(const std::string& text, size_t at) {
  size_t p = at + 1;
  while (p < text.size() && !IsBlank(text[p]) && text[p] != '/' &&
         text[p] != '>')
    ++p;
  bool single = false, dbl = false;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '>' && !single && !dbl) return p + 1;
    if (c == '"' && !single) dbl = !dbl;
    if (c == '\'' && !dbl) single = !single;
  }
  return text.size();
}

// The length of a comment, instruction or CDATA section shorter than its
// markup characters (such as "<!-->", which the module's scanner takes as
// a whole comment), whose reader answers an empty text: the shortest span
// from at that ends with the terminator.
size_t ShortNodeLength(const std::string& text, size_t at, size_t shortest,
                       size_t usual, const char* terminator) {
  const size_t n = strlen(terminator);
  for (size_t length = shortest; length < usual; ++length) {
    if (at + length <= text.size() &&
        text.compare(at + length - n, n, terminator) == 0) {
      return length;
    }
  }
  return usual;
}

}  // namespace

// Only elements without content are read whole, so the walk costs the
// length of the text, however deep the elements nest.
ModuleView ReadModuleView(IXmlDocument* d, const std::string& text) {
  ModuleView view;
  const auto add = [&view](RepairKind kind, size_t at, std::string what) {
    if (view.Repairs.size() < MaxRepairs) {
      view.Repairs.push_back({kind, at, std::move(what)});
    } else {
      ++view.MoreRepairs;
    }
  };
  const auto expect = [&view, &text](size_t at, const std::string& opening) {
    if (text.compare(at, opening.size(), opening) != 0) view.Tracked = false;
  };
  size_t at = 0;
  size_t depth = 0;
  long topLevel = 0;
  d->RewindAll();
  int32_t kind = d->NextNode(0);
  while (true) {
    if (kind == 0) {
      if (depth == 0) break;
      // The content is exhausted: at stands at the parent's end tag.
      expect(at, "</");
      const size_t close = text.find('>', at);
      at = close == std::string::npos ? text.size() : close + 1;
      d->Ascend();
      --depth;
      kind = d->NextNode(0);
      continue;
    }
    if (kind != zarvo::NodeElement) {
      const std::string content = ElementText(d);
      size_t length = content.size();
      switch (kind) {
        case zarvo::NodeText: {
          const size_t next = text.find('<', at);
          length = (next == std::string::npos ? text.size() : next) - at;
          break;
        }
        case zarvo::NodeCData:
          expect(at, "<![C");
          length = content.empty() ? ShortNodeLength(text, at, 7, 12, "]]>")
                                   : length + 12;
          break;
        case zarvo::NodeProcessingInstruction:
          expect(at, "<?");
          length = content.empty() ? ShortNodeLength(text, at, 3, 4, "?>")
                                   : length + 4;
          break;
        case zarvo::NodeComment:
          expect(at, "<!--");
          length = content.empty() ? ShortNodeLength(text, at, 5, 7, "-->")
                                   : length + 7;
          break;
        case zarvo::NodeDeclaration:
          expect(at, "<!");
          break;
        case zarvo::NodeStrayEndTag:
          expect(at, "</" + content);
          length += 3;
          add(RepairKind::StrayEndTag, at,
              "the module ignores the end tag </" + content +
                  ">, which closes no open element");
          break;
        case zarvo::NodeMalformed:
          expect(at, content);
          add(RepairKind::Malformed, at,
              "the module skips the malformed markup " + Excerpt(content));
          break;
        default:
          break;  // blanks: the text as it stands
      }
      at += length;
      kind = d->NextNode(0);
      continue;
    }
    ++view.Elements;
    const std::string name = ElementName(d);
    expect(at, "<" + name);
    if (depth == 0 && ++topLevel == 2) {
      add(RepairKind::SecondTopLevel, at,
          "a second top-level element <" + name +
              ">: the module keeps it beside the first");
    }
    d->Descend();
    const int32_t first = d->NextNode(0);
    if (first != 0) {
      ++depth;
      at = StartTagEnd(text, at);
      kind = first;
      continue;
    }
    d->Ascend();
    // No content: an empty-element tag, a start and an end tag, or an
    // element not ended, which covers its start tag alone (and holds no
    // other '<'). GetSubDocument also gives the blanks that follow it.
    std::string markup = SubDocument(d);
    while (!markup.empty() && IsBlank(markup.back())) markup.pop_back();
    expect(at, markup);
    if (!IsEmptyElementTag(markup, name) && markup.rfind('<') == 0) {
      add(RepairKind::NotEnded, at,
          "element <" + name +
              "> is not ended: the module ends it at its start tag");
    }
    at += markup.size();
    kind = d->NextNode(0);
  }
  d->RewindAll();
  return view;
}

}  // namespace zarvo_tool
