// tools/posix/HostPlatform.cpp
// POSIX streams are already untranslated. Raw input is termios without
// canonical mode, echo or signals, so that the line editor sees each key.
#include "HostPlatform.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zarvo_tool {

void UseBinaryStandardStreams() {}

bool StandardInputIsTerminal() {
  return isatty(STDIN_FILENO) != 0;
}

namespace {
struct termios Saved;
bool Raw = false;
}  // namespace

bool EnterRawInput() {
  if (Raw) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) ||
      tcgetattr(STDIN_FILENO, &Saved) != 0)
    return false;
  struct termios raw = Saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON | BRKINT | INPCK | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
    return false;  // typed-ahead keys stay
  Raw = true;
  return true;
}

void LeaveRawInput() {
  if (!Raw) return;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &Saved);
  Raw = false;
}

int ReadInputByte() {
  unsigned char byte;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

void WriteOutput(const std::string& text) {
  fflush(stdout);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

size_t TerminalWidth() {
  struct winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

std::string NewTemporaryFile() {
  const char* folder = getenv("TMPDIR");
  std::string pattern =
      (folder != nullptr && *folder != '\0') ? folder : "/tmp";
  pattern += "/zarvo-xml.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());  // created 0600, exclusively
  if (fd < 0) return std::string();
  close(fd);
  return std::string(name.data());
}

}  // namespace zarvo_tool
