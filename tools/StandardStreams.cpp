// tools/StandardStreams.cpp
#include "StandardStreams.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "HostPlatform.h"

namespace zarvo_tool {

// Moves whole documents between the standard streams and memory or a module document. Input is
// collected in blocks and refused if it holds a NUL; output goes either through a temporary file
// or through a buffer that grows until the text fits. A false result from writing can follow
// partial output.
bool ReadStandardInput(std::string& text, std::string& error) {
  text.clear();
  std::vector<char> block(1 << 16);
  while (true) {
    const size_t n = fread(block.data(), 1, block.size(), stdin);
    text.append(block.data(), n);
    // A short block means end of input or an error; ferror below tells them apart.
    if (n < block.size()) break;
  }
  if (ferror(stdin)) {
    error = "a read error on standard input";
    return false;
  }
  const void* nul = memchr(text.data(), '\0', text.size());
  if (nul != nullptr) {
    // For the bytes a, b, NUL, c the offset reported is 2.
    error = "standard input holds a NUL byte at offset " +
            std::to_string(static_cast<const char*>(nul) - text.data()) +
            ", where the module's text would end";
    return false;
  }
  return true;
}

namespace {

// The saved file's bytes copied to standard output, the file then removed.
bool WriteSavedCopy(zarvo::IXmlDocument* d) {
  const std::string temporary = NewTemporaryFile();
  if (temporary.empty()) return false;
  bool written = false;
  if (d->SaveToFile(temporary.c_str())) {
    if (FILE* copy = fopen(temporary.c_str(), "rb")) {
      std::vector<char> block(1 << 20);
      written = true;
      size_t n;
      while (written && (n = fread(block.data(), 1, block.size(), copy)) > 0)
        written = fwrite(block.data(), 1, n, stdout) == n;
      written = written && !ferror(copy) && fflush(stdout) == 0;
      fclose(copy);
    }
  }
  // Runs after the file is closed, and also when saving or opening failed, so no temporary file is
  // left by those paths.
  remove(temporary.c_str());
  return written;
}

}  // namespace

bool WriteDocumentToStandardOutput(zarvo::IXmlDocument* d, uint64_t sizeHint,
                                   bool fromFile) {
  if (fromFile) return WriteSavedCopy(d);
  // The text-result rule leaves a buffer that is too small untouched: a
  // byte that is not NUL at its end shows that, and the room doubles.
  uint64_t size = sizeHint + sizeHint / 8 + 4096;
  const uint64_t largest = 0x7FFFFFFF;
  std::vector<char> buffer;
  while (true) {
    if (size > largest) size = largest;
    // Frees the old block before the larger one is allocated, so both are not held at once.
    std::vector<char>().swap(buffer);
    buffer.assign(static_cast<size_t>(size), '\x01');
    d->GetDocumentText(buffer.data(), static_cast<int32_t>(size));
    const void* end = memchr(buffer.data(), '\0', buffer.size());
    if (end != nullptr) {
      const size_t length =
          static_cast<size_t>(static_cast<const char*>(end) - buffer.data());
      return fwrite(buffer.data(), 1, length, stdout) == length &&
             fflush(stdout) == 0;
    }
    // The length parameter is an int32_t, so no larger buffer can be offered.
    if (size == largest) return false;
    size *= 2;
  }
}

}  // namespace zarvo_tool
