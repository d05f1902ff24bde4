// tests/support/posix/LongText.cpp
// The long text as many shared mappings of a two-chunk temporary file: a
// chunk of 'a' for every full chunk, then a chunk holding the NUL.
#include "tests/support/LongText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace zarvo_test {

namespace {
const size_t Chunk = 1 << 20;
}

LongText::LongText(size_t length) {
  if (sizeof(void*) < 8) return;
  char path[] = "/tmp/zarvo-longtext-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return;
  unlink(path);
  std::string chunks(2 * Chunk, 'a');
  chunks[Chunk + length % Chunk] = '\0';
  bool written = write(fd, chunks.data(), chunks.size()) ==
                 static_cast<ssize_t>(chunks.size());
  const size_t count = length / Chunk + 1;
  void* base = written
                   ? mmap(nullptr, count * Chunk, PROT_NONE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                   : MAP_FAILED;
  if (base == MAP_FAILED) {
    close(fd);
    return;
  }
  char* at = static_cast<char*>(base);
  for (size_t i = 0; i < count; ++i) {
    off_t offset = i + 1 < count ? 0 : static_cast<off_t>(Chunk);
    if (mmap(at + i * Chunk, Chunk, PROT_READ, MAP_SHARED | MAP_FIXED, fd,
             offset) == MAP_FAILED) {
      munmap(base, count * Chunk);
      close(fd);
      return;
    }
  }
  close(fd);
  Base = at;
  Mapped = count * Chunk;
}

LongText::~LongText() {
  if (Base != nullptr) munmap(Base, Mapped);
}

}  // namespace zarvo_test
