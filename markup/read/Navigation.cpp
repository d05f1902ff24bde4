// markup/read/Navigation.cpp
// Moves the cursor: element steps follow the index links and read only tag
// names; NextNode scans the text between elements and jumps over each whole
// element by its recorded length. Every false or 0 answer leaves the cursor
// as it was, except that NextChildElement may already have made the first
// element of the main level the main position.
#include <cassert>

#include "markup/core/MarkupDocument.h"
#include "markup/read/DocumentReader.h"

namespace zarvo {

namespace {

// The element behind `after` on the level under parent (after 0: its first
// child); 0 for none.
inline ElementIndex NextOnLevel(const ElementTree& elements,
                                ElementIndex parent, ElementIndex after) {
  return after != 0 ? elements.Record(after).NextSibling
                    : elements.Record(parent).FirstChild;
}

}  // namespace

ElementIndex MarkupDocument::FindElement(ElementIndex parent,
                                         ElementIndex after,
                                         const char* name) const {
  ElementIndex candidate = NextOnLevel(Elements, parent, after);
  if (name == nullptr || name[0] == '\0') return candidate;
  const bool ignoreCase = (Options() & IgnoreNameCase) != 0;
  while (candidate != 0) {
    const std::string_view read = DocumentReader::TagName(*this, candidate);
    if (NameMatches(read.data(), static_cast<int32_t>(read.size()), name,
                    ignoreCase))
      return candidate;
    candidate = Elements.Record(candidate).NextSibling;
  }
  return 0;
}

bool MarkupDocument::NextElement(const char* name) {
  // Without a name, the next element of the level at once: a walk's step.
  ElementIndex r =
      name == nullptr || name[0] == '\0'
          ? NextOnLevel(Elements, Cursor.ParentPosition(),
                        Cursor.MainPosition())
          : FindElement(Cursor.ParentPosition(), Cursor.MainPosition(), name);
  if (r == 0) return false;
  // r is of the main level, whose parent the cursor holds: the step waits
  // for no load of r's record (the next reader starts from the cursor).
  assert(Elements.Record(r).Parent == Cursor.ParentPosition());
  Cursor.ResetPositions(Cursor.ParentPosition(), r, 0);
  return true;
}

// With no main position the first element of the main level becomes it;
// when the main level has none, nothing changes and the answer is false.
bool MarkupDocument::NextChildElement(const char* name) {
  if (Cursor.MainPosition() == 0 && !NextElement(nullptr)) return false;
  ElementIndex r = FindElement(Cursor.MainPosition(), Cursor.ChildPosition(), name);
  if (r == 0) return false;
  ElementIndex m = Elements.Record(r).Parent;
  Cursor.ResetPositions(Elements.Record(m).Parent, m, r);
  return true;
}

bool MarkupDocument::Descend() {
  if (Cursor.MainPosition() == 0 || Cursor.NodeKind() != NodeElement) return false;
  Cursor.ResetPositions(Cursor.MainPosition(), Cursor.ChildPosition(), 0);
  return true;
}

bool MarkupDocument::Ascend() {
  if (Cursor.ParentPosition() == 0) return false;
  Cursor.ResetPositions(Elements.Record(Cursor.ParentPosition()).Parent,
                        Cursor.ParentPosition(), Cursor.MainPosition());
  return true;
}

void MarkupDocument::RewindChildren() {
  Cursor.ResetPositions(Cursor.ParentPosition(), Cursor.MainPosition(), 0);
}

void MarkupDocument::RewindMain() {
  Cursor.ResetPositions(Cursor.ParentPosition(), 0, 0);
}

void MarkupDocument::RewindAll() {
  Cursor.Clear();
}

int32_t MarkupDocument::NextNode(int32_t kindMask) {
  int32_t start = 0;
  if (Cursor.HasNode()) {
    start = Cursor.Node().End();
  } else if (Cursor.MainPosition() != 0) {
    start = Elements.EndOf(Cursor.MainPosition());
  } else if (Cursor.ParentPosition() != 0) {
    if (Elements.Record(Cursor.ParentPosition()).IsEmpty()) return 0;
    start = Elements.ContentStartOf(Cursor.ParentPosition());
  }
  // Where the parent's end tag begins: the end of the level being walked.
  int32_t levelEnd = -1;
  if (Cursor.ParentPosition() != 0)
    levelEnd = Elements.ContentEndOf(Cursor.ParentPosition());

  ElementIndex cur = Cursor.MainPosition();
  MarkupScanner scanner = ScannerAt(start);
  MarkupNode node;
  for (;;) {
    int32_t nodeStart = scanner.NextOffset;
    int32_t kind = ScanNode(scanner, node);
    if (kind == NodeEnd) return 0;
    if (kind == NodeEndTag) {
      if (nodeStart == levelEnd) return 0;
      kind = NodeStrayEndTag;
    } else if (kind == NodeError ||
               (kind == NodeElement &&
                !ElementRecord::FitsStartTag(node.Length))) {
      // Markup the index does not record: malformed, or a start tag too
      // long for its record, which the parser passes over as malformed.
      kind = NodeMalformed;
    } else if (kind == NodeElement) {
      // The element is taken from the index: the sibling after the last
      // element passed.
      ElementIndex next =
          cur != 0 ? Elements.Record(cur).NextSibling
                   : Elements.Record(Cursor.ParentPosition()).FirstChild;
      cur = next;
      if (next == 0) return 0;
      if (kindMask == 0 || (kindMask & NodeElement) != 0) {
        Cursor.ResetPositions(Cursor.ParentPosition(), next, 0);
        return NodeElement;
      }
      scanner.NextOffset = Elements.EndOf(next);
      continue;
    }
    if (kindMask == 0 || (kindMask & kind) != 0) {
      Cursor.OnNode(cur, kind,
                    TextSpan{nodeStart, scanner.NextOffset - nodeStart});
      return kind;
    }
  }
}

}  // namespace zarvo
