// tools/HostPlatform.h
// The few operating-system services the host program needs beyond loading
// the module (zarvo/document.hpp does that): the module's file name and
// the standard streams. tools/posix/ and tools/win32/ implement them.
#ifndef ZARVO_TOOLS_HOSTPLATFORM_H
#define ZARVO_TOOLS_HOSTPLATFORM_H

#include <cstddef>
#include <string>

#include "zarvo/document.hpp"

namespace zarvo_tool {

// File name of the module on this platform, without directory.
inline const char* ModuleFileName() {
  return zarvo::Module::FileName();
}
// Directory of the running executable with its trailing separator; "" when
// it cannot be found. The one Module::Load() looks in.
inline std::string ExecutableDirectory() {
  return zarvo::detail::Library::ExecutableDirectory();
}

// Switches the standard streams to untranslated bytes, so that output is
// the same on every platform.
void UseBinaryStandardStreams();
// Whether standard input is an interactive terminal.
bool StandardInputIsTerminal();

// Raw keyboard input for the line editor: standard input byte by byte,
// without echo or line buffering. False where the platform or the input
// has none (then lines are read plainly); LeaveRawInput restores the
// terminal as it was.
bool EnterRawInput();
void LeaveRawInput();
// The next byte of standard input, or -1 at its end.
int ReadInputByte();
// Writes text to standard output at once.
void WriteOutput(const std::string& text);
// Columns of the terminal on standard output; 0 when unknown.
size_t TerminalWidth();

// Creates a new empty file of this process's own in the system's folder
// for temporary files and answers its path; "" when none can be made.
std::string NewTemporaryFile();

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_HOSTPLATFORM_H
