// tests/hostcheck/msvc/HostRuntime.cpp
// Entry point, output and the C runtime pieces of the freestanding hosts.
#include "tests/hostcheck/msvc/HostRuntime.h"

// Gives a host without a C runtime its memory and string primitives, a bounded text buffer, file
// and console output and command-line splitting. The process starts in mainCRTStartup, which runs
// HostMain and passes its result to ExitProcess. Hosts collect output in a Text, whose formatting
// methods append through the sized Add, and hand it to Print or WriteWholeFile.
extern "C" void* __cdecl memset(void* target, int value, size_t size) {
  // The volatile pointer keeps the compiler from turning the loop back into a memset call, which
  // would recurse forever.
  volatile unsigned char* p = static_cast<unsigned char*>(target);
  while (size-- > 0) *p++ = static_cast<unsigned char>(value);
  return target;
}

extern "C" void* __cdecl memcpy(void* target, const void* source, size_t size) {
  volatile unsigned char* p = static_cast<unsigned char*>(target);
  const unsigned char* q = static_cast<const unsigned char*>(source);
  while (size-- > 0) *p++ = *q++;
  return target;
}

extern "C" size_t __cdecl strlen(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

bool SameText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

Text& Text::Add(const char* text, size_t size) {
  // Text beyond the room left is dropped; one byte stays reserved for the terminator.
  if (size > sizeof Buffer - 1 - Used) size = sizeof Buffer - 1 - Used;
  memcpy(Buffer + Used, text, size);
  Used += size;
  Buffer[Used] = '\0';
  return *this;
}

Text& Text::Add(const char* text) {
  return Add(text, strlen(text));
}

Text& Text::Int(int32_t value) {
  char digits[12];
  int n = 0;
  // Negating as unsigned also covers the minimum: -2147483648 gives 2147483648, which int32_t
  // cannot hold.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value)
                                 : static_cast<uint32_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) Add("-");
  while (n > 0) Add(&digits[--n], 1);
  return *this;
}

Text& Text::HexPointer(uintptr_t value) {
  static const char Digits[] = "0123456789abcdef";
  const int bits = static_cast<int>(sizeof value * 8);
  // Starting at 28 gives at least eight digits; 0x123456789 raises shift to 32 and prints nine.
  // The test against bits avoids shifting a 32-bit value by its full width.
  int shift = 28;
  while (shift + 4 < bits && (value >> (shift + 4)) != 0) shift += 4;
  for (; shift >= 0; shift -= 4) Add(&Digits[(value >> shift) & 15], 1);
  return *this;
}

Text& Text::Quoted(const char* text) {
  if (text == nullptr) return Add("null");
  Add("\"");
  for (const char* p = text; *p != '\0'; ++p) {
    switch (*p) {
      case '\r':
        Add("\\r");
        break;
      case '\n':
        Add("\\n");
        break;
      case '"':
        Add("\\\"");
        break;
      case '\\':
        Add("\\\\");
        break;
      default:
        Add(p, 1);
    }
  }
  return Add("\"");
}

void Text::Clear() {
  Used = 0;
  Buffer[0] = '\0';
}

void Print(const Text& text) {
  Dword written = 0;
  WriteFile(GetStdHandle(static_cast<Dword>(-11)), text.Data(),
            static_cast<Dword>(text.Size()), &written, nullptr);
}

bool WriteWholeFile(const char* path, const Text& text) {
  const Dword GenericWrite = 0x40000000, CreateAlways = 2, Normal = 0x80;
  Handle file = CreateFileA(path, GenericWrite, 0, nullptr, CreateAlways,
                            Normal, nullptr);
  if (file == reinterpret_cast<Handle>(-1)) return false;
  Dword written = 0;
  bool ok = WriteFile(file, text.Data(), static_cast<Dword>(text.Size()),
                      &written, nullptr) != 0 &&
            written == text.Size();
  // CloseHandle comes first so that the file is closed even when the write failed.
  return CloseHandle(file) != 0 && ok;
}

int CommandWords(char (*words)[260], int max) {
  const char* p = GetCommandLineA();
  // The program name, quoted or not.
  if (*p == '"') {
    for (++p; *p != '\0' && *p != '"'; ++p) {
    }
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  }
  int count = 0;
  while (count < max) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    size_t n = 0;
    while (*p != '\0' && *p != ' ' && *p != '\t') {
      // A word is cut at 259 characters, but p still moves past its rest, so the tail does not
      // become another word.
      if (n < 259) words[count][n++] = *p;
      ++p;
    }
    words[count++][n] = '\0';
  }
  return count;
}

extern "C" void __cdecl mainCRTStartup() {
  ExitProcess(static_cast<unsigned>(HostMain()));
}
