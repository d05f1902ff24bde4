// tools/win32/HostPlatform.cpp
// The C runtime's streams are put in binary mode so that "\n" is written as
// one byte, as on POSIX.
#include "HostPlatform.h"

#include <fcntl.h>
#include <io.h>

#include <windows.h>

#include <cstdio>

namespace zarvo_tool {

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool StandardInputIsTerminal() {
  return _isatty(_fileno(stdin)) != 0;
}

// The console is read as plain lines, with the console's own editing.
bool EnterRawInput() {
  return false;
}
void LeaveRawInput() {}
int ReadInputByte() {
  const int c = getc(stdin);
  return c == EOF ? -1 : c;
}
size_t TerminalWidth() {
  return 0;
}
void WriteOutput(const std::string& text) {
  fwrite(text.data(), 1, text.size(), stdout);
  fflush(stdout);
}

std::string NewTemporaryFile() {
  char folder[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH) return std::string();
  char name[MAX_PATH + 1];
  if (GetTempFileNameA(folder, "zxm", 0, name) == 0)
    return std::string();  // creates it
  return std::string(name);
}

}  // namespace zarvo_tool
