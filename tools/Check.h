// tools/Check.h
// The check command: what XML says of each file (its well-formedness, as a
// conforming parser judges it) and what the module made of it (the elements
// it indexed and the repairs it made), or with moduleOnly the module's own
// answer alone.
#ifndef ZARVO_TOOLS_CHECK_H
#define ZARVO_TOOLS_CHECK_H

#include <string>
#include <vector>

#include "HostSession.h"

namespace zarvo_tool {

// Exit status: 0 when every file is well formed, 1 when one is not, 2 when
// one cannot be loaded.
int CheckFiles(HostSession& host, const std::vector<std::string>& files,
               bool moduleOnly);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_CHECK_H
