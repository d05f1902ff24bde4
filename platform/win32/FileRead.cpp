// platform/win32/FileRead.cpp
// The Win32 calls behind reading a file: CreateFileA, GetFileType,
// GetFileSizeEx, ReadFile, CloseHandle.
#include <windows.h>

#include "platform/Platform.h"

namespace zarvo {
namespace Platform {

bool OpenFileToRead(const char* path, FileHandle* file, int64_t* size) {
  // Opening a pipe does not wait for it (a busy pipe fails); a directory
  // does not open without FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE handle =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // Pipes and character devices (CON, NUL, COM1) are no files.
  LARGE_INTEGER length;
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileSizeEx(handle, &length)) {
    CloseHandle(handle);
    return false;
  }
  *file = reinterpret_cast<FileHandle>(handle);
  *size = static_cast<int64_t>(length.QuadPart);
  return true;
}

long ReadFromFile(FileHandle file, char* data, size_t size) {
  const DWORD ask = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(file), data, ask, &got, nullptr))
    return -1;
  return static_cast<long>(got);
}

void CloseReadFile(FileHandle file) {
  CloseHandle(reinterpret_cast<HANDLE>(file));
}

}  // namespace Platform
}  // namespace zarvo
