// tools/win32/FileProbe.cpp
// _stat64 for the kind and size (the plain stat of a 32-bit program cannot
// hold a size of 2 GiB or more), _open for the permission to read.
#include "FileProbe.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

#if !defined(WIN32_LEAN_AND_MEAN)
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace zarvo_tool {

FileFacts ProbeFile(const std::string& path) {
  struct _stat64 info;
  if (_stat64(path.c_str(), &info) != 0) return FactsOfError(errno);
  FileFacts facts;
  if ((info.st_mode & _S_IFMT) == _S_IFDIR) {
    facts.State = FileState::Directory;
    return facts;
  }
  if ((info.st_mode & _S_IFMT) != _S_IFREG) {
    facts.State = FileState::NotRegular;
    return facts;
  }
  int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) return FactsOfError(errno);
  _close(fd);
  facts.State = FileState::Regular;
  facts.Size = static_cast<uint64_t>(info.st_size);
  return facts;
}

std::string SaveRefusal(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return "a directory, not a file";
  const std::string folder = FolderOf(path);
  const DWORD folderAttributes = GetFileAttributesA(folder.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES)
    return "no such folder " + folder;
  if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return folder + " is not a folder";
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return "the file may not be written";
  ULARGE_INTEGER available;
  if (GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr) &&
      available.QuadPart == 0)
    return "the disk is full";
  return "the system refused the write";
}

}  // namespace zarvo_tool
