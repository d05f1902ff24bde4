// tests/support/FileSaveSupport.h
// What the save tests need of the system beyond std::filesystem: a file's
// identity and metadata, whether permissions bind the process, and a child
// process killed in the middle of its work.
#ifndef ZARVO_TESTS_SUPPORT_FILESAVESUPPORT_H
#define ZARVO_TESTS_SUPPORT_FILESAVESUPPORT_H

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace zarvo_test {

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

inline void PutFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Everything a save must keep of a file, as one comparable text: its
// identity (inode, or volume and file index), type and permission bits or
// attributes, owner and group, link count, size and modification time.
// "" when the path names nothing.
std::string FileMetadata(const std::string& path);

// The file's identity alone: the same while the file is written in place,
// new when it is replaced.
std::string FileIdentity(const std::string& path);

// Gives the file attributes a new file would not have: permission bits
// 0640 and, where the process may (root), another owner and group
// (POSIX); the hidden attribute (Win32).
void SetAttributesToKeep(const std::string& path);
// Those attributes of the file, as text.
std::string AttributesToKeep(const std::string& path);

// Whether permission bits and read-only attributes stop this process from
// writing (they do not stop root).
bool PermissionsBind();

// Makes a FIFO at path and runs write while a reader holds it open (so
// write neither waits nor blocks); received: what the reader got. False
// where the system has no FIFOs.
bool WriteThroughFifo(const std::string& path,
                      const std::function<void()>& write,
                      std::string* received);

// Whether the tests run under Wine.
bool UnderWine();

enum class ChildEnd { Killed, Finished, Unsupported };

// Whether RunChildKilledAt can run here.
bool ChildProcessesCanBeKilled();

// Runs body in a child process. The child stops at its mark-th call of
// ChildMark() (counting from 1); the child is then killed with SIGKILL at
// once or, with resume set, after it has run on for delay microseconds.
// Finished: the child ended before that. Unsupported where the system
// cannot kill a child this way.
ChildEnd RunChildKilledAt(void (*body)(), int mark, bool resume,
                          int delayMicroseconds);
// In the child of RunChildKilledAt: reports that a point is reached and
// waits until the parent lets it go on. Does nothing elsewhere.
void ChildMark();

}  // namespace zarvo_test

#endif  // ZARVO_TESTS_SUPPORT_FILESAVESUPPORT_H
