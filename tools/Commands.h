// tools/Commands.h
// The subcommands that work on one document file: tree, get, set.
// Each returns the program's exit status: 0 success, 1 a negative answer
// (not well formed, no such element or attribute, an edit refused), 2 a
// usage or file error.
#ifndef ZARVO_TOOLS_COMMANDS_H
#define ZARVO_TOOLS_COMMANDS_H

#include <string>
#include <vector>

#include "HostSession.h"

namespace zarvo_tool {

// The file loaded into a new component (well formed or repaired), or null
// after a message on standard error that says why it could not be loaded.
zarvo::IXmlDocument* OpenDocument(HostSession& host, const std::string& file, bool& wellFormed);
int PrintTree(HostSession& host, const std::string& file, bool allNodes);
int GetValue(HostSession& host, const std::string& file, const std::string& path,
             const std::string* attribute);
// Exactly one of text and attribute is given; attribute is "NAME=VALUE".
int SetValue(HostSession& host, const std::string& file, const std::string& path,
             const std::string* text, const std::string* attribute,
             const std::string& output);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_COMMANDS_H
