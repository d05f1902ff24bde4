// markup/edit/EditMarkup.h
// Builders of the markup the editor writes.
#ifndef ZARVO_MARKUP_EDIT_EDITMARKUP_H
#define ZARVO_MARKUP_EDIT_EDITMARKUP_H

#include <cstdint>
#include <string>

namespace zarvo {

// "<![CDATA[" + text with every "]]>" split + "]]>".
std::string WrapCData(const std::string& text);

// The markup of a node of the given kind holding text; false when the kind
// or the text cannot form such a node.
bool BuildNodeMarkup(int32_t kind, const char* text, std::string& markup);

// value as "%d" writes it.
std::string DecimalText(int32_t value);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_EDITMARKUP_H
