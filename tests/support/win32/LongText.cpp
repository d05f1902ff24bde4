// tests/support/win32/LongText.cpp
// A 32-bit process has no room for a text the module cannot index: the
// long text is not available there and its tests skip. An x64 process maps
// one two-chunk section (a chunk of 'a', then a chunk holding the NUL)
// many times into one range: a view of the first chunk for every full
// chunk of the text, then a view of the second.
#include "tests/support/LongText.h"

#include <windows.h>

#include <cstring>

namespace zarvo_test {

#if defined(_WIN64)
namespace {

const size_t Chunk = 1 << 20;  // a multiple of the allocation granularity

void UnmapViews(char* base, size_t count) {
  for (size_t i = 0; i < count; ++i) UnmapViewOfFile(base + i * Chunk);
}

// Maps the views at base, a range that was free a moment ago; false (and
// nothing mapped) when another mapping took part of it in between.
bool MapViews(HANDLE section, char* base, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    DWORD offset = i + 1 < count ? 0 : static_cast<DWORD>(Chunk);
    if (MapViewOfFileEx(section, FILE_MAP_READ, 0, offset, Chunk,
                        base + i * Chunk) == nullptr) {
      UnmapViews(base, i);
      return false;
    }
  }
  return true;
}

}  // namespace

LongText::LongText(size_t length) {
  HANDLE section =
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                         static_cast<DWORD>(2 * Chunk), nullptr);
  if (section == nullptr) return;
  if (char* fill = static_cast<char*>(
          MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 2 * Chunk))) {
    memset(fill, 'a', 2 * Chunk);
    fill[Chunk + length % Chunk] = '\0';
    UnmapViewOfFile(fill);
    const size_t count = length / Chunk + 1;
    for (int attempt = 0; attempt < 4 && Base == nullptr; ++attempt) {
      void* range =
          VirtualAlloc(nullptr, count * Chunk, MEM_RESERVE, PAGE_NOACCESS);
      if (range == nullptr) break;
      VirtualFree(range, 0, MEM_RELEASE);
      if (MapViews(section, static_cast<char*>(range), count)) {
        Base = static_cast<char*>(range);
        Mapped = count * Chunk;
      }
    }
  }
  // The views keep the section alive.
  CloseHandle(section);
}

LongText::~LongText() {
  if (Base != nullptr) UnmapViews(Base, Mapped / Chunk);
}
#else
LongText::LongText(size_t) {}
LongText::~LongText() {}
#endif

}  // namespace zarvo_test
