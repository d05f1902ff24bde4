// platform/Platform.h
// One function per operating-system service the module uses. The bodies in
// platform/posix/ and platform/win32/ only call the system; every decision
// (message texts, default paths, when to lock) lives in host/. This is the
// bottom layer: it includes nothing of the module's other folders.
#ifndef ZARVO_PLATFORM_H
#define ZARVO_PLATFORM_H

#include <cstdarg>
#include <cstddef>
#include <string>

namespace zarvo {
namespace Platform {

// Storage for one system lock (a critical section or a mutex), laid out by
// the platform file; its contents are meaningful only between InitializeLock
// and DeleteLock.
struct LockStorage {
  alignas(16) unsigned char Bytes[64];
};
void InitializeLock(LockStorage& lock);
void EnterLock(LockStorage& lock);
void LeaveLock(LockStorage& lock);
void DeleteLock(LockStorage& lock);

// Hands the text to the debugger output unchanged, in one call.
void WriteDebugOutput(const char* text);
// Raises a debugger break; returns when the break is handled or ignored.
void BreakIntoDebugger();
// Whether a file or directory of that name exists (no access test).
bool PathExists(const char* path);
// Full path of the host process's executable; "" on failure.
std::string HostExecutablePath();
// The character that separates directories in HostExecutablePath.
char DirectorySeparator();
// Formats into buffer[size]: at most size - 1 characters, always
// NUL-terminated. size must be at least 1.
void FormatText(char* buffer, size_t size, const char* format, va_list args);

}  // namespace Platform
}  // namespace zarvo

#endif  // ZARVO_PLATFORM_H
