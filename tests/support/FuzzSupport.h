// tests/support/FuzzSupport.h
// What the fuzz targets share: a reader that turns the fuzzer's bytes into
// choices, numbers and texts, and text reading through the interface into
// heap buffers of exact size, so a write past the caller's length or a read
// past a text's end is a sanitizer report.
#ifndef ZARVO_TESTS_SUPPORT_FUZZSUPPORT_H
#define ZARVO_TESTS_SUPPORT_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zarvo_fuzz {

// Consumes the input from the front; an exhausted input answers zeros and
// empty texts, so every decoding is total.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : Data(data), Size(size) {}
  bool Empty() const { return Position >= Size; }
  uint8_t Byte();
  uint32_t Word();
  // A number in [0, count).
  uint32_t Below(uint32_t count) { return count == 0 ? 0 : Word() % count; }
  // Up to maxLength bytes, ended by the byte 0xFF or the input's end. NUL
  // bytes are kept; callers that pass the text as a C string stop there.
  std::string Text(size_t maxLength);
  // The rest of the input.
  std::string Rest();

 private:
  const uint8_t* Data;
  size_t Size;
  size_t Position = 0;
};

// A text reader of the interface: (buffer, length) -> answer.
typedef std::function<int32_t(char*, int32_t)> TextSlot;

// Reads a text result and checks the caller-buffer rule on the way: a null
// buffer or length <= 0 answers 0 and writes nothing; a buffer one byte too
// short is left untouched and answers 1; an exact buffer receives the text
// and its NUL. Aborts on any breach. Without a slot key, the first 200
// reads of an input check all of this; with one (0 to MaxSlotKeys - 1,
// one per slot read), the first reads of each key do. Later reads check
// only that the text fits `limit`, which bounds the expected length.
const int MaxSlotKeys = 32;
std::string ReadThrough(const TextSlot& slot, size_t limit, int key = -1);

// The same for the slots that answer nothing (GetDocumentText and the
// sub-document readers).
typedef std::function<void(char*, int32_t)> VoidTextSlot;
std::string ReadCopied(const VoidTextSlot& slot, size_t limit, int key = -1);

// Starts the counts of fully checked reads again (call once per input).
void NewInput();

// Ends the run with a message the fuzzer shows next to the input.
[[noreturn]] void Fail(const std::string& what);

}  // namespace zarvo_fuzz

#endif
