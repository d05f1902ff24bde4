// tools/Refusals.h
// The likely reason why the module refused an edit, found from the request
// alone. The module answers only 0; these checks follow what the editor
// refuses, so that a person learns what to change. "" means the request
// looks sound and the reason lies elsewhere (the cursor, the document).
#ifndef ZARVO_TOOLS_REFUSALS_H
#define ZARVO_TOOLS_REFUSALS_H

#include <cstdint>
#include <string>

namespace zarvo_tool {

// Why name is not an element name (asTagName) or an attribute name.
std::string NameProblem(const std::string& name, bool asTagName);

// Why text cannot be written as a node of kind (AddNode, InsertNode).
std::string NodeTextProblem(int32_t kind, const std::string& text);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_REFUSALS_H
