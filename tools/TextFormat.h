// tools/TextFormat.h
// How texts are shown to a person and read back from call scripts: double
// quotes with C-style escapes. Quoting and reading are inverse for every
// text without NUL.
#ifndef ZARVO_TOOLS_TEXTFORMAT_H
#define ZARVO_TOOLS_TEXTFORMAT_H

#include <cstddef>
#include <string>

namespace zarvo_tool {

// The text in double quotes: backslash, double quote and every control
// character (below 0x20, and 0x7F) escaped as \\ \" \n \r \t or \xHH.
// Bytes from 0x80 up are kept as they are.
std::string Quote(const std::string& text);

// Reads a quoted text starting at line[pos] (which must be '"') and sets
// pos behind its closing quote. Escapes: \\ \" \' \n \r \t \a \b \f \v \0
// is refused, \xH or \xHH (one or two hex digits), \ooo (one to three octal
// digits). On failure error says why and the result is empty.
std::string ReadQuoted(const std::string& line, size_t& pos,
                       std::string& error);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_TEXTFORMAT_H
