// markup/edit/Insertion.h
// The editor that puts new elements and nodes into a document at its
// cursor (defined in Insertion.cpp, with the placement of Placement.h).
#ifndef ZARVO_MARKUP_EDIT_INSERTION_H
#define ZARVO_MARKUP_EDIT_INSERTION_H

#include <cstdint>

#include "markup/core/EditView.h"

namespace zarvo {

// Places at the main position (behind the main element or the current
// node) or, with AsChild, at the child position, by the edit flags of
// zarvo_xml.h; the placed element or node becomes current. Each answers
// false with nothing changed when the markup could not be indexed where
// it would go, and may throw (std::bad_alloc) before anything changes.
class Insertion {
 public:
  explicit Insertion(EditView doc) : doc_(doc) {}

  // A new element `name` holding data (null or empty: none).
  bool PlaceElement(const char* name, const char* data, uint32_t flags);
  // A new node of kind (NodeElement: a start tag of its own) holding text.
  bool PlaceNode(int32_t kind, const char* text, uint32_t flags);

 private:
  EditView doc_;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_INSERTION_H
