// tools/win32/FileProbe.cpp
// _stat64 for the kind and size (the plain stat of a 32-bit program cannot
// hold a size of 2 GiB or more), _open for the permission to read.
#include "FileProbe.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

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

}  // namespace zarvo_tool
