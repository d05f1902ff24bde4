// markup/core/SpliceAnchor.h
// Where in the tree a change of the text lies, as the splice
// (ElementTree::Splice) is told it.
#ifndef ZARVO_MARKUP_CORE_SPLICEANCHOR_H
#define ZARVO_MARKUP_CORE_SPLICEANCHOR_H

#include "markup/core/ElementRecord.h"

namespace zarvo {

// Where in the tree a change of the text lies: in the content of Parent
// (0: the document level), behind its child Previous (0: in front of its
// first child) and in front of the child after that. With InStartTag the
// change lies inside Parent's start tag instead, which grows with it.
struct SpliceAnchor {
  ElementIndex Parent = 0;
  ElementIndex Previous = 0;
  bool InStartTag = false;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_SPLICEANCHOR_H
