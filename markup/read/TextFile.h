// markup/read/TextFile.h
// Whole files as byte strings: no decoding, no byte-order mark handling, no
// line-end translation. Used by LoadFromFile and SaveToFile.
#ifndef ZARVO_MARKUP_READ_TEXTFILE_H
#define ZARVO_MARKUP_READ_TEXTFILE_H

#include <string>
#include <string_view>

namespace zarvo {

// Reads the whole file at path into text, NUL bytes included. False, with
// text unchanged, when the path is null, the file cannot be opened, its size
// cannot be measured or is MaxDocumentLength + 1 bytes or more, the buffer
// cannot be had, or fewer bytes than measured arrive.
bool ReadTextFile(const char* path, std::string& text);

// Creates or truncates the file at path and writes text to it in one block.
// False when the path is null, the file cannot be opened, the block is not
// written whole, or flushing or closing the file reports an error (the
// bytes may not have reached the file).
bool WriteTextFile(const char* path, std::string_view text);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_READ_TEXTFILE_H
