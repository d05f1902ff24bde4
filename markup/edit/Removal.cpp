// markup/edit/Removal.cpp
// Takes elements and nodes out of the document. A removal joins the text
// in front of the removed span with the text behind it; one that would
// change how that joined text reads is refused before anything changes.
#include <string_view>

#include "markup/core/EditView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/MarkupChecks.h"
#include "markup/edit/Removal.h"

namespace zarvo {

namespace {

// The span RemoveElementRecord takes out under FitLineBreaks, for an
// element from start to end. An element alone on its line takes its line:
// its indentation, the spaces and tabs behind it and one line break (the
// one behind it; the one in front when the markup ends on its line), so
// the lines around it, the parent's end tag among them, keep their
// indentation, and a blank line behind it stays. An element that shares
// its line goes with the spaces and tabs behind it when a tag, a line
// break or the end of the markup follows them. Reads only the characters
// around the element: nothing in front of the line or behind it.
TextSpan FittedRemoval(DocumentView doc, int32_t start, int32_t end) {
  const DocumentText& t = doc.Text();
  const int32_t markupEnd = t.MarkupEnd();
  auto spaceOrTab = [&](int32_t at) {
    return t.At(at) == ' ' || t.At(at) == '\t';
  };
  auto lineBreak = [&](int32_t at) {
    return t.At(at) == '\n' || t.At(at) == '\r';
  };
  int32_t lineStart = start;
  while (lineStart > 0 && spaceOrTab(lineStart - 1)) --lineStart;
  int32_t behind = end;
  while (behind < markupEnd && spaceOrTab(behind)) ++behind;
  const bool firstOnLine = lineStart == 0 || lineBreak(lineStart - 1);
  if (firstOnLine && behind < markupEnd && lineBreak(behind)) {
    const bool crLf = t.At(behind) == '\r' && behind + 1 < markupEnd &&
                      t.At(behind + 1) == '\n';
    return TextSpan{lineStart, behind + (crLf ? 2 : 1) - lineStart};
  }
  if (firstOnLine && behind == markupEnd && lineStart > 0) {
    int32_t from = lineStart - 1;
    if (t.At(from) == '\n' && from > 0 && t.At(from - 1) == '\r') --from;
    return TextSpan{from, behind - from};
  }
  const bool toNext =
      behind == markupEnd || t.At(behind) == '<' || lineBreak(behind);
  return TextSpan{start, (toNext ? behind : end) - start};
}

// The span RemoveElementRecord takes out: the element, and the blanks
// behind it when a tag or the end of the text follows them; under
// FitLineBreaks the element's own line (FittedRemoval).
TextSpan RemovalSpan(DocumentView doc, ElementIndex e) {
  const int32_t start = doc.Elements().StartOf(e),
                end = doc.Elements().EndOf(e);
  if ((doc.Options() & FitLineBreaks) != 0)
    return FittedRemoval(doc, start, end);
  return TextSpan{start, BlanksToNextTag(doc.ScannerAt(end).Text, end) - start};
}

// Whether removing count characters at start keeps the text reading as
// before. The removal joins the text in front of start (scanned from the
// node boundary `from`) with the text behind the removed span: the node in
// front must not run on into it (JoinKeepsReading), and a "<?>" must not
// come to offset 0, where it would swallow the text behind it.
bool RemovalKeepsReading(DocumentView doc, int32_t from, int32_t start,
                         int32_t count) {
  // Only blanks, or nothing, between the boundary and the removed span: the
  // node in front is blank or the tag at the boundary, which ends on its
  // own ">". Decided without a scanner, which could move the text's gap.
  if (start > 0 &&
      doc.Text().View(from, start - from).find_first_not_of(" \t\n\r") ==
          std::string_view::npos)
    return true;
  // Contiguous from `from` on, which is all the check reads.
  const char* text = doc.ScannerAt(from).Text;
  if (start == 0 && StartsWithBarePi(text + start + count)) return false;
  return JoinKeepsReading(text, from, start, text + start + count,
                          doc.Options());
}

// The node boundary nearest in front of element e that the index gives:
// the end of its previous sibling, else the start of its parent's content.
int32_t BoundaryBefore(DocumentView doc, ElementIndex e) {
  const ElementIndex previous = doc.Elements().PreviousSibling(e);
  if (previous != 0) return doc.Elements().EndOf(previous);
  const ElementIndex parent = doc.Elements().Record(e).Parent;
  return parent != 0 ? doc.Elements().ContentStartOf(parent) : 0;
}

// Whether RemoveElementRecord may take e out. The span begins at or behind
// the boundary: what it takes in front of e is blanks behind a ">" (or the
// start of the text).
bool ElementRemovalKeepsReading(DocumentView doc, ElementIndex e) {
  const TextSpan span = RemovalSpan(doc, e);
  return RemovalKeepsReading(doc, BoundaryBefore(doc, e), span.Offset,
                             span.Length);
}

}  // namespace

ElementIndex Removal::RemoveElementRecord(ElementIndex e) {
  if (e == 0) return 0;
  const TextSpan span = RemovalSpan(doc_, e);
  const ElementTree& elements = doc_.Elements();
  SpliceRequest splice{
      span.Offset, span.Length, std::string_view(),
      SpliceAnchor{elements.Record(e).Parent, elements.PreviousSibling(e)}};
  splice.Unlinks = e;
  doc_.Splice(splice);
  return splice.At.Previous;
}

bool Removal::RemoveElement(Target t) {
  DocumentCursor& cursor = doc_.Cursor();
  const ElementIndex e = cursor.ElementOf(t);
  if (e == 0) return false;
  // The main element goes only while it is the current node.
  if (t == Target::Main && cursor.NodeKind() != NodeElement) return false;
  if (!ElementRemovalKeepsReading(doc_, e)) return false;
  cursor.OnPlaced(t, RemoveElementRecord(e));
  return true;
}

bool Removal::RemoveCurrentNode() {
  DocumentCursor& cursor = doc_.Cursor();
  const ElementTree& elements = doc_.Elements();
  const bool element = cursor.NodeKind() == NodeElement;
  if (!element && !cursor.HasNode()) return false;

  int32_t offset, length;
  ElementIndex previous;
  if (element) {
    offset = elements.StartOf(cursor.MainPosition());
    length = elements.Record(cursor.MainPosition()).Length;
    previous = elements.PreviousSibling(cursor.MainPosition());
  } else {
    offset = cursor.NodeOffset();
    length = cursor.NodeLength();
    previous = cursor.MainPosition();
  }
  // The node in front of the removed one, found before anything changes.
  int32_t from = previous != 0 ? elements.EndOf(previous)
                 : cursor.ParentPosition() != 0
                     ? elements.ContentStartOf(cursor.ParentPosition())
                     : 0;
  if (!RemovalKeepsReading(doc_, from, offset, length)) return false;
  int32_t lastStart = from;
  int32_t lastKind = 0;
  MarkupScanner scanner = doc_.ScannerAt(from);
  MarkupNode node;
  while (scanner.NextOffset < offset) {
    lastStart = scanner.NextOffset;
    lastKind = ScanNode(scanner, node);
    if (lastKind == NodeEnd) break;
  }
  // A start tag in front that the index does not record is one too long
  // for its record: malformed markup, as the parser reads it.
  if (lastKind == NodeElement) lastKind = NodeError;
  const int32_t gap = offset - lastStart;

  SpliceRequest splice{offset, length, std::string_view(),
                       SpliceAnchor{cursor.ParentPosition(), previous}};
  if (element) splice.Unlinks = cursor.MainPosition();
  doc_.Splice(splice);

  // The node in front becomes current: an element, a node, or nothing.
  if (gap == 0)
    cursor.ResetPositions(cursor.ParentPosition(), previous, 0);
  else
    cursor.OnNode(previous, lastKind, TextSpan{lastStart, gap});
  return true;
}

}  // namespace zarvo
