// markup/edit/SubDocumentEdit.h
// The editor that grafts parsed markup into a document (defined in
// SubDocumentEdit.cpp).
#ifndef ZARVO_MARKUP_EDIT_SUBDOCUMENTEDIT_H
#define ZARVO_MARKUP_EDIT_SUBDOCUMENTEDIT_H

#include <cstdint>

#include "markup/core/EditView.h"

namespace zarvo {

// Markup is parsed as a fragment before the text changes; a fragment that
// would not read in place the way it reads alone is refused with nothing
// changed. Both may throw (std::bad_alloc) before anything changes.
class SubDocumentEdit {
 public:
  explicit SubDocumentEdit(EditView doc) : doc_(doc) {}

  // Places the markup at the main position or, with AsChild, at the child
  // position; its first element becomes current. True when it placed one
  // well-formed element.
  bool PlaceSubDocument(const char* text, uint32_t flags);
  // Replaces the main element's whole content by the markup; true when the
  // markup parsed without error.
  bool ReplaceElementContent(const char* markup);

 private:
  EditView doc_;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_SUBDOCUMENTEDIT_H
