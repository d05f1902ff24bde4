// bench/BenchInputs.h
// The documents the benchmarks run on: files read from disk (the real XML
// that Debian packages ship, found by bench/run) and generated documents of
// four shapes, built deterministically so every run measures the same bytes.
#ifndef ZARVO_BENCH_BENCHINPUTS_H
#define ZARVO_BENCH_BENCHINPUTS_H

#include <string>
#include <vector>

namespace zarvo_bench {

struct BenchInput {
  std::string Label;  // file name, or shape-size for a generated one
  std::string Bytes;  // the whole document
  bool Real = false;  // a shipped file rather than a generated document
  std::string Path;   // the file it was read from; empty for a generated one
};

// Reads a file whole; false when it cannot be read or holds a NUL byte
// (the module's texts end at the first NUL, pugixml's do not).
bool ReadInput(const std::string& path, BenchInput& input);

// Shapes: "flat" (one root, many small elements with an attribute and a
// text), "deep" (chains nested 256 levels deep), "attrs" (empty elements
// with eight attributes each), "text" (paragraphs of 1-3 KB character data
// with entity references). The result is at least `bytes` long and ends
// with the root's end tag. Unknown shapes give an empty text.
std::string GenerateDocument(const std::string& shape, size_t bytes);

// A flat document of about `bytes` bytes: <root> and `item` children
// (the edit benchmarks use it).
std::string FlatDocument(size_t bytes);

// The flat document with exactly `items` item lines (the edit passes).
std::string ItemDocument(int64_t items);

}  // namespace zarvo_bench

#endif
