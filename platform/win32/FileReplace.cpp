// platform/win32/FileReplace.cpp
// The Win32 calls behind Platform::FileCalls: CreateFileA with CREATE_NEW,
// WriteFile, FlushFileBuffers, and ReplaceFileA (or MoveFileExA where
// there is nothing to replace).
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace zarvo {
namespace Platform {

namespace {

HANDLE AsHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

bool Exists(const char* path) {
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Looked up at run time: the module also loads on systems older than the
// call, which have no symbolic links either.
typedef DWORD(WINAPI* FinalPathFunction)(HANDLE, LPSTR, DWORD, DWORD);

std::string FollowLinks(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return path;
  FinalPathFunction finalPath = reinterpret_cast<FinalPathFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                             "GetFinalPathNameByHandleA")));
  if (finalPath == nullptr) return path;
  HANDLE file = CreateFileA(
      path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  char buffer[MAX_PATH + 8];
  DWORD n = finalPath(file, buffer, sizeof buffer, 0 /* VOLUME_NAME_DOS */);
  CloseHandle(file);
  if (n == 0 || n >= sizeof buffer) return path;
  std::string final(buffer, n);
  // The answer is in the \\?\ form; the plain form works with the rest of
  // the calls and keeps MAX_PATH.
  if (final.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + final.substr(8);
  if (final.compare(0, 4, "\\\\?\\") == 0) return final.substr(4);
  return final;
}

PathKind InspectPath(const char* path) {
  // \\.\ names a device or a pipe; opening a pipe would connect to it.
  if (std::strncmp(path, "\\\\.\\", 4) == 0) return PathKind::Other;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return PathKind::Other;
  // Opening for writing changes nothing and answers what a write would
  // meet: the read-only attribute, the security descriptor, another
  // program's sharing mode.
  HANDLE file =
      CreateFileA(path, GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        attributes == INVALID_FILE_ATTRIBUTES)
      return PathKind::Missing;
    return PathKind::ReadOnlyFile;
  }
  DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_DISK ? PathKind::WritableFile : PathKind::Other;
}

// The new file's attributes and security descriptor come from the old one
// when ReplaceFileA puts it in place; like is not needed.
CreateResult CreateNew(const char* path, const char*, FileHandle* file) {
  // Beyond MAX_PATH the call fails as if the folder did not exist.
  if (std::strlen(path) >= MAX_PATH) return CreateResult::NotPermitted;
  HANDLE created = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (created == INVALID_HANDLE_VALUE) {
    switch (GetLastError()) {
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS:
        return CreateResult::NameTaken;
      case ERROR_ACCESS_DENIED:
      case ERROR_FILENAME_EXCED_RANGE:
      case ERROR_INVALID_NAME:
        return CreateResult::NotPermitted;
      default:
        return CreateResult::Failed;
    }
  }
  *file = reinterpret_cast<FileHandle>(created);
  return CreateResult::Created;
}

long Write(FileHandle file, const char* data, size_t size) {
  DWORD count = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  DWORD written = 0;
  if (!WriteFile(AsHandle(file), data, count, &written, nullptr)) return -1;
  return static_cast<long>(written);
}

bool Sync(FileHandle file) {
  return FlushFileBuffers(AsHandle(file)) != 0;
}

bool Close(FileHandle file) {
  return CloseHandle(AsHandle(file)) != 0;
}

bool Rename(const char* source, const char* target) {
  return MoveFileExA(source, target,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

ReplaceResult Replace(const char* source, const char* target,
                      const char* backup) {
  if (!Exists(target))
    return Rename(source, target) ? ReplaceResult::Replaced
                                  : ReplaceResult::Failed;
  if (ReplaceFileA(target, source, backup, 0, nullptr, nullptr))
    return ReplaceResult::ReplacedKeepingOld;
  // ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the old file was moved to the
  // backup name and the new one could not follow; the old one goes back.
  if (!Exists(target) && Exists(backup)) Rename(backup, target);
  return ReplaceResult::Failed;
}

// Win32 has no call that makes a rename durable beyond MOVEFILE_WRITE_THROUGH.
bool SyncDirectory(const char*) {
  return true;
}

bool Remove(const char* path) {
  return DeleteFileA(path) != 0;
}

FileCalls Calls = {FollowLinks, InspectPath, CreateNew, Write,         Sync,
                   Close,       Replace,     Rename,    SyncDirectory, Remove};

}  // namespace

FileCalls& SaveFileCalls() {
  return Calls;
}

}  // namespace Platform
}  // namespace zarvo
