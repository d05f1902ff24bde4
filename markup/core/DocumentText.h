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
//   - MarkupEnd() is where the markup ends: the offset of the first NUL
//     (only a loaded file can bring one), Size() when there is none. The
//     scanner stops there. Known without a scan after every change.
//   - FirstLineBreak() is the offset of the markup's first CR or LF, -1
//     when it has none. Kept through every change: only a change that
//     removes that line break leaves it to be looked for again, from the
//     change on, when it is next asked for.
//   - The characters change only through Assign and Swap (a new text, which
//     the parser indexes afresh) and Replace (the splice, which keeps the
//     index exact; see ElementTree::Splice). Reserve decides capacity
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

// Storage: one buffer holding the text with a gap, an unused run of bytes,
// at the last edit point, so that a run of edits near one another moves
// only the bytes between them, not the text behind:
//
//     physical   0          GapStart   GapStart+GapLength        Size+GapLength
//                |  head    |  gap     |  tail                   |NUL
//     logical    0          GapStart   GapStart                  Size
//
// An edit moves the gap to its offset (the bytes between the old and the
// new place cross it) and writes into it. Reads need contiguous characters:
// a view that the gap splits, and a scanner that starts in front of the
// gap, first move the gap back to their offset (reads only ever move it
// towards the front, so a scanner taken earlier at a later offset still
// reads right). The gap is grown to a twelfth of the text when an edit
// needs more room (at least 256 bytes) and given back when deletions leave
// it larger than max(64 KB, an eighth of the text).
class DocumentText {
 public:
  int32_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // The span offset..offset+length, clipped to the end of the text.
  std::string_view View(int32_t offset, int32_t length) const {
    assert(offset >= 0 && offset <= Size() && length >= 0);
    if (length > size_ - offset) length = size_ - offset;
    if (offset < gapStart_ && offset + length > gapStart_) MoveGap(offset);
    return std::string_view(Physical(offset), static_cast<size_t>(length));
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
    if (offset == size_) return '\0';
    return *Physical(offset);
  }
  MarkupScanner ScannerAt(int32_t offset, int32_t options) const {
    assert(offset >= 0 && offset <= Size());
    return MarkupScanner(ContiguousFrom(offset), offset, options);
  }
  std::string_view Whole() const;
  int32_t MarkupEnd() const { return markupEnd_; }
  int32_t FirstLineBreak() const {
    if (!lineFound_ && lineFrom_ < markupEnd_) FindLineBreak();
    return lineFound_ && lineFrom_ < markupEnd_ ? lineFrom_ : -1;
  }

  // A new text; the index must be rebuilt from it. markupEnd: the offset of
  // its first NUL when the caller has measured it (the text's size when it
  // holds none), -1 to have it found here.
  void Assign(std::string_view text, int64_t markupEnd = -1);
  void Swap(std::string& text, int64_t markupEnd = -1);
  // Counts the changes of the characters: what a reader keeps
  // about the text is still true while this is unchanged. Moves of the gap
  // are no change: offsets and characters stay what they were.
  uint64_t Changes() const { return changes_; }

  // Room for a text of newLength characters, so that a Replace that makes
  // it that long cannot fail. Throws on allocation failure with the text
  // unchanged.
  void Reserve(int64_t newLength);
  // Characters the storage holds without growing.
  int64_t Capacity() const { return static_cast<int64_t>(size_) + gapLength_; }
  // Replaces `removed` characters at offset (clipped to the end of the
  // text) by `text`, after reserving as Reserve does.
  void Replace(int32_t offset, int32_t removed, std::string_view text);

  // Where the gap lies and how long it is (for tests of the storage).
  int32_t GapStart() const { return gapStart_; }
  int64_t GapLength() const { return gapLength_; }

 private:
  // The byte of the logical offset (head or tail side of the gap).
  const char* Physical(int32_t offset) const {
    return chars_.data() + offset + (offset < gapStart_ ? 0 : gapLength_);
  }
  // A pointer that, indexed by logical offsets from `offset` on, reads the
  // text up to its NUL. Inline for a scanner at or behind the gap (or a
  // text without one), the way a walk reads.
  const char* ContiguousFrom(int32_t offset) const {
    if (gapStart_ <= offset || gapLength_ == 0)
      return chars_.data() + gapLength_;
    return ContiguousInFront(offset);
  }
  const char* ContiguousInFront(int32_t offset) const;
  void MoveGap(int32_t to) const;
  // After a new text in chars_: the gap at its end.
  void TakeNewText(int64_t markupEnd);
  // MarkupEnd after a Replace that wrote `added` characters at offset in
  // place of `removed`.
  void MoveMarkupEnd(int32_t offset, int32_t removed, std::string_view text);
  // The same for what is known of the first line break.
  void MoveLineBreak(int32_t offset, int32_t removed, std::string_view text);
  // Looks for the first line break from lineFrom_ up to MarkupEnd(), in
  // place, without moving the gap.
  void FindLineBreak() const;
  // Reallocates with the gap at `at` and gapLength bytes long.
  void Rebuild(int32_t at, int64_t gapLength);
  // Reallocates with the gap at `at` and room for newLength characters.
  void Grow(int32_t at, int64_t newLength);

  // head, gap, tail; chars_.size() == size_ + gapLength_, so the string's
  // own terminator is the NUL behind the tail.
  mutable std::string chars_;
  int32_t size_ = 0;
  int32_t markupEnd_ = 0;
  // No CR or LF stands in front of lineFrom_; with lineFound_ one stands
  // at it.
  mutable int32_t lineFrom_ = 0;
  mutable bool lineFound_ = false;
  mutable int32_t gapStart_ = 0;
  int64_t gapLength_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_DOCUMENTTEXT_H
