// tools/FileProbe.h
// Why a file cannot be loaded, found on the host side before the module
// is asked: the module answers only 0 for every failed load, so the reason
// a person needs (no such file, a directory, no permission, too large) is
// read from the file system here. tools/posix/ and tools/win32/ implement
// ProbeFile; the messages are built in one place, FileProbe.cpp.
#ifndef ZARVO_TOOLS_FILEPROBE_H
#define ZARVO_TOOLS_FILEPROBE_H

#include <cstdint>
#include <string>

namespace zarvo_tool {

enum class FileState {
  Regular,  // a regular file that could be opened for reading
  Missing,  // no such file or directory
  Directory,
  NotRegular,    // a device, pipe or socket
  NoPermission,  // exists, but may not be read
  Unreadable,    // any other failure of stat or open; Error says which
};

struct FileFacts {
  FileState State = FileState::Unreadable;
  uint64_t Size = 0;  // bytes, for a regular file
  std::string Error;  // the system's text, for Unreadable
};

// What the file system says of path; opens the file to learn whether it
// may be read, and closes it again.
FileFacts ProbeFile(const std::string& path);

// The facts of a file whose stat or open failed with this errno value.
FileFacts FactsOfError(int error);

// The largest text the module loads, in bytes: offsets are signed 32-bit
// and the text keeps one position free behind its end.
const uint64_t MaxLoadableBytes = 0x7FFFFFFE;

// The reason a file with these facts cannot be loaded ("no such file",
// "2362232012 bytes, over the module's limit of 2147483646"), or "" when
// it may be handed to LoadFromFile.
std::string LoadRefusal(const FileFacts& facts);

// The likely reason why SaveToFile could not write path, from the file
// system after the fact: a directory, no such folder, a read-only file or
// file system, no permission in the folder, a full disk; else that the
// system refused the write.
std::string SaveRefusal(const std::string& path);

// The folder a file of path is made in: "." for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_FILEPROBE_H
