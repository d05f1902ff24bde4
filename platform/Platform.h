// platform/Platform.h
// One function per operating-system service the module uses. The bodies in
// platform/posix/ and platform/win32/ only call the system; every decision
// (message texts, default paths, when to lock) lives in host/. This is the
// bottom layer: it includes nothing of the module's other folders.
#ifndef ZARVO_PLATFORM_H
#define ZARVO_PLATFORM_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>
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

// MARK: Reading a file (FileRead.cpp)

// An open file: a descriptor (POSIX) or a HANDLE (Win32).
using FileHandle = intptr_t;

// Opens path for reading without waiting for anything (a FIFO without a
// writer, a device, a pipe), and keeps it open only when it is a regular
// file (links followed): then true with its handle and size as the system
// reports it. False, with nothing open, when it cannot be opened or is a
// directory, FIFO, socket, pipe, character or block device.
bool OpenFileToRead(const char* path, FileHandle* file, int64_t* size);
// Reads at most size bytes at the file's position: the count read, 0 at
// its end, -1 on an error.
long ReadFromFile(FileHandle file, char* data, size_t size);
void CloseReadFile(FileHandle file);

// MARK: Replacing a file (FileReplace.cpp)
// The system calls a save makes, one service each. The order of the steps,
// the names of the temporary files and what to do on failure are decided
// in markup/read/.

// What a path names, links followed.
enum class PathKind {
  Missing,       // nothing yet (or a directory on the way is missing)
  WritableFile,  // a regular file the process may open for writing
  ReadOnlyFile,  // a regular file it may not
  Other,         // a directory, a device, a FIFO or a socket
};

enum class CreateResult {
  Created,
  NameTaken,     // a file of that name exists: try another name
  NotPermitted,  // the directory refuses a new file (no write access, a
                 // name it cannot take) where the target may still be
                 // writable
  Failed,        // any other error (no space, I/O error, no directory)
};

enum class ReplaceResult {
  Failed,              // nothing moved: target and source as they were
  Replaced,            // the target is the source now; the old file is gone
  ReplacedKeepingOld,  // the same, and the old file is under the backup name
};

// Every call goes through this table so that a test can replace one entry
// and fail that step; nothing else changes it.
struct FileCalls {
  // The file a chain of symbolic links at path ends at (the last link's
  // destination when that does not exist); path itself when it is no link.
  std::string (*FollowLinks)(const char* path);
  PathKind (*InspectPath)(const char* path);
  // Creates path exclusively for writing. Where like names a regular file
  // (POSIX), the new file takes its permission bits and, where the process
  // may set them, its owner and group; else the default of a new file.
  CreateResult (*CreateNew)(const char* path, const char* like,
                            FileHandle* file);
  // Writes at most size bytes at the file's position: the count written,
  // or -1 on an error.
  long (*Write)(FileHandle file, const char* data, size_t size);
  // Flushes the file's data and metadata to the device.
  bool (*Sync)(FileHandle file);
  bool (*Close)(FileHandle file);
  // Puts source in place of target in one step. Where target exists it is
  // kept under the name backup if the system can (a hard link, POSIX; the
  // replace's backup, Win32); on Win32 the new file takes the old one's
  // attributes and security descriptor. On failure target is as it was
  // and source still exists.
  ReplaceResult (*Replace)(const char* source, const char* target,
                           const char* backup);
  // Renames source over target in one step, replacing it.
  bool (*Rename)(const char* source, const char* target);
  // Makes the last changes to the directory holding path durable (POSIX);
  // true where the system has nothing to sync.
  bool (*SyncDirectory)(const char* path);
  bool (*Remove)(const char* path);
};
FileCalls& SaveFileCalls();

}  // namespace Platform
}  // namespace zarvo

#endif  // ZARVO_PLATFORM_H
