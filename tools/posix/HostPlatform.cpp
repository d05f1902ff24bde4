// tools/posix/HostPlatform.cpp
// POSIX streams are already untranslated.
#include "HostPlatform.h"

#include <unistd.h>

namespace zarvo_tool {

void UseBinaryStandardStreams() {}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

}  // namespace zarvo_tool
