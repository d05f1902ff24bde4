// markup/core/DocumentText.cpp
// The gap buffer behind the document's characters: moving the gap, growing
// and shrinking it, and replacing characters at the gap.
#include "markup/core/DocumentText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zarvo {

namespace {

// The gap's bounds, as fractions of the text: an edit that needs more room
// grows it to a twelfth, so a run of insertions copies the whole text once
// per twelfth it grows; deletions that leave it above an eighth (and above
// 64 KB) give it back down to a sixty-fourth, so that each copy they cost
// frees nearly all the room the bound allows and a run of deletions copies
// the text once per ninth of it deleted. The margins between the three
// keep a deletion right after a growth, or an insertion right after a
// shrink, from copying the text again.
int64_t GrownGap(int64_t size) {
  return std::max<int64_t>(size / 12, 256);
}
int64_t MaxGap(int64_t size) {
  return std::max<int64_t>(size / 8, 65536);
}
int64_t ShrunkGap(int64_t size) {
  return std::max<int64_t>(size / 64, 256);
}

}  // namespace

// A scanner in front of the gap.
const char* DocumentText::ContiguousInFront(int32_t offset) const {
  if (gapStart_ == size_) {
    // The gap is the end of the text: its first byte ends the head.
    chars_[static_cast<size_t>(size_)] = '\0';
    return chars_.c_str();
  }
  MoveGap(offset);
  return chars_.c_str() + gapLength_;
}

std::string_view DocumentText::Whole() const {
  if (gapLength_ != 0 && gapStart_ != 0 && gapStart_ != size_) {
    // The nearer end: both leave the text contiguous.
    MoveGap(gapStart_ <= size_ - gapStart_ ? 0 : size_);
  }
  return std::string_view(
      gapStart_ == 0 ? chars_.data() + gapLength_ : chars_.data(),
      static_cast<size_t>(size_));
}

void DocumentText::MoveGap(int32_t to) const {
  if (to == gapStart_) return;
  char* data = &chars_[0];
  const size_t gap = static_cast<size_t>(gapLength_);
  if (to < gapStart_) {
    memmove(data + to + gap, data + to, static_cast<size_t>(gapStart_ - to));
  } else {
    memmove(data + gapStart_, data + gapStart_ + gap,
            static_cast<size_t>(to - gapStart_));
  }
  gapStart_ = to;
}

void DocumentText::Assign(std::string_view text, int64_t markupEnd) {
  chars_.assign(text.data(), text.size());
  TakeNewText(markupEnd);
}

void DocumentText::Swap(std::string& text, int64_t markupEnd) {
  chars_.swap(text);
  TakeNewText(markupEnd);
}

// The room the buffer already holds behind the new text (a document that
// held a longer text before keeps its buffer) becomes the gap, within the
// gap's bound, so that the first edit need not copy the whole text into a
// larger buffer. Growing within the capacity never reallocates.
void DocumentText::TakeNewText(int64_t markupEnd) {
  size_ = static_cast<int32_t>(chars_.size());
  if (markupEnd < 0) {
    const void* nul = memchr(chars_.data(), '\0', chars_.size());
    markupEnd =
        nul != nullptr ? static_cast<const char*>(nul) - chars_.data() : size_;
  }
  assert(markupEnd <= size_);
  markupEnd_ = static_cast<int32_t>(markupEnd);
  lineFrom_ = 0;
  lineFound_ = false;
  gapStart_ = size_;
  gapLength_ = std::min<int64_t>(
      static_cast<int64_t>(chars_.capacity() - chars_.size()), MaxGap(size_));
  chars_.resize(static_cast<size_t>(size_ + gapLength_));
  ++changes_;
}

void DocumentText::Rebuild(int32_t at, int64_t gapLength) {
  // The head and tail as they read now, wherever the gap lies, each
  // written once (the new buffer is not cleared first).
  std::string grown;
  grown.reserve(static_cast<size_t>(size_ + gapLength));
  grown.append(View(0, at));
  grown.append(static_cast<size_t>(gapLength), '\0');
  grown.append(View(at, size_ - at));
  chars_.swap(grown);
  gapStart_ = at;
  gapLength_ = gapLength;
}

void DocumentText::Grow(int32_t at, int64_t newLength) {
  const int64_t needed = newLength - size_;
  const int64_t limit = static_cast<int64_t>(chars_.max_size()) - size_;
  if (needed > limit) throw std::bad_alloc();
  // Without memory for the generous gap, the one needed may still fit.
  try {
    Rebuild(at, std::min(std::max(needed, GrownGap(newLength)), limit));
  } catch (const std::bad_alloc&) {
    Rebuild(at, needed);
  }
}

void DocumentText::Reserve(int64_t newLength) {
  if (newLength > Capacity()) Grow(gapStart_, newLength);
}

void DocumentText::Replace(int32_t offset, int32_t removed,
                           std::string_view text) {
  const int32_t count = std::min(removed, size_ - offset);
  const int64_t added = static_cast<int64_t>(text.size());
  const int64_t newLength = static_cast<int64_t>(size_) - count + added;
  if (newLength > Capacity())
    Grow(offset, newLength);  // the copy puts the gap in place
  else
    MoveGap(offset);
  ++changes_;
  // The removed characters join the gap; the new ones fill its front.
  gapLength_ += count;
  if (!text.empty()) memcpy(&chars_[0] + offset, text.data(), text.size());
  gapStart_ = offset + static_cast<int32_t>(added);
  gapLength_ -= added;
  size_ = size_ - count + static_cast<int32_t>(added);
  MoveMarkupEnd(offset, count, text);
  MoveLineBreak(offset, count, text);
  if (gapLength_ > MaxGap(size_)) {
    // Deletions left more room than the bound allows: give it back when
    // memory allows; the text reads the same either way.
    try {
      Rebuild(gapStart_, ShrunkGap(size_));
    } catch (const std::bad_alloc&) {
    }
  }
}

void DocumentText::MoveMarkupEnd(int32_t offset, int32_t removed,
                                 std::string_view text) {
  const int32_t added = static_cast<int32_t>(text.size());
  const void* nul =
      text.empty() ? nullptr : memchr(text.data(), '\0', text.size());
  if (markupEnd_ >= offset + removed) {
    markupEnd_ += added - removed;  // behind the change: moves with it
  } else if (markupEnd_ >= offset) {
    // The first NUL was removed: the next one lies behind the new
    // characters, in the tail behind the gap, which is at their end now.
    const char* tail = chars_.data() + gapStart_ + gapLength_;
    const void* next =
        memchr(tail, '\0', static_cast<size_t>(size_ - gapStart_));
    markupEnd_ = next != nullptr
                     ? gapStart_ + static_cast<int32_t>(
                                       static_cast<const char*>(next) - tail)
                     : size_;
  }
  if (nul != nullptr) {
    const int32_t at =
        offset +
        static_cast<int32_t>(static_cast<const char*>(nul) - text.data());
    if (at < markupEnd_) markupEnd_ = at;
  }
}

namespace {

// The first CR or LF of length bytes at p, or null.
const char* FirstLineBreakIn(const char* p, size_t length) {
  if (length == 0) return nullptr;  // p may be null then
  const char* lf = static_cast<const char*>(memchr(p, '\n', length));
  const size_t before = lf != nullptr ? static_cast<size_t>(lf - p) : length;
  const char* cr = static_cast<const char*>(memchr(p, '\r', before));
  return cr != nullptr ? cr : lf;
}

}  // namespace

void DocumentText::MoveLineBreak(int32_t offset, int32_t removed,
                                 std::string_view text) {
  const int32_t added = static_cast<int32_t>(text.size());
  const char* breakIn = FirstLineBreakIn(text.data(), text.size());
  if (lineFrom_ < offset) return;  // all that is known lies in front
  // Nothing in front of offset is a line break.
  if (breakIn != nullptr) {
    lineFrom_ = offset + static_cast<int32_t>(breakIn - text.data());
    lineFound_ = true;
  } else if (lineFrom_ >= offset + removed) {
    lineFrom_ += added - removed;  // behind the change: moves with it
  } else {
    // The change took the place known last: what stood behind it is
    // looked for again when asked.
    lineFrom_ = offset + added;
    lineFound_ = false;
  }
}

void DocumentText::FindLineBreak() const {
  // The head lies in front of the gap, the tail behind it.
  int32_t from = lineFrom_;
  const int32_t end = markupEnd_;
  if (from < gapStart_) {
    const int32_t until = std::min(end, gapStart_);
    const char* at = FirstLineBreakIn(chars_.data() + from,
                                      static_cast<size_t>(until - from));
    if (at != nullptr) {
      lineFrom_ = static_cast<int32_t>(at - chars_.data());
      lineFound_ = true;
      return;
    }
    from = until;
  }
  if (from < end) {
    const char* tail = chars_.data() + gapLength_;
    const char* at =
        FirstLineBreakIn(tail + from, static_cast<size_t>(end - from));
    if (at != nullptr) {
      lineFrom_ = static_cast<int32_t>(at - tail);
      lineFound_ = true;
      return;
    }
  }
  lineFrom_ = end;
}

}  // namespace zarvo
