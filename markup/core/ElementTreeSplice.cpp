// markup/core/ElementTreeSplice.cpp
// The splice of the index: the one place where records change under an
// edit. Records behind a change move (by moving the boundary of the
// elements counted from the end), enclosing elements resize, the parent's
// tags change as the edit says, new records are linked in and removed ones
// released. Knows nothing of markup syntax.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>

#include "markup/base/Inlining.h"
#include "markup/core/ElementTree.h"

namespace zarvo {

// MARK: Text

// The first index from which on every live ordered record begins at or
// after x, and below which every one begins before it (orderedEnd_ when
// none begins at or after it). Released records are passed over: they hold
// no place in the text. `hint`, when it is an ordered record that begins
// at x, is the answer.
int32_t ElementTree::FirstOrderedFrom(int32_t x, ElementIndex hint) const {
  if (hint > 0 && hint < orderedEnd_) return hint;
  if (x >= text_.Size()) return orderedEnd_;
  int32_t lo = 1, hi = orderedEnd_;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    int32_t m = mid;
    while (m < hi && Record(m).IsReleased()) ++m;
    if (m < hi && StartOf(m) < x)
      lo = m + 1;
    else
      hi = mid;
  }
  return lo;
}

// Makes the elements in front of the change hold offsets and the ones
// behind it count from the end of the text: `behind` is the first element
// behind the change (0: none), and the elements that change side are those
// between it and the old boundary in document order. An element that spans
// the change begins in front of it, so its Start stays put while the text
// changes inside it.
void ElementTree::MoveTailTo(ElementIndex behind) {
  orderedEnd_ = std::min(orderedEnd_, used_);
  if (tail_ == behind) return;
  const int32_t size = text_.Size();
  const int32_t from = tail_ == 0 ? size : StartOf(tail_);
  const int32_t to = behind == 0 ? size : StartOf(behind);
  // Towards the front, the elements from `to` up to `from` come to count
  // from the end; towards the end, the other way round.
  const bool towardsFront = to < from;
  const int32_t change = towardsFront ? -size : size;
  const int32_t lo = towardsFront ? to : from;
  const int32_t hi = towardsFront ? from : to;
  // The records between, estimated from the bytes between. A walk costs a
  // step per record; a sweep one per chunk of ordered records and one per
  // record written since the parse (not in document order by index).
  const int64_t between =
      static_cast<int64_t>(hi - lo) * used_ / std::max<int32_t>(size, 1);
  if (between >
      static_cast<int64_t>(used_ - orderedEnd_) + 4 * RecordsPerChunk) {
    const ElementIndex atLo = towardsFront ? behind : tail_;
    const ElementIndex atHi = towardsFront ? tail_ : behind;
    SweepSides(FirstOrderedFrom(lo, atLo), FirstOrderedFrom(hi, atHi), lo, hi,
               change);
  } else if (towardsFront) {
    WalkSides(behind, tail_, change);
  } else {
    WalkSides(tail_, behind, change);
  }
  tail_ = behind;
}

void ElementTree::WalkSides(ElementIndex r, ElementIndex until,
                            int32_t change) {
  for (; r != until; r = NextInDocumentOrder(r)) ShiftStoredStart(r, change);
}

// The ordered records first..last - 1 are those that begin in lo..hi - 1
// (with released ones among them, which hold no place and may take the
// change too): the whole chunks among them change by their base, the rest
// one by one. Chunk 0 holds record 0, which never moves, and is never
// whole. The records written since the parse are tested one by one, up to
// a live holder: the records behind it are a fragment being parsed, with
// the fragment's own offsets.
void ElementTree::SweepSides(int32_t first, int32_t last, int32_t lo,
                             int32_t hi, int32_t change) {
  const int32_t wholeFrom = std::max(
      (first + RecordsPerChunk - 1) & ~(RecordsPerChunk - 1), RecordsPerChunk);
  const int32_t wholeTo = last & ~(RecordsPerChunk - 1);
  int32_t e = first;
  if (wholeFrom < wholeTo) {
    for (; e < wholeFrom; ++e) ShiftStoredStart(e, change);
    for (int32_t c = wholeFrom >> ChunkShift; c < wholeTo >> ChunkShift; ++c)
      chunkBases_[static_cast<size_t>(c)] += static_cast<uint32_t>(change);
    e = wholeTo;
  }
  for (; e < last; ++e) ShiftStoredStart(e, change);
  for (e = orderedEnd_; e < used_; ++e) {
    const ElementRecord& x = Record(e);
    if (x.IsPseudoRecord()) break;
    if (x.IsReleased()) continue;
    const int32_t start = StartOf(e);
    if (start >= lo && start < hi) ShiftStoredStart(e, change);
  }
}

// Inside Splice, its one caller: an edit costs a few dozen instructions
// here, and the call with its five arguments would add a tenth.
ZARVO_HOT_INLINE inline void ElementTree::SpliceText(DocumentText& text,
                                                     int32_t offset,
                                                     int32_t removed,
                                                     std::string_view with,
                                                     SpliceAnchor at) {
  const int32_t before = text.Size();
  // The elements behind the change then count from the end and move with
  // it; what lies in front keeps its offsets. Only the elements around the
  // change resize.
  ElementIndex behind;
  if (at.InStartTag || at.Previous == 0) {
    behind = Record(at.Parent).FirstChild;
    if (behind == 0 && !Record(at.Parent).IsPseudoRecord())
      behind = NextAfterSubtree(at.Parent);
  } else {
    behind = NextAfterSubtree(at.Previous);
  }
  MoveTailTo(behind);
  text.Replace(offset, removed, with);
  const int32_t delta = text.Size() - before;
  if (at.InStartTag) {
    ElementRecord& p = Writable(at.Parent);
    p.SetStartTagLength(p.StartTagLength() + delta);
  }
  for (ElementIndex a = at.Parent;; a = Record(a).Parent) {
    Writable(a).Length += delta;
    if (Record(a).IsPseudoRecord()) break;
  }
}

ZARVO_HOT_INLINE inline void ElementTree::ChangeTags(
    ElementIndex e, const SpliceRequest::TagChange& change) {
  ElementRecord& r = Writable(e);
  if (change.StartTagLength >= 0)
    r.SetStartTagLength(static_cast<uint32_t>(change.StartTagLength));
  if (change.EndTagLength >= 0)
    r.SetEndTagLength(static_cast<uint32_t>(change.EndTagLength));
  if (change.Ends) r.Flags &= ~NotEndedFlag;
}

ElementIndex ElementTree::Splice(DocumentText& text,
                                 const SpliceRequest& request) {
  assert(&text == &text_);
  const SpliceAnchor at = request.At;
  // The only step that may fail, before anything changes.
  const int64_t removed =
      std::min<int64_t>(request.Removed, text.Size() - request.Offset);
  text.Reserve(text.Size() - removed +
               static_cast<int64_t>(request.With.size()));
  if (request.Unlinks != 0) UnlinkRecord(request.Unlinks);
  if (request.ReleasesChildren) ReleaseChildren(at.Parent);
  SpliceText(text, request.Offset, request.Removed, request.With, at);
  ChangeTags(at.Parent, request.ParentTags);
  ElementIndex added = 0;
  if (request.Adds.Present) {
    const SpliceRequest::NewElement& n = request.Adds;
    added = AddRecord(at.Parent, at.Previous, n.Span, n.StartTag, n.EndTag,
                      n.Flags);
  }
  if (request.Grafts != 0)
    GraftRecords(request.Grafts, request.GraftShift, at.Parent, at.Previous);
  return added;
}

ElementIndex ElementTree::AddRecord(ElementIndex parent, ElementIndex previous,
                                    TextSpan span, uint32_t startTag,
                                    uint32_t endTag, uint32_t flags) {
  // A new element lies in text just spliced in, in front of TailRecord.
  assert(tail_ == 0 || span.End() <= StartOf(tail_));
  orderedEnd_ = std::min(orderedEnd_, used_);
  ElementIndex r = NewRecord();
  SetStoredStart(r, span.Offset);
  ElementRecord& record = Writable(r);
  record.Length = span.Length;
  record.SetTagLengths(startTag, endTag);
  record.Flags = flags;
  record.FirstChild = 0;
  LinkRecord(parent, previous, r);
  return r;
}

ElementIndex ElementTree::GraftRecords(ElementIndex holder, int32_t shift,
                                       ElementIndex parent,
                                       ElementIndex previous) {
  const ElementIndex first = Record(holder).FirstChild;
  if (first != 0 && shift != 0) {
    ShiftFollowing(first, shift, false);
    ShiftStoredStart(first, shift);
  }
  for (ElementIndex t = first; t != 0;) {
    ElementIndex next = Record(t).NextSibling;
    LinkRecord(parent, previous, t);
    previous = t;
    t = next;
  }
  ReleaseRecord(holder);
  // The fragment lies in text just spliced in, in front of TailRecord, so
  // its offsets stay offsets.
  assert(first == 0 || tail_ == 0 || EndOf(previous) <= StartOf(tail_));
  return previous;
}

void ElementTree::ReleaseChildren(ElementIndex e) {
  if (tail_ != 0 && Record(e).FirstChild != 0 && StartOf(tail_) > StartOf(e) &&
      StartOf(tail_) < EndOf(e))
    tail_ = NextAfterSubtree(e);
  for (ElementIndex k = Record(e).FirstChild; k != 0;) k = ReleaseSubtree(k);
  Writable(e).FirstChild = 0;
}

// MARK: Records

// Every ancestor of r up to the nearest pseudo-record resizes, and every
// record behind r in document order up to the last one under that
// pseudo-record moves (r's own subtree too unless skipOwnSubtree). Both
// walks climb without recursion, so depth costs no stack.
void ElementTree::ShiftFollowing(ElementIndex r, int32_t delta,
                                 bool skipOwnSubtree) {
  if (Record(r).IsPseudoRecord()) return;
  for (ElementIndex a = Record(r).Parent;; a = Record(a).Parent) {
    Writable(a).Length += delta;
    if (Record(a).IsPseudoRecord()) break;
  }
  for (ElementIndex x = skipOwnSubtree ? NextAfterSubtree(r)
                                       : NextInDocumentOrder(r);
       x != 0; x = NextInDocumentOrder(x))
    ShiftStoredStart(x, delta);
}

void ElementTree::LinkRecord(ElementIndex parent, ElementIndex previous,
                             ElementIndex r) {
  Writable(r).Parent = parent;
  if (previous != 0) {
    ElementIndex next = Record(previous).NextSibling;
    Writable(r).Flags &= ~IsFirstChildFlag;
    Writable(r).NextSibling = next;
    if (next != 0)
      Writable(next).PrevSibling = r;
    else
      Writable(Record(parent).FirstChild).PrevSibling = r;
    Writable(previous).NextSibling = r;
    Writable(r).PrevSibling = previous;
    return;
  }
  ElementIndex first = Record(parent).FirstChild;
  Writable(r).Flags |= IsFirstChildFlag;
  if (first != 0) {
    Writable(r).NextSibling = first;
    Writable(r).PrevSibling = Record(first).PrevSibling;
    Writable(first).PrevSibling = r;
    Writable(first).Flags &= ~IsFirstChildFlag;
  } else {
    Writable(r).NextSibling = 0;
    Writable(r).PrevSibling = r;
  }
  Writable(parent).FirstChild = r;
}

ElementIndex ElementTree::UnlinkRecord(ElementIndex r) {
  // The boundary of the elements counted from the end stays on a live one.
  if (tail_ != 0 && StartOf(tail_) >= StartOf(r) && StartOf(tail_) < EndOf(r))
    tail_ = NextAfterSubtree(r);
  ElementRecord& x = Writable(r);
  ElementRecord& parent = Writable(x.Parent);
  ElementIndex result = 0;
  if (x.IsFirstChild()) {
    if (x.NextSibling != 0) {
      ElementRecord& n = Writable(x.NextSibling);
      parent.FirstChild = x.NextSibling;
      n.PrevSibling = x.PrevSibling;
      n.Flags |= IsFirstChildFlag;
    } else {
      parent.FirstChild = 0;
    }
  } else {
    result = x.PrevSibling;
    Writable(result).NextSibling = x.NextSibling;
    if (x.NextSibling != 0)
      Writable(x.NextSibling).PrevSibling = result;
    else
      Writable(parent.FirstChild).PrevSibling = result;
  }
  ReleaseSubtree(r);
  return result;
}

ElementIndex ElementTree::ReleaseRecord(ElementIndex r) {
  ElementIndex next = Record(r).NextSibling;
  Writable(r).Flags = ReleasedFlag;
  return next;
}

// Children before their parents, without recursion. A released record
// keeps its links, which is how the walk finds its way back up.
ElementIndex ElementTree::ReleaseSubtree(ElementIndex r) {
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

}  // namespace zarvo
