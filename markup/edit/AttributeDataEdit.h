// markup/edit/AttributeDataEdit.h
// The editor that rewrites an element's attributes and data, or the
// current non-element node's text (defined in AttributeDataEdit.cpp).
#ifndef ZARVO_MARKUP_EDIT_ATTRIBUTEDATAEDIT_H
#define ZARVO_MARKUP_EDIT_ATTRIBUTEDATAEDIT_H

#include <cstdint>

#include "markup/core/Cursor.h"
#include "markup/core/EditView.h"

namespace zarvo {

// Acts on the element at a target position, or on the current non-element
// node where DocumentCursor::ActsOnNode says so. Each answers false with
// nothing changed when the rewritten markup would read differently from
// the index, and may throw (std::bad_alloc) before anything changes.
class AttributeDataEdit {
 public:
  explicit AttributeDataEdit(EditView doc) : doc_(doc) {}

  // Sets (or adds) the attribute `name` of t's start tag, or of the
  // current processing instruction, to value, escaped.
  bool SetAttributeValue(Target t, const char* name, const char* value);
  // Replaces the content of t's element (which must have no children) by
  // data, escaped by the flags or as CDATA, or the current node's text.
  bool SetElementData(Target t, const char* data, uint32_t flags);

 private:
  EditView doc_;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_ATTRIBUTEDATAEDIT_H
