// tools/StandardStreams.cpp
#include "StandardStreams.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace zarvo_tool {

bool ReadStandardInput(std::string& text, std::string& error) {
  text.clear();
  std::vector<char> block(1 << 16);
  while (true) {
    const size_t n = fread(block.data(), 1, block.size(), stdin);
    text.append(block.data(), n);
    if (n < block.size()) break;
  }
  if (ferror(stdin)) {
    error = "a read error on standard input";
    return false;
  }
  const void* nul = memchr(text.data(), '\0', text.size());
  if (nul != nullptr) {
    error = "standard input holds a NUL byte at offset " +
            std::to_string(static_cast<const char*>(nul) - text.data()) +
            ", where the module's text would end";
    return false;
  }
  return true;
}

bool WriteDocumentToStandardOutput(zarvo::IXmlDocument* d, uint64_t sizeHint) {
  // The text-result rule leaves a buffer that is too small untouched: a
  // byte that is not NUL at its end shows that, and the room doubles.
  uint64_t size = sizeHint + sizeHint / 8 + 4096;
  const uint64_t largest = 0x7FFFFFFF;
  std::vector<char> buffer;
  while (true) {
    if (size > largest) size = largest;
    std::vector<char>().swap(buffer);
    buffer.assign(static_cast<size_t>(size), '\x01');
    d->GetDocumentText(buffer.data(), static_cast<int32_t>(size));
    const void* end = memchr(buffer.data(), '\0', buffer.size());
    if (end != nullptr) {
      const size_t length = static_cast<size_t>(static_cast<const char*>(end) - buffer.data());
      return fwrite(buffer.data(), 1, length, stdout) == length && fflush(stdout) == 0;
    }
    if (size == largest) return false;
    size *= 2;
  }
}

}  // namespace zarvo_tool
