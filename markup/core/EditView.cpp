// markup/core/EditView.cpp
// The editors' changes of a document: the splice, with the named positions
// it leaves on released records dropped, and the parse of a fragment.
#include "markup/core/EditView.h"

namespace zarvo {

ElementIndex EditView::Splice(const SpliceRequest& request) const {
  const ElementIndex added = doc_.Elements.Splice(doc_.Text, request);
  if (request.Unlinks != 0 || request.ReleasesChildren)
    doc_.PurgeNamedPositions();
  return added;
}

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
