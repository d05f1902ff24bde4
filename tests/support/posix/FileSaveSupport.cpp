// tests/support/posix/FileSaveSupport.cpp
// stat for metadata, fork and SIGKILL for the killed child.
#include "tests/support/FileSaveSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zarvo_test {

// Reads and sets file attributes through stat, chmod and chown, and runs a function in a forked
// child that can be killed at a chosen point. The child reports each mark on one pipe and waits on
// a second for the parent's answer, so the parent decides at which mark the child stops. ToParent
// and FromParent hold the child's pipe ends and are set only after the fork.
std::string FileMetadata(const std::string& path) {
  struct stat s;
  if (stat(path.c_str(), &s) != 0) return "";
  char text[256];
  snprintf(text, sizeof text,
           "dev %llu ino %llu mode %o uid %u gid %u "
           "links %llu size %lld mtime %lld.%09ld",
           static_cast<unsigned long long>(s.st_dev),
           static_cast<unsigned long long>(s.st_ino),
           static_cast<unsigned>(s.st_mode), static_cast<unsigned>(s.st_uid),
           static_cast<unsigned>(s.st_gid),
           static_cast<unsigned long long>(s.st_nlink),
           static_cast<long long>(s.st_size),
           static_cast<long long>(s.st_mtim.tv_sec), s.st_mtim.tv_nsec);
  return text;
}

std::string FileIdentity(const std::string& path) {
  struct stat s;
  if (stat(path.c_str(), &s) != 0) return "";
  // A rewrite in place keeps both numbers; another file moved onto the path brings its own inode.
  return std::to_string(s.st_dev) + ":" + std::to_string(s.st_ino);
}

void SetAttributesToKeep(const std::string& path) {
  chmod(path.c_str(), 0640);
  // Giving a file to a foreign owner needs privilege, so other users test the mode alone.
  if (geteuid() == 0) {
    int ignored = chown(path.c_str(), 4321, 8765);
    (void)ignored;
  }
}

std::string AttributesToKeep(const std::string& path) {
  struct stat s;
  if (stat(path.c_str(), &s) != 0) return "";
  char text[64];
  // st_mode includes the file type: a regular file with 0640 reads as "mode 100640".
  snprintf(text, sizeof text, "mode %o uid %u gid %u",
           static_cast<unsigned>(s.st_mode), static_cast<unsigned>(s.st_uid),
           static_cast<unsigned>(s.st_gid));
  return text;
}

bool PermissionsBind() {
  return geteuid() != 0;
}

bool WriteThroughFifo(const std::string& path,
                      const std::function<void()>& write,
                      std::string* received) {
  if (mkfifo(path.c_str(), 0600) != 0) return false;
  // Opening the read end first, without blocking, lets the writer's open succeed at once. Nothing
  // is drained until write() returns, so its output must fit the pipe's buffer.
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (reader < 0) return false;
  write();
  received->clear();
  char buffer[4096];
  for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
    received->append(buffer, static_cast<size_t>(n));
  close(reader);
  return true;
}

bool UnderWine() {
  return false;
}

namespace {
int ToParent = -1, FromParent = -1;
}

bool ChildProcessesCanBeKilled() {
  return true;
}

void ChildMark() {
  // Outside a forked child the descriptors are still -1, so a body can also run directly.
  if (ToParent < 0) return;
  char byte = 'm';
  if (write(ToParent, &byte, 1) != 1 || read(FromParent, &byte, 1) != 1)
    _exit(3);
}

ChildEnd RunChildKilledAt(void (*body)(), int mark, bool resume,
                          int delayMicroseconds) {
  int up[2], down[2];
  if (pipe(up) != 0) return ChildEnd::Unsupported;
  if (pipe(down) != 0) {
    close(up[0]);
    close(up[1]);
    return ChildEnd::Unsupported;
  }
  // Empties the stdio buffers first, or the child would inherit pending output and could print it
  // twice.
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(up[0]);
    close(down[1]);
    ToParent = up[1];
    FromParent = down[0];
    body();
    _exit(0);
  }
  // With the parent's copy closed, read() returns 0 once the child exits, which ends the loop
  // below.
  close(up[1]);
  close(down[0]);
  bool reached = false;
  char byte;
  for (int seen = 0; child > 0 && read(up[0], &byte, 1) == 1;) {
    // With mark 3, marks 1 and 2 are answered with "g"; the third is not, so the child stays
    // blocked in ChildMark.
    if (++seen == mark) {
      reached = true;
      break;
    }
    if (write(down[1], "g", 1) != 1) break;
  }
  if (reached) {
    if (resume) {
      // With resume the child runs on for about the delay before the kill. It may exit first, and
      // then the result is Finished.
      if (write(down[1], "g", 1) == 1) usleep(delayMicroseconds);
    }
    kill(child, SIGKILL);
  }
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  close(up[0]);
  close(down[1]);
  if (child <= 0) return ChildEnd::Unsupported;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
    return ChildEnd::Killed;
  return ChildEnd::Finished;
}

}  // namespace zarvo_test
