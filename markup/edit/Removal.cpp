// markup/edit/Removal.cpp
// Takes elements and nodes out of the document. A removal joins the text
// in front of the removed span with the text behind it; one that would
// change how that joined text reads is refused before anything changes.
#include <string_view>

#include "markup/core/EditView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/MarkupChecks.h"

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
  const int32_t start = doc.Elements().StartOf(e), end = doc.Elements().EndOf(e);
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

ElementIndex MarkupDocument::RemoveElementRecord(ElementIndex e) {
  if (e == 0) return 0;
  const TextSpan span = RemovalSpan(*this, e);
  const ElementIndex parent = Elements.Record(e).Parent;
  ElementIndex result = Elements.UnlinkRecord(e);
  Replace(span.Offset, span.Length, std::string_view(),
          SpliceAnchor{parent, result});
  PurgeNamedPositions();
  return result;
}

bool MarkupDocument::RemoveElement(Target t) {
  const ElementIndex e = Cursor.ElementOf(t);
  if (e == 0) return false;
  // The main element goes only while it is the current node.
  if (t == Target::Main && Cursor.NodeKind() != NodeElement) return false;
  if (!ElementRemovalKeepsReading(*this, e)) return false;
  Cursor.OnPlaced(t, RemoveElementRecord(e));
  return true;
}

bool MarkupDocument::RemoveCurrentNode() {
  const bool element = Cursor.NodeKind() == NodeElement;
  if (!element && !Cursor.HasNode()) return false;

  int32_t offset, length;
  ElementIndex previous;
  if (element) {
    const ElementRecord& r = Elements.Record(Cursor.MainPosition());
    offset = Elements.StartOf(Cursor.MainPosition());
    length = r.Length;
    previous = Elements.PreviousSibling(Cursor.MainPosition());
  } else {
    offset = Cursor.NodeOffset();
    length = Cursor.NodeLength();
    previous = Cursor.MainPosition();
  }
  // The node in front of the removed one, found before anything changes.
  int32_t from = previous != 0 ? Elements.EndOf(previous)
                 : Cursor.ParentPosition() != 0
                     ? Elements.ContentStartOf(Cursor.ParentPosition())
                     : 0;
  if (!RemovalKeepsReading(*this, from, offset, length)) return false;
  int32_t lastStart = from;
  int32_t lastKind = 0;
  MarkupScanner scanner = ScannerAt(from);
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

  if (element) {
    Elements.UnlinkRecord(Cursor.MainPosition());
    PurgeNamedPositions();
  }
  Replace(offset, length, std::string_view(),
          SpliceAnchor{Cursor.ParentPosition(), previous});

  // The node in front becomes current: an element, a node, or nothing.
  if (gap == 0)
    Cursor.ResetPositions(Cursor.ParentPosition(), previous, 0);
  else
    Cursor.OnNode(previous, lastKind, TextSpan{lastStart, gap});
  return true;
}

}  // namespace zarvo
