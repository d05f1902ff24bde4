// tests/alloc/FailingAllocator.h
// The global operator new and new[] of the allocation-failure tests: they
// count live blocks and, when armed, fail one chosen allocation. Linked only
// into that test executable, so no other test runs with it.
#ifndef ZARVO_TESTS_ALLOC_FAILINGALLOCATOR_H
#define ZARVO_TESTS_ALLOC_FAILINGALLOCATOR_H

namespace zarvo_test {

// The n-th allocation from now (1: the next one) fails: the throwing forms
// throw std::bad_alloc, the nothrow forms answer null. Later allocations
// succeed again.
void FailAllocation(long n);
// No allocation fails any more; answers whether the armed one was reached.
bool Disarm();
// Blocks allocated through operator new or new[] and not yet freed.
long LiveBlocks();

}  // namespace zarvo_test

#endif
