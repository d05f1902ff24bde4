// bench/HeapCounter.cpp
// Replaces the C allocator of the benchmark binary with thin wrappers over
// glibc's own entry points, so that every allocation of the module, of
// pugixml and of the standard library can be counted while a document is
// alive. Counting costs one flag test per call while it is off.
#include "HeapCounter.h"

#include <malloc.h>

#include <cerrno>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

bool Counting = false;
int64_t Live = 0;
int64_t Peak = 0;
int64_t Count = 0;

inline void Added(void* block) {
  if (!Counting || block == nullptr) return;
  Live += static_cast<int64_t>(malloc_usable_size(block));
  ++Count;
  if (Live > Peak) Peak = Live;
}

inline void Removed(void* block) {
  if (!Counting || block == nullptr) return;
  Live -= static_cast<int64_t>(malloc_usable_size(block));
}

}  // namespace

namespace zarvo_bench {

void StartCounting() {
  Live = Peak = Count = 0;
  Counting = true;
}

HeapFigures CurrentFigures() {
  HeapFigures figures;
  figures.PeakBytes = Peak;
  figures.LiveBytes = Live;
  figures.Allocations = Count;
  return figures;
}

HeapFigures StopCounting() {
  HeapFigures figures = CurrentFigures();
  Counting = false;
  return figures;
}

}  // namespace zarvo_bench

extern "C" {

void* malloc(size_t size) {
  void* block = __libc_malloc(size);
  Added(block);
  return block;
}

void* calloc(size_t count, size_t size) {
  void* block = __libc_calloc(count, size);
  Added(block);
  return block;
}

void* realloc(void* block, size_t size) {
  Removed(block);
  void* moved = __libc_realloc(block, size);
  if (moved == nullptr && size != 0) {
    Added(block);  // the old block is still in use
    return nullptr;
  }
  Added(moved);
  return moved;
}

void free(void* block) {
  Removed(block);
  __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
  void* block = __libc_memalign(alignment, size);
  Added(block);
  return block;
}

void* aligned_alloc(size_t alignment, size_t size) {
  return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
    return EINVAL;
  void* block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}

void* valloc(size_t size) {
  return memalign(4096, size);
}

}  // extern "C"
