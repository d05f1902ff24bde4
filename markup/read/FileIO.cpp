// markup/read/FileIO.cpp
// Loading and saving the document text byte for byte. A load reads into a
// separate string first, so a failed load leaves the document as it was;
// a save replaces the file whole (FileSave.cpp).
#include "markup/read/TextFile.h"

#include <cstdio>
#include <exception>

#include "markup/core/ByteScan.h"
#include "markup/core/MarkupDocument.h"

namespace zarvo {

bool ReadTextFile(const char* path, std::string& text) {
  if (path == nullptr) return false;
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return false;
  bool ok = false;
  std::string read;
  if (fseek(file, 0, SEEK_END) == 0) {
    long size = ftell(file);
    if (size >= 0 && size <= MaxDocumentLength &&
        fseek(file, 0, SEEK_SET) == 0) {
      ok = true;
      if (size > 0) {
        try {
          read.resize(static_cast<size_t>(size));
        } catch (const std::exception&) {  // no buffer of that size
          ok = false;
        }
        ok = ok && fread(&read[0], 1, read.size(), file) == read.size();
      }
    }
  }
  fclose(file);
  if (ok) text.swap(read);
  return ok;
}

bool MarkupDocument::LoadFromFile(const char* path) {
  std::string text;
  if (!ReadTextFile(path, text)) return false;
  // The records the parse needs, reserved while a failure still leaves
  // the document untouched.
  const int64_t bound = MeasureText(text.c_str()).StartTagBound;
  ReserveForParse(bound);
  Text.Swap(text);
  return ParseSized(bound);
}

bool MarkupDocument::SaveToFile(const char* path) const {
  return WriteTextFile(path, GetDocumentText());
}

}  // namespace zarvo
