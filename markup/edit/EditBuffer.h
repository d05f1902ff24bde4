// markup/edit/EditBuffer.h
// What an edit reserves before it changes anything: room for the
// characters it writes, the check that the text stays indexable, and the
// records it will add. Every edit decides everything and allocates
// everything it needs before it changes the first byte or link, so an edit
// either completes or leaves the document exactly as it was.
#ifndef ZARVO_MARKUP_EDIT_EDITBUFFER_H
#define ZARVO_MARKUP_EDIT_EDITBUFFER_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "markup/core/MarkupDocument.h"

namespace zarvo {

// Room for characters an edit writes: on the stack for the short texts of
// everyday edits, on the heap beyond (new may throw, before the edit
// changes anything), so that a short edit allocates nothing.
class EditBuffer {
 public:
  explicit EditBuffer(size_t size)
      : data_(size <= sizeof local_ ? local_ : Allocate(size)) {}
  EditBuffer(const EditBuffer&) = delete;
  EditBuffer& operator=(const EditBuffer&) = delete;
  char* Data() { return data_; }

 private:
  char* Allocate(size_t size) {
    heap_.reset(new char[size]);
    return heap_.get();
  }
  char local_[256];
  std::unique_ptr<char[]> heap_;
  char* data_;
};

// Whether a text of newLength characters can be indexed (offsets are
// signed 32-bit).
inline bool FitsDocument(int64_t newLength) {
  return newLength >= 0 && newLength <= MaxDocumentLength;
}

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_EDITBUFFER_H
