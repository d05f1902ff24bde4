// tests/support/FuzzSupport.cpp
#include "tests/support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zarvo_fuzz {

uint8_t FuzzInput::Byte() {
  return Empty() ? 0 : Data[Position++];
}

uint32_t FuzzInput::Word() {
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
  return w;
}

std::string FuzzInput::Text(size_t maxLength) {
  std::string text;
  while (!Empty() && text.size() < maxLength) {
    uint8_t b = Data[Position++];
    if (b == 0xFF) break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

std::string FuzzInput::Rest() {
  std::string rest(reinterpret_cast<const char*>(Data) + Position,
                   Size - Position);
  Position = Size;
  return rest;
}

void Fail(const std::string& what) {
  fprintf(stderr, "zarvo fuzz: %s\n", what.c_str());
  abort();
}

namespace {

const char Marker = '\x5A';
const int FullyCheckedReads = 200;
const int FullyCheckedPerKey = 4;
int ReadsThisInput = 0;
int ReadsOfKey[MaxSlotKeys];

bool FullyChecked(int key) {
  if (key < 0 || key >= MaxSlotKeys)
    return ++ReadsThisInput <= FullyCheckedReads;
  return ++ReadsOfKey[key] <= FullyCheckedPerKey;
}

// A heap buffer of exactly `length` bytes filled with the marker.
std::unique_ptr<char[]> MarkedBuffer(size_t length) {
  std::unique_ptr<char[]> buffer(new char[length]);
  memset(buffer.get(), Marker, length);
  return buffer;
}

bool Untouched(const char* buffer, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (buffer[i] != Marker) return false;
  return true;
}

// Reads the text in a buffer large enough for `limit` bytes, then checks
// the exact and the one-short buffer. `call` answers the slot's result, or
// 1 for the slots that answer nothing.
std::string ReadChecked(const std::function<int32_t(char*, int32_t)>& call,
                        bool answers, size_t limit, int key) {
  // The rule for null, empty and short buffers is checked on the first
  // reads of every input; later reads take the text alone, which keeps a
  // walk over a large document fast.
  bool full = FullyChecked(key);
  if (full) {
    if (answers && call(nullptr, 16) != 0) Fail("null buffer answered 1");
    std::unique_ptr<char[]> one = MarkedBuffer(1);
    if (answers && call(one.get(), 0) != 0) Fail("length 0 answered 1");
    if (!Untouched(one.get(), 1)) Fail("length 0 wrote into the buffer");
    if (answers && call(one.get(), -1) != 0) Fail("length -1 answered 1");
    if (!Untouched(one.get(), 1)) Fail("length -1 wrote into the buffer");
  }

  // One wide buffer per size, kept between calls: filling a fresh one for
  // every read would cost more than the reads.
  static std::unique_ptr<char[]> wideBuffer;
  static size_t wideSize = 0;
  size_t wide = limit + 1;
  if (wide != wideSize) {
    wideBuffer.reset(new char[wide]);
    wideSize = wide;
  }
  char* big = wideBuffer.get();
  big[wide - 1] = Marker;
  if (call(big, static_cast<int32_t>(wide)) != 1)
    Fail("a usable buffer answered 0");
  const void* nul = memchr(big, '\0', wide);
  if (nul == nullptr) Fail("text result longer than its limit");
  std::string text(big, static_cast<const char*>(nul) - big);

  if (!full) return text;
  std::unique_ptr<char[]> exact = MarkedBuffer(text.size() + 1);
  call(exact.get(), static_cast<int32_t>(text.size() + 1));
  if (memcmp(exact.get(), text.c_str(), text.size() + 1) != 0)
    Fail("a second read of the same text differs");
  if (!text.empty()) {
    std::unique_ptr<char[]> shorter = MarkedBuffer(text.size());
    if (call(shorter.get(), static_cast<int32_t>(text.size())) != 1)
      Fail("a buffer too short answered 0");
    if (!Untouched(shorter.get(), text.size()))
      Fail("a text that does not fit was written");
  }
  return text;
}

}  // namespace

void NewInput() {
  ReadsThisInput = 0;
  for (int& n : ReadsOfKey) n = 0;
}

std::string ReadThrough(const TextSlot& slot, size_t limit, int key) {
  return ReadChecked(slot, true, limit, key);
}

std::string ReadCopied(const VoidTextSlot& slot, size_t limit, int key) {
  return ReadChecked(
      [&](char* b, int32_t n) {
        slot(b, n);
        return 1;
      },
      false, limit, key);
}

}  // namespace zarvo_fuzz
