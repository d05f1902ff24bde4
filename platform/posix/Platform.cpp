// platform/posix/Platform.cpp
// POSIX stand-ins for the Win32 services: a mutex for the critical section,
// standard error for the debugger output, SIGTRAP for the debugger break.
#include "platform/Platform.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace zarvo {
namespace Platform {

// Builds each mutex inside the caller's LockStorage, so a lock must be initialized first, stay at
// one address and be deleted last. The other functions keep no state between calls. The assertion
// stops a build whose mutex would overrun the bytes.
static_assert(sizeof(pthread_mutex_t) <= sizeof(LockStorage::Bytes),
              "LockStorage too small for a mutex");

static pthread_mutex_t* AsMutex(LockStorage& lock) {
  return reinterpret_cast<pthread_mutex_t*>(lock.Bytes);
}

void InitializeLock(LockStorage& lock) {
  // Default attributes: a thread that holds the lock must not enter it again.
  pthread_mutex_init(new (lock.Bytes) pthread_mutex_t, nullptr);
}
void EnterLock(LockStorage& lock) {
  pthread_mutex_lock(AsMutex(lock));
}
void LeaveLock(LockStorage& lock) {
  pthread_mutex_unlock(AsMutex(lock));
}
void DeleteLock(LockStorage& lock) {
  pthread_mutex_destroy(AsMutex(lock));
}

void WriteDebugOutput(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
  (void)ignored;
}

void BreakIntoDebugger() {
  // With neither a debugger nor a handler, the signal ends the process.
  raise(SIGTRAP);
}

bool PathExists(const char* path) {
  return access(path, F_OK) == 0;
}

std::string HostExecutablePath() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no NUL and cuts silently, so a count of 4096 may mean a cut path and gives the
  // empty string.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

char DirectorySeparator() {
  return '/';
}

void FormatText(char* buffer, size_t size, const char* format, va_list args) {
  vsnprintf(buffer, size, format, args);
}

}  // namespace Platform
}  // namespace zarvo
