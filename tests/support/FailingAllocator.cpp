// tests/support/FailingAllocator.cpp
// Replaces every form of operator new and delete for the whole test
// program. Disarmed, they are malloc and free plus a count.
#include "tests/support/FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

enum class Arming { Off, Once, From };

// Armed only by single-threaded tests; the block count is shared by every
// thread of the concurrency tests.
Arming Mode = Arming::Off;
long Count = 0;  // Once: allocations until the failing one; From: allowed
bool Fired = false;
std::atomic<long> Live{0};

bool FailsNow() {
  switch (Mode) {
    case Arming::Off:
      return false;
    case Arming::Once:
      if (--Count != 0) return false;
      Mode = Arming::Off;
      return true;
    case Arming::From:
      if (Count == 0) return true;
      --Count;
      return false;
  }
  return false;
}

void* Allocate(std::size_t size, bool nothrow) {
  void* p = nullptr;
  if (FailsNow())
    Fired = true;
  else
    p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  Live.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void Free(void* p) {
  if (p == nullptr) return;
  Live.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

namespace zarvo_test {

void FailAllocation(long n) {
  Mode = n > 0 ? Arming::Once : Arming::Off;
  Count = n;
  Fired = false;
}

void FailAllocationsAfter(long allowed) {
  Mode = Arming::From;
  Count = allowed;
  Fired = false;
}

bool Disarm() {
  Mode = Arming::Off;
  return Fired;
}

long LiveBlocks() {
  return Live.load(std::memory_order_relaxed);
}

}  // namespace zarvo_test

void* operator new(std::size_t size) {
  return Allocate(size, false);
}
void* operator new[](std::size_t size) {
  return Allocate(size, false);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, true);
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Free(p);
}
