// tools/posix/FileProbe.cpp
// stat for the kind and size of a file, open for the permission to read.
#include "FileProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarvo_tool {

// Asks the system about a path. ProbeFile tells whether it is a regular file that can be read, and
// how large, while SaveRefusal looks for a reason why a write was refused. Neither keeps state,
// and an answer describes only the moment of the call.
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
  // Only regular files get this far, as opening a pipe for reading could wait for a writer.
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return FactsOfError(errno);
  close(fd);
  facts.State = FileState::Regular;
  facts.Size = static_cast<uint64_t>(info.st_size);
  return facts;
}

std::string SaveRefusal(const std::string& path) {
  struct stat info;
  const bool exists = stat(path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return "a directory, not a file";
  const std::string folder = FolderOf(path);
  struct stat folderInfo;
  if (stat(folder.c_str(), &folderInfo) != 0) {
    return errno == ENOENT ? "no such folder " + folder
                           : folder + ": " + strerror(errno);
  }
  if (!S_ISDIR(folderInfo.st_mode)) return folder + " is not a folder";
  if (exists && access(path.c_str(), W_OK) != 0) {
    return errno == EROFS ? "a read-only file system"
                          : "the file may not be written";
  }
  // An unwritable folder explains the refusal only for a new file, because writing into an
  // existing one needs no new folder entry.
  if (access(folder.c_str(), W_OK) != 0) {
    if (errno == EROFS) return "a read-only file system";
    if (!exists)
      return "no new file may be made in " + folder + " (permission denied)";
  }
  struct statvfs space;
  if (statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0)
    return "the disk is full";
  return "the system refused the write";
}

}  // namespace zarvo_tool
