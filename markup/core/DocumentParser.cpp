// markup/core/DocumentParser.cpp
// Builds the element index from markup in one pass without recursion. What
// does not match is repaired, never refused: an element that is never ended
// covers its start tag alone and its former content follows it as siblings;
// a stray end tag or a malformed node is ignored. Every repair marks the
// parse root ParseFailed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "markup/base/Inlining.h"
#include "markup/core/ByteScan.h"
#include "markup/core/MarkupDocument.h"
#include "markup/core/OpenTagStack.h"
#include "markup/core/StartTagScan.h"
#include "markup/positions/NamedPositionTable.h"

namespace zarvo {

// MARK: Document

bool MarkupDocument::SetDocumentText(const char* text) {
  if (text == nullptr) text = "";
  const size_t length = TextLength(text);
  if (length > static_cast<size_t>(MaxDocumentLength)) return false;
  Text.Assign(std::string_view(text, length), static_cast<int64_t>(length));
  // The index sized by an estimate from a sample of the text: a count of
  // the whole would cost a pass as long as the copy. The parse grows the
  // index by what it has seen when the estimate falls short.
  return ParseSized(EstimateStartTags(ScannerAt(0).Text, Text.Size()));
}

bool MarkupDocument::ParseDocument() {
  return ParseSized(EstimateStartTags(ScannerAt(0).Text, Text.MarkupEnd()));
}

void MarkupDocument::ReserveForParse(int64_t startTags) {
  const int64_t needed = std::min<int64_t>(1 + startTags, INT32_MAX);
  while (Elements.Capacity() < needed)
    Elements.EnsureCapacity(static_cast<int32_t>(needed));
}

bool MarkupDocument::ParseSized(int64_t startTags) {
  Cursor.Clear();
  NamedPositions.reset();

  const int32_t length = Text.Size();
  Elements.RestartForParse();  // record 0; every start the parse writes is an
                               // offset
  if (length > 0) {
    // Sized by the start tags the text is expected to hold, so that the
    // parse grows the table rarely and text-heavy documents hold no records
    // they never use. Without memory for that, records are still added as
    // the parse needs them.
    try {
      ReserveForParse(startTags);
    } catch (const std::bad_alloc&) {
    }
    MarkupScanner scanner = ScannerAt(0);
    ElementIndex first = ParseMarkup(0, scanner);
    ElementRecord& root = ElementTree::ParseWriter(Elements).Record(0);
    root.Length = length;
    if (first != 0) root.FirstChild = first;
  }
  return IsDocumentWellFormed();
}

bool MarkupDocument::IsDocumentWellFormed() const {
  if (Elements.Capacity() == 0) return false;
  const ElementRecord& root = Elements.Record(0);
  if (root.HasParseFailed() || root.FirstChild == 0) return false;
  return Elements.Record(root.FirstChild).NextSibling == 0;
}

// MARK: Element parser

namespace {

// Closes the `count` innermost open elements as not ended, innermost being
// `current`, and answers the parent p of the outermost one. They form a
// chain of last children, each the parent of the one inside it. Closing
// them one at a time, innermost first, moves the former children of each
// behind it, level by level, until all are siblings under p; that end
// result is linked directly:
//   p: ..., e_k, (children of e_k before e_k-1), e_k-1, ..., e_1,
//      (children of e_1)
// Each closed element's first child is hooked behind it and every former
// child is re-parented once, so the cost is linear in the elements moved.
ZARVO_RARE_PATH ElementIndex CloseNotEnded(ElementTree::ParseWriter& records,
                                           OpenTagStack& stack,
                                           ElementIndex current,
                                           int32_t count) {
  ElementIndex outer = current;
  for (int32_t i = 1; i < count; ++i) outer = records.Record(outer).Parent;
  const ElementIndex p = records.Record(outer).Parent;

  ElementIndex e = current;
  ElementIndex inner = 0;  // the element closed in the previous step
  ElementIndex last = 0;
  for (int32_t i = 0; i < count; ++i) {
    ElementRecord& r = records.Record(e);
    const ElementIndex parent = r.Parent;
    const ElementIndex child = r.FirstChild;
    r.Flags |= NotEndedFlag;
    r.SetTagLengths(r.StartTagLength(), 0);
    r.Length = static_cast<int32_t>(r.StartTagLength());
    r.FirstChild = 0;
    if (child != 0) {
      if (last == 0) last = records.Record(child).PrevSibling;
      r.NextSibling = child;
      ElementRecord& c0 = records.Record(child);
      c0.PrevSibling = e;
      c0.Flags &= ~IsFirstChildFlag;
      // The children of e run up to `inner`, its last child, which now
      // continues into the children moved in the step before.
      for (ElementIndex c = child;;) {
        ElementRecord& moved = records.Record(c);
        moved.Parent = p;
        if (c == inner || moved.NextSibling == 0) break;
        c = moved.NextSibling;
      }
    } else if (last == 0) {
      last = e;
    }
    stack.Pop();
    inner = e;
    e = parent;
  }
  // p's first child's PrevSibling names the last of the moved chain.
  records.Record(records.Record(p).FirstChild).PrevSibling = last;
  return p;
}

// The capacity for a parse of a whole text that has filled `used` records
// in front of offset `at` of `end` characters: as many start tags per
// character behind `at` as in front of it, and a sixteenth more; an eighth
// more at least, so that a dense end of the text grows the table a few
// times only.
ZARVO_RARE_PATH int32_t CapacityForRest(int64_t used, int32_t at,
                                        int32_t end) {
  int64_t wanted = used * std::max(end, at) / std::max(at, 1);
  wanted += wanted / 16 + 16;
  wanted = std::max(wanted, used + used / 8 + 16);
  return static_cast<int32_t>(std::min<int64_t>(wanted, INT32_MAX));
}

}  // namespace

ElementIndex MarkupDocument::ParseMarkup(ElementIndex root,
                                         MarkupScanner& scanner) {
  const char* const t = scanner.Text;
  OpenTagStack stack(t, (scanner.Options & IgnoreNameCase) != 0);
  MarkupNode node;            // for the nodes ScanNodeInPlace cuts
  ElementIndex unopened = 0;  // linked, not yet on the stack
  ElementIndex current = root;
  // The first and last child of current, 0 for none: where the next
  // element is linked, without reading them through current's record.
  ElementIndex firstChild = Elements.Record(root).FirstChild;
  ElementIndex lastChild = Elements.LastChild(root);
  int32_t openCount = 0;
  ElementIndex first = 0;
  bool failed = false;
  int32_t at = 0;  // where the next node begins
  scanner.NextOffset = 0;

  // The parse writes its records in place, through the index's builder.
  ElementTree::ParseWriter records(Elements);

  // Indexes a start tag of `length` characters at `start` whose name is
  // nameLength characters at nameStart; an element without "/>" opens.
  auto openElement = [&](int32_t start, int32_t length, bool empty,
                         int32_t nameStart,
                         int32_t nameLength) ZARVO_HOT_INLINE {
    if (!ElementRecord::FitsStartTag(length)) {
      failed = true;  // cannot be indexed: treated as malformed markup
      return;
    }
    // The table was sized for the parse by an estimate: when it falls
    // short, the table grows by the rate of start tags met so far.
    if (root == 0 && Elements.RecordsUsed() == Elements.Capacity())
      records.Grow(CapacityForRest(Elements.RecordsUsed(), start,
                                   Text.MarkupEnd()));
    const ElementIndex e = records.Add();
    if (first == 0) first = e;
    ElementRecord& r = records.At(e);
    r.Parent = current;
    r.NextSibling = 0;
    r.FirstChild = 0;
    if (lastChild == 0) {
      records.At(current).FirstChild = e;
      firstChild = e;
      r.PrevSibling = e;
      r.Flags = IsFirstChildFlag;
    } else {
      records.At(lastChild).NextSibling = e;
      r.PrevSibling = lastChild;
      records.At(firstChild).PrevSibling = e;
      r.Flags = 0;
    }
    ElementTree::ParseWriter::SetStart(r, start);
    r.SetTagLengths(static_cast<uint32_t>(length), 0);
    r.Length = length;  // until its end tag is found
    lastChild = e;
    if (!empty) {
      unopened = e;
      stack.Push(nameStart, nameLength, current, firstChild);
      unopened = 0;
      current = e;
      firstChild = 0;
      lastChild = 0;
      ++openCount;
    }
  };

  // Indexes an end tag of `length` characters at `start`: it closes the
  // innermost open element when `innermost`, else the one the name
  // token[0..n) matches, and is ignored when none does.
  auto closeElement = [&](int32_t start, int32_t length, bool innermost,
                          const char* token, int32_t n) ZARVO_HOT_INLINE {
    if (!ElementRecord::FitsEndTag(length)) {
      failed = true;  // cannot be indexed: treated as malformed markup
      return;
    }
    const int32_t depth = innermost ? 0 : stack.FindOpen(token, n);
    if (depth < 0) {
      failed = true;  // matches no open element
      return;
    }
    if (depth > 0) {
      failed = true;
      current = CloseNotEnded(records, stack, current, depth);
      openCount -= depth;
    }
    // The parent and its first child come from the stack, not from the
    // records: no load waits for another.
    const OpenTagStack::Entry& top = stack.Top();
    ElementRecord& m = records.At(current);
    m.Length = start + length - ElementTree::ParseWriter::StartOf(m);
    m.SetTagLengths(m.StartTagLength(), static_cast<uint32_t>(length));
    // Nothing was linked behind m while it was open.
    lastChild = current;
    current = top.Parent;
    firstChild = top.ParentFirstChild;
    --openCount;
    stack.Pop();
  };

  // A start tag at `at` that the text does not end in: indexed, and `at`
  // moved behind it. False leaves `at` for ScanNodeInPlace.
  auto cutStartTag = [&]() ZARVO_HOT_INLINE -> bool {
    const int32_t start = at;
    int32_t nameEnd;
    const int32_t gt = StartTagEnd(t, at, nameEnd);
    if (t[gt] == '\0') return false;
    at = gt + 1;
    openElement(start, at - start, IsEmptyElementTag(t, nameEnd, gt), start + 1,
                nameEnd - (start + 1));
    return true;
  };

  // An end tag at `at` that the text does not end in: indexed, and `at`
  // moved behind it. False leaves `at` for ScanNodeInPlace.
  auto cutEndTag = [&]() ZARVO_HOT_INLINE -> bool {
    const int32_t start = at;
    // Mostly the innermost open element's own name and ">": compared
    // in place, it closes that element.
    if (openCount > 0) {
      const NodeName& top = stack.Top();
      const char* a = t + top.Start;
      const char* b = t + at + 2;
      int32_t i = 0;
      while (i < top.Length && a[i] == b[i]) ++i;
      if (i == top.Length && b[i] == '>') {
        at += i + 3;
        closeElement(start, i + 3, true, nullptr, 0);
        return true;
      }
    }
    const int32_t nameEnd = NameEndFrom(t, at + 2);
    const int32_t gt = t[nameEnd] == '>' ? nameEnd : FirstOf<'>'>(t, nameEnd);
    if (t[gt] == '\0') return false;
    at = gt + 1;
    closeElement(start, at - start, false, t + start + 2,
                 nameEnd - (start + 2));
    return true;
  };

  // Any other node at `at`, or a tag the text ends in, cut by
  // ScanNodeInPlace; `at` moved behind it. False at the end of the text.
  auto scanOtherNode = [&]() ZARVO_HOT_INLINE -> bool {
    scanner.NextOffset = at;
    NodeName name{0, 0};
    const int32_t kind = ScanNodeInPlace(scanner, node, name);
    at = scanner.NextOffset;
    if (kind == NodeElement) {
      openElement(node.Start, node.Length, (node.Flags & EmptyElementTag) != 0,
                  name.Start, name.Length);
    } else if (kind == NodeEndTag) {
      closeElement(
          node.Start, node.Length, false, t + scanner.TokenStart,
          std::max<int32_t>(0, scanner.TokenEnd - scanner.TokenStart + 1));
    } else if (kind == NodeError) {
      failed = true;
    } else if (kind == NodeEnd) {
      return false;
    }
    return true;
  };

  // Out of memory for a record or a stack entry: the index
  // keeps what was parsed so far, every open element closed as not ended,
  // and the root is marked ParseFailed. No step below leaves a record half
  // written when an allocation fails.
  try {
    for (;;) {
      // Character data and blanks run to the next "<" or the end of the
      // text and index nothing: passed over without being scanned as nodes.
      if (t[at] != '<') {
        if (t[at] != '\0') at = FirstOf<'<'>(t, at);
        if (t[at] == '\0') break;
      }
      // Start and end tags, the bulk of every document, are cut here by
      // the scans ScanNode itself uses; every other node, and a tag that
      // the text ends in, goes through ScanNodeInPlace.
      if (IsNameStart(t[at + 1])) {
        if (cutStartTag()) continue;
      } else if (t[at + 1] == '/') {
        if (cutEndTag()) continue;
      }
      if (!scanOtherNode()) break;
    }
    scanner.NextOffset = at;
    if (openCount > 0) {
      failed = true;
      current = CloseNotEnded(records, stack, current, openCount);
      openCount = 0;
    }
  } catch (const std::bad_alloc&) {
    failed = true;
    // An element whose push failed covers its start tag alone.
    if (unopened != 0) records.Record(unopened).Flags |= NotEndedFlag;
    if (openCount > 0) CloseNotEnded(records, stack, current, openCount);
  }

  if (failed) records.Record(root).Flags |= ParseFailedFlag;
  return first;
}

}  // namespace zarvo
