// markup/core/EditView.cpp
// The parse of a fragment for an edit, under a holder of its own.
#include "markup/core/EditView.h"

namespace zarvo {

ElementIndex EditView::ParseFragment(MarkupScanner& scanner,
                                     ElementIndex& holder) const {
  holder = doc_.Elements.NewPseudoRecord();
  try {
    return doc_.ParseMarkup(holder, scanner);
  } catch (...) {
    doc_.Elements.DropFragment(holder);
    throw;
  }
}

}  // namespace zarvo
