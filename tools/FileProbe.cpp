// tools/FileProbe.cpp
#include "FileProbe.h"

#include <cerrno>
#include <cstring>

namespace zarvo_tool {

FileFacts FactsOfError(int error) {
  FileFacts facts;
  // ENOTDIR means a folder part of the path is itself a file, so nothing can exist at that path.
  if (error == ENOENT || error == ENOTDIR) {
    facts.State = FileState::Missing;
  } else if (error == EACCES || error == EPERM) {
    facts.State = FileState::NoPermission;
  } else {
    facts.State = FileState::Unreadable;
    // The text is copied into a string because strerror's buffer may be reused by a later call.
    facts.Error = strerror(error);
  }
  return facts;
}

std::string LoadRefusal(const FileFacts& facts) {
  switch (facts.State) {
    case FileState::Missing:
      return "no such file";
    case FileState::Directory:
      return "a directory, not a file";
    case FileState::NotRegular:
      return "not a regular file";
    case FileState::NoPermission:
      return "permission denied";
    case FileState::Unreadable:
      return facts.Error;
    case FileState::Regular:
      break;
  }
  // Only Regular gets here. A size of exactly 2147483646 passes; one byte more is refused.
  if (facts.Size > MaxLoadableBytes) {
    return std::to_string(facts.Size) + " bytes, over the module's limit of " +
           std::to_string(MaxLoadableBytes) + " bytes";
  }
  return std::string();
}

std::string FolderOf(const std::string& path) {
#if defined(_WIN32)
  // A drive colon counts as a separator: "C:a.xml" gives "C:.", the current folder of that drive.
  const size_t slash = path.find_last_of("/\\:");
  if (slash != std::string::npos && path[slash] == ':')
    return path.substr(0, slash + 1) + ".";
#else
  const size_t slash = path.rfind('/');
#endif
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", since cutting before the slash would leave an empty path.
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace zarvo_tool
