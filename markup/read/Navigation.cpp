// markup/read/Navigation.cpp
// Moves the cursor: element steps follow the index links and read only tag
// names; NextNode scans the text between elements and jumps over each whole
// element by its recorded length. Every false or 0 answer leaves the cursor
// as it was.
#include "markup/core/MarkupDocument.h"

namespace zarvo {

ElementIndex MarkupDocument::FindElement(ElementIndex parent,
                                         ElementIndex after,
                                         const char* name) const {
  ElementIndex candidate =
      after != 0 ? Record(after).NextSibling : Record(parent).FirstChild;
  if (name == nullptr || name[0] == '\0') return candidate;
  while (candidate != 0) {
    MarkupScanner scanner = ScannerAt(StartOf(candidate) + 1);
    if (NextWord(scanner) && MatchesName(scanner, name)) return candidate;
    candidate = Record(candidate).NextSibling;
  }
  return 0;
}

bool MarkupDocument::NextElement(const char* name) {
  ElementIndex r = FindElement(ParentPosition, MainPosition, name);
  if (r == 0) return false;
  ResetPositions(Record(r).Parent, r, 0);
  return true;
}

// With no main position the first element of the main level becomes it;
// when the main level has none, nothing changes and the answer is false.
bool MarkupDocument::NextChildElement(const char* name) {
  if (MainPosition == 0 && !NextElement(nullptr)) return false;
  ElementIndex r = FindElement(MainPosition, ChildPosition, name);
  if (r == 0) return false;
  ElementIndex m = Record(r).Parent;
  ResetPositions(Record(m).Parent, m, r);
  return true;
}

bool MarkupDocument::Descend() {
  if (MainPosition == 0 || NodeKind != NodeElement) return false;
  ResetPositions(MainPosition, ChildPosition, 0);
  return true;
}

bool MarkupDocument::Ascend() {
  if (ParentPosition == 0) return false;
  ResetPositions(Record(ParentPosition).Parent, ParentPosition, MainPosition);
  return true;
}

void MarkupDocument::RewindChildren() {
  ResetPositions(ParentPosition, MainPosition, 0);
}

void MarkupDocument::RewindMain() { ResetPositions(ParentPosition, 0, 0); }

void MarkupDocument::RewindAll() { ResetPositions(0, 0, 0); }

int32_t MarkupDocument::NextNode(int32_t kindMask) {
  int32_t start = 0;
  // A current non-element node is known by its length: node removal may
  // leave the scanner's own end-tag (0) or error (-1) kind on one.
  if (NodeLength != 0) {
    start = NodeOffset + NodeLength;
  } else if (MainPosition != 0) {
    start = EndOf(MainPosition);
  } else if (ParentPosition != 0) {
    if (Record(ParentPosition).IsEmpty()) return 0;
    start = ContentStartOf(ParentPosition);
  }
  // Where the parent's end tag begins: the end of the level being walked.
  int32_t levelEnd = -1;
  if (ParentPosition != 0) levelEnd = ContentEndOf(ParentPosition);

  ElementIndex cur = MainPosition;
  MarkupScanner scanner = ScannerAt(start);
  MarkupNode node;
  for (;;) {
    int32_t nodeStart = scanner.NextOffset;
    int32_t kind = ScanNode(scanner, node);
    if (kind == NodeEnd) return 0;
    if (kind == NodeEndTag) {
      if (nodeStart == levelEnd) return 0;
      kind = NodeStrayEndTag;
    } else if (kind == NodeError) {
      kind = NodeMalformed;
    } else if (kind == NodeElement) {
      // The element is taken from the index: the sibling after the last
      // element passed.
      ElementIndex next =
          cur != 0 ? Record(cur).NextSibling : Record(ParentPosition).FirstChild;
      cur = next;
      if (next == 0) return 0;
      if (kindMask == 0 || (kindMask & NodeElement) != 0) {
        ResetPositions(ParentPosition, next, 0);
        return NodeElement;
      }
      scanner.NextOffset = EndOf(next);
      continue;
    }
    if (kindMask == 0 || (kindMask & kind) != 0) {
      ChildPosition = 0;
      MainPosition = cur;
      NodeOffset = nodeStart;
      NodeLength = scanner.NextOffset - nodeStart;
      NodeKind = kind;
      return kind;
    }
  }
}

}  // namespace zarvo
