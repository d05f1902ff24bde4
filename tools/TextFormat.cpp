// tools/TextFormat.cpp
#include "TextFormat.h"

#include <cstdio>

namespace zarvo_tool {

std::string Quote(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  // The bytes are taken as unsigned, since with a signed char those from 0x80 up would be negative
  // and fall under the test for control characters.
  for (unsigned char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          // Two digits are written even for small values, because ReadQuoted takes up to two: byte
          // 1 followed by "A" becomes \x01A and reads back as both, while \x1A would read back as
          // a single byte.
          snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ReadQuoted(const std::string& line, size_t& pos,
                       std::string& error) {
  std::string out;
  size_t i = pos + 1;
  while (i < line.size()) {
    char c = line[i++];
    if (c == '"') {
      // The caller's position moves on success alone; after an error it still stands at the
      // opening quote.
      pos = i;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end of the line has nothing to escape and falls through to the error
    // for unterminated text.
    if (i >= line.size()) break;
    char e = line[i++];
    int value = -1;
    switch (e) {
      case '\\':
        value = '\\';
        break;
      case '"':
        value = '"';
        break;
      case '\'':
        value = '\'';
        break;
      case 'n':
        value = '\n';
        break;
      case 'r':
        value = '\r';
        break;
      case 't':
        value = '\t';
        break;
      case 'a':
        value = '\a';
        break;
      case 'b':
        value = '\b';
        break;
      case 'f':
        value = '\f';
        break;
      case 'v':
        value = '\v';
        break;
      case 'x': {
        int digits = 0;
        value = 0;
        while (digits < 2 && i < line.size() && HexValue(line[i]) >= 0) {
          value = value * 16 + HexValue(line[i++]);
          ++digits;
        }
        if (digits == 0) {
          error = "\\x needs a hexadecimal digit";
          return std::string();
        }
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          value = e - '0';
          for (int digits = 1; digits < 3 && i < line.size() &&
                               line[i] >= '0' && line[i] <= '7';
               ++digits) {
            value = value * 8 + (line[i++] - '0');
          }
          // Three octal digits reach 511, more than a byte holds: \377 is 255 and passes, \400 is
          // 256 and is refused.
          if (value > 0xFF) {
            error = "octal escape above \\377";
            return std::string();
          }
        } else {
          error = std::string("unknown escape \\") + e;
          return std::string();
        }
    }
    // Catches each spelling of NUL, such as \0, \000 and \x0. The initial -1 does not get this
    // far, since an unknown escape has returned already.
    if (value == 0) {
      error = "a text cannot hold a NUL character";
      return std::string();
    }
    out += static_cast<char>(value);
  }
  error = "unterminated text (a closing \" is missing)";
  return std::string();
}

}  // namespace zarvo_tool
