// markup/edit/EditMarkup.cpp
// The markup the editor writes for new elements' data and for new nodes.
#include "markup/edit/EditMarkup.h"

#include <cstdio>
#include <cstring>

#include "markup/edit/MarkupChecks.h"
#include "markup/core/EntityEscaping.h"

namespace zarvo {

std::string WrapCData(const std::string& text) {
  static const char Split[] = "]]]]><![CDATA[>";
  std::string markup = "<![CDATA[";
  markup.reserve(text.size() + 12);
  size_t from = 0;
  for (size_t at; (at = text.find("]]>", from)) != std::string::npos;
       from = at + 3) {
    markup.append(text, from, at - from);
    markup += Split;
  }
  markup.append(text, from, std::string::npos);
  markup += "]]>";
  return markup;
}

bool BuildNodeMarkup(int32_t kind, const char* text, std::string& markup) {
  if (text == nullptr) return false;
  std::string built;
  switch (kind) {
    case NodeElement:
      built = std::string("<") + text + "/>";
      break;
    case NodeText:
    case NodeBlank:
      markup = EscapeText(text, 0);
      return true;
    case NodeCData:
      if (strstr(text, "]]>") != nullptr) return false;
      built = std::string("<![CDATA[") + text + "]]>";
      break;
    case NodeProcessingInstruction:
      built = std::string("<?") + text + "?>";
      break;
    case NodeComment:
      built = std::string("<!--") + text + "-->";
      break;
    case NodeDeclaration:
      built = text;
      break;
    default:
      return false;
  }
  // The text must not end the node early or open further markup: the
  // built node has to scan as exactly one node of its kind.
  if (!IsSingleNode(built, kind)) return false;
  markup = std::move(built);
  return true;
}

std::string DecimalText(int32_t value) {
  char buffer[16];
  snprintf(buffer, sizeof buffer, "%d", value);
  return buffer;
}

}  // namespace zarvo
