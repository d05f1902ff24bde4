// platform/posix/FileReplace.cpp
// The POSIX calls behind Platform::FileCalls: open with O_EXCL, write,
// fsync, a hard link to keep the old file, rename, and fsync of the
// directory.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/Platform.h"

namespace zarvo {
namespace Platform {

namespace {

// Where path's last component starts: the directory part is path[0, n).
size_t DirectoryLength(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string FollowLinks(const char* path) {
  std::string at = path;
  // As many links as the kernel follows in one path; a longer chain fails
  // later as it would fail an open.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    char buffer[PATH_MAX];
    ssize_t n = readlink(at.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) break;
    std::string link(buffer, static_cast<size_t>(n));
    at = link[0] == '/' ? link : at.substr(0, DirectoryLength(at)) + link;
  }
  return at;
}

PathKind InspectPath(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0) return PathKind::Missing;
  if (!S_ISREG(status.st_mode)) return PathKind::Other;
  // The effective ids decide, as they decide an open for writing.
  return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0
             ? PathKind::WritableFile
             : PathKind::ReadOnlyFile;
}

CreateResult CreateNew(const char* path, const char* like, FileHandle* file) {
  struct stat model;
  bool copy =
      like != nullptr && stat(like, &model) == 0 && S_ISREG(model.st_mode);
  // 0600 until the model's bits are set: the text is never readable by
  // more users than the old file allowed.
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                copy ? 0600 : 0666);
  if (fd < 0) {
    switch (errno) {
      case EEXIST:
        return CreateResult::NameTaken;
      case EACCES:
      case EPERM:
      case ENAMETOOLONG:
        return CreateResult::NotPermitted;
      default:
        return CreateResult::Failed;
    }
  }
  if (copy) {
    // The owner first: a change of owner clears the set-id bits.
    if (fchown(fd, model.st_uid, model.st_gid) != 0) {
      int ignored = fchown(fd, static_cast<uid_t>(-1), model.st_gid);
      (void)ignored;
    }
    int ignored = fchmod(fd, model.st_mode & 07777);
    (void)ignored;
  }
  *file = fd;
  return CreateResult::Created;
}

long Write(FileHandle file, const char* data, size_t size) {
  if (size > (1u << 30)) size = 1u << 30;
  for (;;) {
    ssize_t n = write(static_cast<int>(file), data, size);
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

bool Sync(FileHandle file) {
  return fsync(static_cast<int>(file)) == 0;
}

bool Close(FileHandle file) {
  return close(static_cast<int>(file)) == 0;
}

ReplaceResult Replace(const char* source, const char* target,
                      const char* backup) {
  // The link fails where target is missing or the file system has no hard
  // links; the replace goes on without a backup then.
  bool kept = link(target, backup) == 0;
  if (rename(source, target) == 0)
    return kept ? ReplaceResult::ReplacedKeepingOld : ReplaceResult::Replaced;
  if (kept) unlink(backup);
  return ReplaceResult::Failed;
}

bool Rename(const char* source, const char* target) {
  return rename(source, target) == 0;
}

bool SyncDirectory(const char* path) {
  std::string at = path;
  size_t n = DirectoryLength(at);
  std::string directory = n == 0 ? "." : at.substr(0, n);
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a directory and say so.
  bool ok = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  close(fd);
  return ok;
}

bool Remove(const char* path) {
  return unlink(path) == 0;
}

FileCalls Calls = {FollowLinks, InspectPath, CreateNew, Write,         Sync,
                   Close,       Replace,     Rename,    SyncDirectory, Remove};

}  // namespace

FileCalls& SaveFileCalls() {
  return Calls;
}

}  // namespace Platform
}  // namespace zarvo
