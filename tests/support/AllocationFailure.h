// tests/support/AllocationFailure.h
// Makes the test program's operator new fail on demand, to show that an
// operation either completes or leaves everything as it was when memory
// runs out. Off unless armed; armed state is per process, not per thread.
#ifndef ZARVO_TESTS_SUPPORT_ALLOCATIONFAILURE_H
#define ZARVO_TESTS_SUPPORT_ALLOCATIONFAILURE_H

namespace zarvo_test {

// The next `allowed` allocations succeed, every later one throws
// std::bad_alloc, until DisarmAllocationFailure.
void FailAllocationsAfter(long allowed);
void DisarmAllocationFailure();
// Whether an armed failure has fired since the last FailAllocationsAfter.
bool AllocationFailureFired();

}  // namespace zarvo_test

#endif  // ZARVO_TESTS_SUPPORT_ALLOCATIONFAILURE_H
