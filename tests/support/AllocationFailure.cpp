// tests/support/AllocationFailure.cpp
// Replaces the plain and array forms of operator new and delete for the
// whole test program. Disarmed, they are malloc and free.
#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

bool Armed = false;
bool Fired = false;
long Remaining = 0;

void* Allocate(std::size_t size) {
  if (Armed) {
    if (Remaining == 0) {
      Fired = true;
      throw std::bad_alloc();
    }
    --Remaining;
  }
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace zarvo_test {

void FailAllocationsAfter(long allowed) {
  Remaining = allowed;
  Fired = false;
  Armed = true;
}
void DisarmAllocationFailure() { Armed = false; }
bool AllocationFailureFired() { return Fired; }

}  // namespace zarvo_test

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
