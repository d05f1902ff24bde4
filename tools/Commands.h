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

// A new component with the file loaded (well formed or repaired; "-":
// standard input), or null after a message on standard error that says
// why the file could not be loaded. wellFormed: LoadFromFile's answer.
// standardInput, when given, receives the bytes read from standard input.
zarvo::IXmlDocument* OpenDocument(HostSession& host, const std::string& file,
                                  bool& wellFormed,
                                  std::string* standardInput = nullptr);
int PrintTree(HostSession& host, const std::string& file, bool allNodes);
// Exactly one of text and attribute is given; attribute is "NAME=VALUE".
// Unless loose, a name that is no XML name and a character XML does not
// allow are refused before the document is loaded.
int SetValue(HostSession& host, const std::string& file,
             const std::string& path, const std::string* text,
             const std::string* attribute, const std::string& output,
             bool loose);

// Moves the cursor to the element at path (as get's PATH): 1, with it at
// main; 0 with the cursor as it was when there is none; -1 for a path
// that is not one. problem says why for 0 and -1.
int GotoPath(zarvo::IXmlDocument* document, const std::string& path,
             std::string& problem);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_COMMANDS_H
