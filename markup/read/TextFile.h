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

// Writes text to the file at path byte for byte. A regular file (or one a
// symbolic link leads to) is replaced in one step by a new file written
// and synced beside it, which takes the old file's permission bits and,
// where the process may set it, its owner: at every moment the file holds
// its complete old or its complete new text. True when the new text is in
// place and synced. False, with the file exactly as it was and no new file
// left, on any failure, including a null path and a read-only file.
// A device or FIFO is written in place. So is a file in a directory that
// takes no new file but lets the file be written, since refusing would
// leave no way to save it; that case keeps the risk of a write in place.
bool WriteTextFile(const char* path, std::string_view text);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_READ_TEXTFILE_H
