// tools/TextResult.h
// Reads a text result of the interface whole: a text that does not fit
// leaves the caller's buffer untouched, so a buffer that holds no NUL
// after the call was too small and the call is made again with twice the
// room. Only reading slots go through here; they change nothing, so the
// repeated call answers the same text.
#ifndef ZARVO_TOOLS_TEXTRESULT_H
#define ZARVO_TOOLS_TEXTRESULT_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zarvo_tool {

// call (buffer, length) performs the slot and returns its answer, which
// is kept in result. False, with text empty, when the text did not fit
// even 1 GiB.
template <typename Call>
bool ReadWholeText(Call call, std::string& text, int32_t& result) {
  text.clear();
  for (size_t size = 256; size <= (size_t{1} << 30); size *= 2) {
    std::vector<char> buffer(size, '\xFF');  // no NUL: shows "untouched"
    result = call(buffer.data(), static_cast<int32_t>(size));
    const void* end = memchr(buffer.data(), '\0', size);
    if (end != nullptr) {
      text.assign(buffer.data(),
                  static_cast<size_t>(static_cast<const char*>(end) - buffer.data()));
      return true;
    }
  }
  return false;
}

// The whole text of a reading slot whose answer is not needed.
template <typename Call>
std::string ReadWholeText(Call call) {
  std::string text;
  int32_t result = 0;
  ReadWholeText([&call](char* b, int32_t n) { call(b, n); return int32_t{0}; },
                text, result);
  return text;
}

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_TEXTRESULT_H
