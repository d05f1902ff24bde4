// platform/posix/FileRead.cpp
// The POSIX calls behind reading a file: open without blocking, fstat,
// read, close.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/Platform.h"

namespace zarvo {
namespace Platform {

bool OpenFileToRead(const char* path, FileHandle* file, int64_t* size) {
  // O_NONBLOCK: an open of a FIFO without a writer returns at once instead
  // of waiting for one; it changes nothing for a regular file.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return false;
  }
  *file = fd;
  *size = static_cast<int64_t>(status.st_size);
  return true;
}

long ReadFromFile(FileHandle file, char* data, size_t size) {
  if (size > static_cast<size_t>(LONG_MAX))
    size = static_cast<size_t>(LONG_MAX);
  for (;;) {
    ssize_t n = read(static_cast<int>(file), data, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

void CloseReadFile(FileHandle file) {
  close(static_cast<int>(file));
}

}  // namespace Platform
}  // namespace zarvo
