// markup/core/DocumentText.h
// The characters of the document, read only through spans: the one seam
// between the engine and how the text is stored. Its contract:
//   - Offsets are logical, 0 to Size(), however the characters are kept.
//   - View(offset, length) answers the span as contiguous characters. A
//     view (and every pointer into it) stays valid until the text changes
//     or the next View, ScannerAt or Whole call; copy what must live longer.
//   - ScannerAt(offset, options) answers a scanner positioned at offset
//     whose Text, indexed by logical offsets, is contiguous and
//     NUL-terminated from offset to the end. A scanner reads at and behind
//     its start offset only, never in front of it, and is as short-lived as
//     a view.
//   - Whole() answers the whole text, for the readers of all of it (the
//     component's text, saving to a file).
//   - The characters change only through Assign and Swap (a new text, which
//     the parser indexes afresh) and Replace (the splice, which keeps the
//     index exact; see MarkupDocument::Replace). Reserve decides capacity
//     ahead of a change so that the change itself cannot fail.
// Reads may rearrange storage (a view or scanner may need the characters
// moved together); they never change a character.
#ifndef ZARVO_MARKUP_CORE_DOCUMENTTEXT_H
#define ZARVO_MARKUP_CORE_DOCUMENTTEXT_H

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "markup/core/MarkupScanner.h"

namespace zarvo {

// Offsets are signed 32-bit: the longest text that can be indexed.
const int64_t MaxDocumentLength = 0x7FFFFFFE;

// A run of characters of the text by offset and length.
struct TextSpan {
  int32_t Offset = 0;
  int32_t Length = 0;
  int32_t End() const { return Offset + Length; }
};

class DocumentText {
 public:
  int32_t Size() const { return static_cast<int32_t>(chars_.size()); }
  bool Empty() const { return chars_.empty(); }

  // The span offset..offset+length, clipped to the end of the text.
  std::string_view View(int32_t offset, int32_t length) const {
    assert(offset >= 0 && offset <= Size() && length >= 0);
    return std::string_view(chars_).substr(static_cast<size_t>(offset),
                                           static_cast<size_t>(length));
  }
  std::string_view View(TextSpan span) const {
    return View(span.Offset, span.Length);
  }
  // The span as a string of its own.
  std::string Copy(int32_t offset, int32_t length) const {
    return std::string(View(offset, length));
  }
  std::string Copy(TextSpan span) const { return std::string(View(span)); }
  // The character at offset; NUL at Size().
  char At(int32_t offset) const {
    assert(offset >= 0 && offset <= Size());
    return chars_.c_str()[offset];
  }
  MarkupScanner ScannerAt(int32_t offset, int32_t options) const {
    assert(offset >= 0 && offset <= Size());
    return MarkupScanner(chars_.c_str(), offset, options);
  }
  std::string_view Whole() const { return chars_; }

  // A new text; the index must be rebuilt from it.
  void Assign(std::string_view text) {
    chars_.assign(text.data(), text.size());
    ++changes_;
  }
  void Swap(std::string& text) {
    chars_.swap(text);
    ++changes_;
  }
  // Counts the changes of the characters: what a reader keeps
  // about the text is still true while this is unchanged.
  uint64_t Changes() const { return changes_; }

  // Capacity for a text of newLength characters, grown by half again plus
  // 128 so that runs of small insertions seldom move the text. Throws on
  // allocation failure with the text unchanged.
  void Reserve(int64_t newLength);
  // Characters reserved; Replace up to this length cannot fail.
  int64_t Capacity() const { return static_cast<int64_t>(chars_.capacity()); }
  // Replaces `removed` characters at offset (clipped to the end of the
  // text) by `text`, after reserving as Reserve does.
  void Replace(int32_t offset, int32_t removed, std::string_view text);

 private:
  std::string chars_;
  uint64_t changes_ = 0;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_DOCUMENTTEXT_H
