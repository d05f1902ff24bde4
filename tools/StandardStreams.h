// tools/StandardStreams.h
// "-" as a file: a document read from standard input, a document written
// to standard output. The streams are binary (UseBinaryStandardStreams),
// so the bytes pass unchanged on both platforms.
#ifndef ZARVO_TOOLS_STANDARDSTREAMS_H
#define ZARVO_TOOLS_STANDARDSTREAMS_H

#include <cstdint>
#include <string>

#include "zarvo/zarvo_xml.h"

namespace zarvo_tool {

// The name that stands for a standard stream in place of a file.
inline bool IsStandardStream(const std::string& file) {
  return file == "-";
}

// Reads all of standard input into text. False with error saying why.
bool ReadStandardInput(std::string& text, std::string& error);

// Writes the whole document text to standard output. sizeHint is the
// size the text is likely to have, so that it is read in one call. A
// document loaded from a file may hold a NUL byte, where a text answer
// ends: fromFile takes the text through SaveToFile and a temporary file
// instead, so that every byte reaches the output. False when the output
// could not be written.
bool WriteDocumentToStandardOutput(zarvo::IXmlDocument* d, uint64_t sizeHint,
                                   bool fromFile);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_STANDARDSTREAMS_H
