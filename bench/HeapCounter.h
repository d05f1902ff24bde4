// bench/HeapCounter.h
// Heap accounting for the benchmark binary: every malloc, calloc, realloc,
// aligned allocation and free of the process (operator new included, since
// it allocates through malloc) passes through the replacements in
// HeapCounter.cpp. While counting is on, the bytes in use and their peak
// are tracked by each block's usable size, so the figure is what the heap
// really holds for the document, rounding slack included.
#ifndef ZARVO_BENCH_HEAPCOUNTER_H
#define ZARVO_BENCH_HEAPCOUNTER_H

#include <cstddef>
#include <cstdint>

namespace zarvo_bench {

struct HeapFigures {
  int64_t PeakBytes = 0;    // highest bytes in use since StartCounting
  int64_t LiveBytes = 0;    // bytes in use now, relative to StartCounting
  int64_t Allocations = 0;  // blocks handed out since StartCounting
};

// Starts counting from zero. Not reentrant; the benchmarks run on one thread.
void StartCounting();
HeapFigures CurrentFigures();
HeapFigures StopCounting();

}  // namespace zarvo_bench

#endif
