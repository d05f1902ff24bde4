// tools/posix/FileProbe.cpp
// stat for the kind and size of a file, open for the permission to read.
#include "FileProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zarvo_tool {

FileFacts ProbeFile(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return FactsOfError(errno);
  FileFacts facts;
  if (S_ISDIR(info.st_mode)) {
    facts.State = FileState::Directory;
    return facts;
  }
  if (!S_ISREG(info.st_mode)) {
    facts.State = FileState::NotRegular;
    return facts;
  }
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return FactsOfError(errno);
  close(fd);
  facts.State = FileState::Regular;
  facts.Size = static_cast<uint64_t>(info.st_size);
  return facts;
}

}  // namespace zarvo_tool
