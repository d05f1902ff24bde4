// markup/core/Cursor.h
// The cursor through which every reader and editor acts, with the one
// statement of which node is current and of what "main" and "child" name.
#ifndef ZARVO_MARKUP_CORE_CURSOR_H
#define ZARVO_MARKUP_CORE_CURSOR_H

#include <cstdint>

#include "markup/core/DocumentText.h"
#include "markup/core/ElementRecord.h"
#include "zarvo/zarvo_xml.h"

namespace zarvo {

// The element an operation acts on: the main or the child position.
enum class Target { Main, Child };

// Three element positions and the current non-element node:
//   ParentPosition  the element whose children form the main level
//                   (0: the top level, the children of record 0)
//   MainPosition    an element of the main level; 0: none (before the first)
//   ChildPosition   an element under the main element; 0: none
// The current node is
//   - a non-element node when NodeLength is not 0 (HasNode): NodeOffset and
//     NodeLength give its span and NodeKind its kind, MainPosition names the
//     element of the main level in front of it (0: none), ChildPosition is 0.
//     Removing a node may leave the scanner's own NodeEndTag (0) or NodeError
//     (-1) as that kind, so a node is known by its length, never its kind;
//   - else the element at MainPosition when that is not 0 (NodeKind is
//     NodeElement, NodeOffset and NodeLength 0);
//   - else nothing (NodeKind 0).
// Every change goes through the transitions below, which keep this so.
struct DocumentCursor {
  ElementIndex ParentPosition = 0;
  ElementIndex MainPosition = 0;
  ElementIndex ChildPosition = 0;
  int32_t NodeKind = 0;  // what GetNodeType answers
  int32_t NodeOffset = 0;
  int32_t NodeLength = 0;

  bool HasNode() const { return NodeLength != 0; }
  TextSpan Node() const { return TextSpan{NodeOffset, NodeLength}; }

  // The element a target names; 0 when that position is none.
  ElementIndex ElementOf(Target t) const {
    return t == Target::Main ? MainPosition : ChildPosition;
  }
  // Whether an operation for t acts on the current non-element node rather
  // than on an element. For the main position: whenever a node is current.
  // For the child position: when a node is current and the main position is
  // none as well (the child position always is while a node is current), so
  // the child readers and editors then read and rewrite that node.
  bool ActsOnNode(Target t) const {
    return HasNode() && (t == Target::Main || MainPosition == 0);
  }

  // MARK: Transitions

  // On elements: the three positions, no current node; the main element is
  // current when there is one.
  void ResetPositions(ElementIndex parent, ElementIndex main,
                      ElementIndex child) {
    ParentPosition = parent;
    MainPosition = main;
    ChildPosition = child;
    NodeOffset = 0;
    NodeLength = 0;
    NodeKind = main != 0 ? NodeElement : 0;
  }
  void Clear() { ResetPositions(0, 0, 0); }
  // On the non-element node at `node` of `kind`, behind the element `main`
  // of the same level (0: none in front of it).
  void OnNode(ElementIndex main, int32_t kind, TextSpan node) {
    MainPosition = main;
    ChildPosition = 0;
    NodeKind = kind;
    NodeOffset = node.Offset;
    NodeLength = node.Length;
  }
  // After an edit that placed e (or left e in place of what it removed) at
  // target t, on the same level: e becomes that position and the current
  // element, and for the main position the child position is cleared.
  void OnPlaced(Target t, ElementIndex e) {
    if (t == Target::Child)
      ResetPositions(ParentPosition, MainPosition, e);
    else
      ResetPositions(ParentPosition, e, 0);
  }
  // The current node's own text was rewritten to `length` characters.
  void ResizeNode(int32_t length) { NodeLength = length; }
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_CURSOR_H
