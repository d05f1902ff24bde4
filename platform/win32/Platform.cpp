// platform/win32/Platform.cpp
// The Win32 services behind platform/Platform.h.
#include "platform/Platform.h"

#include <windows.h>
#include <io.h>

#include <cstdio>

namespace zarvo {
namespace Platform {

// Keeps each critical section inside the caller's LockStorage, which must not be moved or copied
// between InitializeLock and DeleteLock. The other functions hold no state between calls. The
// assertion stops a build whose critical section would overrun the bytes.
static_assert(sizeof(CRITICAL_SECTION) <= sizeof(LockStorage::Bytes),
              "LockStorage too small for a critical section");

static CRITICAL_SECTION* AsCriticalSection(LockStorage& lock) {
  return reinterpret_cast<CRITICAL_SECTION*>(lock.Bytes);
}

void InitializeLock(LockStorage& lock) {
  InitializeCriticalSection(AsCriticalSection(lock));
}
void EnterLock(LockStorage& lock) {
  // The owning thread may enter again; each entry needs its own LeaveLock.
  EnterCriticalSection(AsCriticalSection(lock));
}
void LeaveLock(LockStorage& lock) {
  LeaveCriticalSection(AsCriticalSection(lock));
}
void DeleteLock(LockStorage& lock) {
  DeleteCriticalSection(AsCriticalSection(lock));
}

void WriteDebugOutput(const char* text) {
  OutputDebugStringA(text);
}

void BreakIntoDebugger() {
  DebugBreak();
}

bool PathExists(const char* path) {
  return _access(path, 0) == 0;
}

std::string HostExecutablePath() {
  char buffer[MAX_PATH + 1] = {0};
  DWORD n = GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, MAX_PATH);
  // n is 0 on failure, which makes the result the empty string.
  return std::string(buffer, n <= MAX_PATH ? n : 0);
}

char DirectorySeparator() {
  return '\\';
}

void FormatText(char* buffer, size_t size, const char* format, va_list args) {
  // _vsnprintf leaves the buffer unterminated when the text fills it.
  _vsnprintf(buffer, size - 1, format, args);
  // With size 4 and the text "abcd", three characters are written and the NUL goes to index 3,
  // leaving "abc".
  buffer[size - 1] = '\0';
}

}  // namespace Platform
}  // namespace zarvo
