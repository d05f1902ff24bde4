// tools/HostPlatform.h
// The few operating-system services the host program needs: loading the
// module at run time, finding the program's own directory, and the
// standard streams. tools/posix/ and tools/win32/ implement them; every
// decision (which file to load, what to print) stays in the callers.
#ifndef ZARVO_TOOLS_HOSTPLATFORM_H
#define ZARVO_TOOLS_HOSTPLATFORM_H

#include <string>

namespace zarvo_tool {

// Loads the module at path; null on failure with the system's reason in
// error.
void* LoadModule(const std::string& path, std::string& error);
// Address of an exported function of a loaded module, or null.
void* FindExport(void* module, const char* name);
// Unloads a module that LoadModule returned.
void UnloadModule(void* module);

// File name of the module on this platform, without directory.
const char* ModuleFileName();
// Directory of the running executable with its trailing separator; "" when
// it cannot be found.
std::string ExecutableDirectory();

// Switches the standard streams to untranslated bytes, so that output is
// the same on every platform.
void UseBinaryStandardStreams();
// Whether standard input is an interactive terminal.
bool StandardInputIsTerminal();

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_HOSTPLATFORM_H
