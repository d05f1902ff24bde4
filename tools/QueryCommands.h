// tools/QueryCommands.h
// get and count: paths that search (PathQuery) over one or more files.
// With several files each line of output begins with "FILE: ". Each
// returns the exit status: 0 success, 1 nothing matched or a match has no
// value, 2 a bad path or a file that cannot be loaded (the worst of all
// files).
#ifndef ZARVO_TOOLS_QUERYCOMMANDS_H
#define ZARVO_TOOLS_QUERYCOMMANDS_H

#include <string>
#include <vector>

#include "HostSession.h"

namespace zarvo_tool {

// Prints the value of the first match in each file (all: of every match),
// one a line: an attribute's value, an element's data.
int GetValues(HostSession& host, const std::vector<std::string>& files,
              const std::string& path, bool all);

// Prints the number of matches in each file.
int CountMatches(HostSession& host, const std::vector<std::string>& files,
                 const std::string& path);

// The hint for "get FILE PATH ATTRIBUTE", the form before paths named
// attributes: "" unless the arguments look like it (three of them, the
// second no file but a path, the third a name).
std::string OldGetFormHint(const std::vector<std::string>& arguments);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_QUERYCOMMANDS_H
