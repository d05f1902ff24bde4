// markup/read/FileIO.cpp
// Loading and saving the document text byte for byte. A load reads into a
// separate string first, so a failed load leaves the document as it was;
// a save replaces the file whole (FileSave.cpp).
#include "markup/read/TextFile.h"

#include <exception>

#include "markup/core/ByteScan.h"
#include "markup/core/MarkupDocument.h"
#include "platform/Platform.h"

namespace zarvo {

bool ReadTextFile(const char* path, std::string& text) {
  if (path == nullptr) return false;
  Platform::FileHandle file;
  int64_t size;
  if (!Platform::OpenFileToRead(path, &file, &size)) return false;
  bool ok = size >= 0 && size <= MaxDocumentLength;
  std::string read;
  if (ok && size > 0) {
    try {
      read.resize(static_cast<size_t>(size));
    } catch (const std::exception&) {  // no buffer of that size
      ok = false;
    }
  }
  // Every byte measured must arrive: a file that shrank, or a pseudo-file
  // whose size tells nothing of its content, is not taken.
  for (size_t done = 0; ok && done < read.size();) {
    const long n =
        Platform::ReadFromFile(file, &read[done], read.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  // A file that measures 0 bytes yet delivers some (most files of /proc)
  // is no empty file.
  char probe;
  if (ok && size == 0 && Platform::ReadFromFile(file, &probe, 1) != 0)
    ok = false;
  Platform::CloseReadFile(file);
  if (ok) text.swap(read);
  return ok;
}

bool MarkupDocument::LoadFromFile(const char* path) {
  std::string text;
  if (!ReadTextFile(path, text)) return false;
  // The markup ends at the first NUL (the string's own terminator when the
  // file holds none). The index is sized as SetDocumentText sizes it, by an
  // estimate from a sample of the markup, and reserved while a failure
  // still leaves the document untouched; where the estimate falls short,
  // the parse grows the index.
  const int64_t markupEnd = static_cast<int64_t>(TextLength(text.c_str()));
  const int64_t startTags = EstimateStartTags(text.c_str(), markupEnd);
  ReserveForParse(startTags);
  Text.Swap(text, markupEnd);
  return ParseSized(startTags);
}

bool MarkupDocument::SaveToFile(const char* path) const {
  return WriteTextFile(path, GetDocumentText());
}

}  // namespace zarvo
