// markup/edit/Removal.h
// The editor that removes elements and nodes (defined in Removal.cpp).
#ifndef ZARVO_MARKUP_EDIT_REMOVAL_H
#define ZARVO_MARKUP_EDIT_REMOVAL_H

#include "markup/core/Cursor.h"
#include "markup/core/EditView.h"

namespace zarvo {

// Both removals answer false, with nothing changed, when the node in front
// of the removed span would run on into what follows it (a malformed node
// that ended only at the removed span's "<"), or a "<?>" would come to
// offset 0: the text would read differently from the index.
class Removal {
 public:
  explicit Removal(EditView doc) : doc_(doc) {}

  // Removes the element at t (the main element only while it is current);
  // the element in front of it takes its position.
  bool RemoveElement(Target t);
  // Removes the current node (or the main element as a node); the node in
  // front of it becomes current.
  bool RemoveCurrentNode();

 private:
  // Removes e with its text; answers the sibling in front of it (0: none).
  ElementIndex RemoveElementRecord(ElementIndex e);

  EditView doc_;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_REMOVAL_H
