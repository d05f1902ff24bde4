// markup/edit/Splice.cpp
// The splice: the one place where the text changes under an index and
// where record offsets change. Records behind a change move, enclosing
// elements resize, new records are linked in and removed ones released,
// and stored positions on released records are dropped. Knows nothing of
// markup syntax.
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditSupport.h"
#include "markup/positions/NamedPositionTable.h"

namespace zarvo {

// MARK: Text

void MarkupDocument::Replace(int32_t offset, int32_t removed,
                             std::string_view text, SpliceAnchor at) {
  const int32_t before = Text.Size();
  Text.Replace(offset, removed, text);
  const int32_t delta = Text.Size() - before;
  if (at.InStartTag) {
    ElementRecord& p = Record(at.Parent);
    p.SetStartTagLength(p.StartTagLength() + delta);
  }
  AdjustAfter(at.Parent, at.Previous, delta);
}

ElementIndex MarkupDocument::AddRecord(ElementIndex parent,
                                       ElementIndex previous, TextSpan span,
                                       uint32_t startTag, uint32_t endTag,
                                       uint32_t flags) {
  ElementIndex r = NewRecord();
  ElementRecord& record = Record(r);
  record.Start = span.Offset;
  record.Length = span.Length;
  record.SetTagLengths(startTag, endTag);
  record.Flags = flags;
  record.FirstChild = 0;
  LinkRecord(parent, previous, r);
  return r;
}

ElementIndex MarkupDocument::GraftRecords(ElementIndex holder, int32_t shift,
                                          ElementIndex parent,
                                          ElementIndex previous) {
  const ElementIndex first = Record(holder).FirstChild;
  if (first != 0 && shift != 0) {
    ShiftFollowing(first, shift, false);
    Record(first).Start += shift;
  }
  for (ElementIndex t = first; t != 0;) {
    ElementIndex next = Record(t).NextSibling;
    LinkRecord(parent, previous, t);
    previous = t;
    t = next;
  }
  ReleaseRecord(holder);
  return previous;
}

void MarkupDocument::ReleaseChildren(ElementIndex e) {
  for (ElementIndex k = Record(e).FirstChild; k != 0;) k = ReleaseSubtree(k);
  Record(e).FirstChild = 0;
}

// MARK: Records

void ReserveRecords(MarkupDocument& doc, int64_t count) {
  int64_t needed = static_cast<int64_t>(doc.RecordsUsed) + count;
  if (needed > INT32_MAX) throw std::bad_alloc();
  if (doc.Elements.Capacity >= needed && doc.RecordsGrownForEdits) return;
  // Grown by half again at least, as NewRecord grows it: asking for the
  // exact count would copy the whole last block on every insertion.
  // EnsureCapacity adds at most one block per call.
  const int64_t halfAgain = static_cast<int64_t>(doc.RecordsUsed) +
                            doc.RecordsUsed / 2;
  const int64_t wanted = std::min<int64_t>(std::max(needed, halfAgain), INT32_MAX);
  if (!doc.RecordsGrownForEdits) {
    // The first edit after a parse that adds records grows the table even
    // where the parse left room, so that the copy of the last block falls
    // to that edit and not to one a record or two later in a run of edits.
    // The edit needs none of this growth: without memory for it, it goes on.
    doc.RecordsGrownForEdits = true;
    try {
      doc.EnsureCapacity(static_cast<int32_t>(wanted));
    } catch (const std::bad_alloc&) {
    }
  }
  while (doc.Elements.Capacity < needed)
    doc.EnsureCapacity(static_cast<int32_t>(wanted));
}

// The walk visits, in document order, every record that begins after r
// (r's own subtree only when skipOwnSubtree is false) and every ancestor of
// r up to the nearest pseudo-record, and ends at that pseudo-record, which
// only resizes. It
// climbs through ancestors without recursion, so depth costs no stack.
void MarkupDocument::ShiftFollowing(ElementIndex r, int32_t delta,
                                    bool skipOwnSubtree) {
  if (Record(r).IsPseudoRecord()) return;
  ElementIndex stop = Record(r).Parent;
  ElementIndex current = r;
  bool mayDescend = !skipOwnSubtree;
  for (;;) {
    ElementIndex target;
    bool siblingOnly = !mayDescend;
    if (current == stop) {
      // stop was adjusted in the previous step; its ancestors come next.
      stop = Record(current).Parent;
      siblingOnly = true;
    }
    const ElementRecord& c = Record(current);
    if (!siblingOnly && c.FirstChild != 0) {
      target = c.FirstChild;
    } else if (c.NextSibling != 0) {
      target = c.NextSibling;
    } else {
      ElementIndex p = c.Parent;
      while (p != stop && Record(p).NextSibling == 0) p = Record(p).Parent;
      target = p == stop ? stop : Record(p).NextSibling;
    }
    ElementRecord& t = Record(target);
    if (target == stop)
      t.Length += delta;
    else
      t.Start += delta;
    if (t.IsPseudoRecord()) return;
    current = target;
    mayDescend = true;
  }
}

void MarkupDocument::AdjustAfter(ElementIndex parent, ElementIndex previous,
                                 int32_t delta) {
  if (previous != 0) {
    ShiftFollowing(previous, delta, true);
    return;
  }
  ElementIndex first = Record(parent).FirstChild;
  if (first != 0) {
    Record(first).Start += delta;
    ShiftFollowing(first, delta, false);
  } else {
    Record(parent).Length += delta;
    ShiftFollowing(parent, delta, true);
  }
}

void MarkupDocument::LinkRecord(ElementIndex parent, ElementIndex previous,
                                ElementIndex r) {
  Record(r).Parent = parent;
  if (previous != 0) {
    ElementIndex next = Record(previous).NextSibling;
    Record(r).Flags &= ~IsFirstChildFlag;
    Record(r).NextSibling = next;
    if (next != 0)
      Record(next).PrevSibling = r;
    else
      Record(Record(parent).FirstChild).PrevSibling = r;
    Record(previous).NextSibling = r;
    Record(r).PrevSibling = previous;
    return;
  }
  ElementIndex first = Record(parent).FirstChild;
  Record(r).Flags |= IsFirstChildFlag;
  if (first != 0) {
    Record(r).NextSibling = first;
    Record(r).PrevSibling = Record(first).PrevSibling;
    Record(first).PrevSibling = r;
    Record(first).Flags &= ~IsFirstChildFlag;
  } else {
    Record(r).NextSibling = 0;
    Record(r).PrevSibling = r;
  }
  Record(parent).FirstChild = r;
}

ElementIndex MarkupDocument::UnlinkRecord(ElementIndex r) {
  ElementRecord& x = Record(r);
  ElementRecord& parent = Record(x.Parent);
  ElementIndex result = 0;
  if (x.IsFirstChild()) {
    if (x.NextSibling != 0) {
      ElementRecord& n = Record(x.NextSibling);
      parent.FirstChild = x.NextSibling;
      n.PrevSibling = x.PrevSibling;
      n.Flags |= IsFirstChildFlag;
    } else {
      parent.FirstChild = 0;
    }
  } else {
    result = x.PrevSibling;
    Record(result).NextSibling = x.NextSibling;
    if (x.NextSibling != 0)
      Record(x.NextSibling).PrevSibling = result;
    else
      Record(parent.FirstChild).PrevSibling = result;
  }
  ReleaseSubtree(r);
  return result;
}

ElementIndex MarkupDocument::ReleaseRecord(ElementIndex r) {
  ElementIndex next = Record(r).NextSibling;
  Record(r).Flags = ReleasedFlag;
  return next;
}

// Children before their parents, without recursion. A released record
// keeps its links, which is how the walk finds its way back up.
ElementIndex MarkupDocument::ReleaseSubtree(ElementIndex r) {
  ElementIndex x = r;
  for (;;) {
    while (Record(x).FirstChild != 0) x = Record(x).FirstChild;
    for (;;) {
      ElementIndex next = ReleaseRecord(x);
      if (x == r) return next;
      if (next != 0) {
        x = next;
        break;
      }
      x = Record(x).Parent;
    }
  }
}

void MarkupDocument::PurgeNamedPositions() {
  if (!NamedPositions) return;
  NamedPositions->DropWhere(
      [this](ElementIndex e) { return Record(e).IsReleased(); });
}

}  // namespace zarvo
