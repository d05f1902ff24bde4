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
// The fields are private: every change goes through the transitions below,
// which keep this so.
class DocumentCursor {
 public:
  ElementIndex ParentPosition() const { return parent_; }
  ElementIndex MainPosition() const { return main_; }
  ElementIndex ChildPosition() const { return child_; }
  int32_t NodeKind() const { return kind_; }  // what GetNodeType answers
  int32_t NodeOffset() const { return nodeOffset_; }
  int32_t NodeLength() const { return nodeLength_; }

  bool HasNode() const { return nodeLength_ != 0; }
  TextSpan Node() const { return TextSpan{nodeOffset_, nodeLength_}; }

  // The element a target names; 0 when that position is none.
  ElementIndex ElementOf(Target t) const {
    return t == Target::Main ? main_ : child_;
  }
  // Whether an operation for t acts on the current non-element node rather
  // than on an element. For the main position: whenever a node is current.
  // For the child position: when a node is current and the main position is
  // none as well (the child position always is while a node is current), so
  // the child readers and editors then read and rewrite that node.
  bool ActsOnNode(Target t) const {
    return HasNode() && (t == Target::Main || main_ == 0);
  }

  // MARK: Transitions

  // On elements: the three positions, no current node; the main element is
  // current when there is one.
  void ResetPositions(ElementIndex parent, ElementIndex main,
                      ElementIndex child) {
    parent_ = parent;
    main_ = main;
    child_ = child;
    nodeOffset_ = 0;
    nodeLength_ = 0;
    kind_ = main != 0 ? NodeElement : 0;
  }
  void Clear() { ResetPositions(0, 0, 0); }
  // On the non-element node at `node` of `kind`, behind the element `main`
  // of the same level (0: none in front of it).
  void OnNode(ElementIndex main, int32_t kind, TextSpan node) {
    main_ = main;
    child_ = 0;
    kind_ = kind;
    nodeOffset_ = node.Offset;
    nodeLength_ = node.Length;
  }
  // After an edit that placed e (or left e in place of what it removed) at
  // target t, on the same level: e becomes that position and the current
  // element, and for the main position the child position is cleared.
  void OnPlaced(Target t, ElementIndex e) {
    if (t == Target::Child)
      ResetPositions(parent_, main_, e);
    else
      ResetPositions(parent_, e, 0);
  }
  // The current node's own text was rewritten to `length` characters.
  void ResizeNode(int32_t length) { nodeLength_ = length; }

  // MARK: For tests only

  // Every field as given, even a combination no transition makes, for
  // tests of what a parse or a file operation leaves of the cursor.
  void SetForTest(ElementIndex parent, ElementIndex main, ElementIndex child,
                  int32_t kind, TextSpan node) {
    parent_ = parent;
    main_ = main;
    child_ = child;
    kind_ = kind;
    nodeOffset_ = node.Offset;
    nodeLength_ = node.Length;
  }

 private:
  // The parent last, apart from the main position: a transition that
  // loads the new parent from a record (up a level) writes the main
  // position in a store of its own, which the next reader of the main
  // element does not wait for that load through.
  ElementIndex main_ = 0;
  ElementIndex child_ = 0;
  int32_t kind_ = 0;
  int32_t nodeOffset_ = 0;
  int32_t nodeLength_ = 0;
  ElementIndex parent_ = 0;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_CURSOR_H
