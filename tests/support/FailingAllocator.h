// tests/support/FailingAllocator.h
// The global operator new and new[] of the test programs: they count live
// blocks and, when armed, fail allocations on demand, to show that an
// operation either completes or leaves everything as it was when memory
// runs out. Off unless armed; the armed state is per process, so only a
// single-threaded test arms it.
#ifndef ZARVO_TESTS_SUPPORT_FAILINGALLOCATOR_H
#define ZARVO_TESTS_SUPPORT_FAILINGALLOCATOR_H

namespace zarvo_test {

// The n-th allocation from now (1: the next one) fails: the throwing forms
// throw std::bad_alloc, the nothrow forms answer null. Later allocations
// succeed again.
void FailAllocation(long n);
// The next `allowed` allocations succeed and every later one fails, until
// Disarm.
void FailAllocationsAfter(long allowed);
// No allocation fails any more; answers whether an armed failure fired.
bool Disarm();
// Blocks allocated through operator new or new[] and not yet freed.
long LiveBlocks();

}  // namespace zarvo_test

#endif  // ZARVO_TESTS_SUPPORT_FAILINGALLOCATOR_H
