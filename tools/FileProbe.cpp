// tools/FileProbe.cpp
#include "FileProbe.h"

#include <cerrno>
#include <cstring>

namespace zarvo_tool {

FileFacts FactsOfError(int error) {
  FileFacts facts;
  // ENOTDIR means a directory part of the path is itself a file, as in "a.xml/b", so nothing can
  // exist there.
  if (error == ENOENT || error == ENOTDIR) {
    facts.State = FileState::Missing;
  } else if (error == EACCES || error == EPERM) {
    facts.State = FileState::NoPermission;
  } else {
    facts.State = FileState::Unreadable;
    // Copied into the string at once, because a later strerror call may overwrite its buffer.
    facts.Error = strerror(error);
  }
  return facts;
}

std::string LoadRefusal(const FileFacts& facts) {
  switch (facts.State) {
    case FileState::Missing: return "no such file";
    case FileState::Directory: return "a directory, not a file";
    case FileState::NotRegular: return "not a regular file";
    case FileState::NoPermission: return "permission denied";
    case FileState::Unreadable: return facts.Error;
    // Only a regular file goes on to the size check.
    case FileState::Regular: break;
  }
  // The limit itself passes: 2147483646 bytes load, 2147483647 are refused.
  if (facts.Size > MaxLoadableBytes) {
    return std::to_string(facts.Size) + " bytes, over the module's limit of " +
           std::to_string(MaxLoadableBytes) + " bytes";
  }
  return std::string();
}

}  // namespace zarvo_tool
