// tests/support/win32/FileSaveSupport.cpp
// GetFileInformationByHandle for metadata; no killed child here.
#include "tests/support/FileSaveSupport.h"

#include <windows.h>

#include <cstdio>

namespace zarvo_test {

// Describes files through Win32 handles and attribute calls, and answers false or Unsupported for
// the FIFO and killed-child helpers so that callers can tell they are not available. FileIdentity
// is cut out of the text FileMetadata builds, so the two depend on the same format.
std::string FileMetadata(const std::string& path) {
  // Access 0 asks for metadata only, full sharing admits other openers, and backup semantics lets
  // a directory be opened too.
  HANDLE file = CreateFileA(
      path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  BY_HANDLE_FILE_INFORMATION info;
  BOOL ok = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!ok) return "";
  char text[256];
  snprintf(text, sizeof text,
           "volume %lx index %lx:%lx attributes %lx links %lu size %lu:%lu "
           "written %lx:%lx",
           info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
           info.dwFileAttributes, info.nNumberOfLinks, info.nFileSizeHigh,
           info.nFileSizeLow, info.ftLastWriteTime.dwHighDateTime,
           info.ftLastWriteTime.dwLowDateTime);
  return text;
}

std::string FileIdentity(const std::string& path) {
  std::string metadata = FileMetadata(path);
  // "volume 1a index 0:2b attributes 20 ..." becomes "volume 1a index 0:2b". An empty text has no
  // match and stays empty.
  return metadata.substr(0, metadata.find(" attributes"));
}

void SetAttributesToKeep(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

std::string AttributesToKeep(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return "";
  // Other bits are dropped, such as the archive bit that writing a file can set: hidden plus
  // archive, 0x22, gives "2".
  return std::to_string(attributes &
                        (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                         FILE_ATTRIBUTE_READONLY));
}

bool PermissionsBind() {
  return true;
}

bool WriteThroughFifo(const std::string&, const std::function<void()>&,
                      std::string*) {
  // The write callback is not run and the string is left untouched.
  return false;
}

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // Wine's ntdll exports this function; the one in Windows does not.
  return ntdll != nullptr &&
         GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Windows has no fork; a killed save is shown by the POSIX build.
bool ChildProcessesCanBeKilled() {
  return false;
}

void ChildMark() {}

ChildEnd RunChildKilledAt(void (*)(), int, bool, int) {
  // The body is never called.
  return ChildEnd::Unsupported;
}

}  // namespace zarvo_test
