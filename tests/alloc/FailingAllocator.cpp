// tests/alloc/FailingAllocator.cpp
#include "tests/alloc/FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

// The test is single-threaded; plain counters suffice.
long Countdown = 0;  // 0: disarmed
// Stays set after the failure until the next FailAllocation, so Disarm can still report it.
bool Fired = false;
long Live = 0;

void* Allocate(std::size_t size, bool nothrow) {
  // Armed with 3, two allocations pass and the third brings the count to 0 and fails. At 0 the
  // test is skipped, so later ones succeed: one failure per arming.
  if (Countdown > 0 && --Countdown == 0) {
    Fired = true;
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  // malloc(0) may answer null, which would look like exhausted memory.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  ++Live;
  return p;
}

void Free(void* p) {
  // Deleting null is legal and was never counted, so it must not lower Live.
  if (p == nullptr) return;
  --Live;
  std::free(p);
}

}  // namespace

namespace zarvo_test {

void FailAllocation(long n) {
  Countdown = n;
  Fired = false;
}

bool Disarm() {
  Countdown = 0;
  return Fired;
}

long LiveBlocks() { return Live; }

}  // namespace zarvo_test

void* operator new(std::size_t size) { return Allocate(size, false); }
void* operator new[](std::size_t size) { return Allocate(size, false); }
// An exception leaving a noexcept function would end the process, so failure is answered as null
// here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, true);
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
