// tests/support/IndexOracle.cpp
// Walks the whole index without recursion and compares it with the text
// and with a fresh parse. Reports the first violation found.
#include "IndexOracle.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <utility>
#include <vector>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/positions/NamedPositionTable.h"

namespace zarvo_test {

using zarvo::DocumentView;
using zarvo::ElementIndex;
using zarvo::ElementRecord;
using zarvo::MarkupDocument;
using zarvo::MarkupNode;
using zarvo::MarkupScanner;

namespace {

// The state the oracle checks, read through the document's read-only view.
const zarvo::ElementTree& IndexOf(const MarkupDocument& doc) {
  // The view is a temporary that is gone when this returns, so the reference has to lead to state
  // the document itself holds. The same goes for the two accessors below.
  return DocumentView(doc).Elements();
}
const zarvo::DocumentCursor& CursorOf(const MarkupDocument& doc) {
  return DocumentView(doc).Cursor();
}
const zarvo::DocumentText& TextOf(const MarkupDocument& doc) {
  return DocumentView(doc).Text();
}

// The only bits a linked element may carry. Record 0 has its own flag rule in CheckIndex.
const uint32_t AllowedElementFlags =
    zarvo::IsFirstChildFlag | zarvo::NotEndedFlag;

// Reads the record at once, so e must be a valid index. That is why WalkTree names the parent, not
// the child, when a link is out of range.
std::string Describe(const MarkupDocument& doc, ElementIndex e) {
  std::ostringstream out;
  const ElementRecord& r = IndexOf(doc).Record(e);
  out << "record " << e << " (Start " << IndexOf(doc).StartOf(e) << ", Length "
      << r.Length << ", tags " << r.StartTagLength() << "/" << r.EndTagLength()
      << ", Flags 0x" << std::hex << r.Flags << std::dec << ", Parent "
      << r.Parent << ")";
  return out.str();
}

// Every record reached from record 0, in preorder; fails on broken links.
std::string WalkTree(const MarkupDocument& doc,
                     std::vector<ElementIndex>& order) {
  const int32_t used = IndexOf(doc).RecordsUsed();
  // One mark per record, so a record linked twice and a record never linked both show up. Record 0
  // is marked up front because a chain ends at 0 and never reaches it as a child.
  std::vector<char> seen(static_cast<size_t>(used), 0);
  seen[0] = 1;
  std::vector<ElementIndex> stack(1, 0);
  const int32_t textLength = TextOf(doc).Size();
  while (!stack.empty()) {
    ElementIndex p = stack.back();
    stack.pop_back();
    order.push_back(p);
    const ElementRecord& parent = IndexOf(doc).Record(p);
    int32_t contentStart = IndexOf(doc).ContentStartOf(p);
    int32_t contentEnd = p == 0 ? textLength : IndexOf(doc).ContentEndOf(p);
    ElementIndex first = parent.FirstChild;
    ElementIndex prev = 0;
    // Starting at the parent's content start makes the overlap test below also catch a first child
    // that begins inside its parent's start tag.
    int32_t lastEnd = contentStart;
    std::vector<ElementIndex> children;
    for (ElementIndex c = first; c != 0;) {
      // Must come before seen[c] and Record(c), which both index with c.
      if (c < 0 || c >= used)
        return "link out of range under " + Describe(doc, p);
      // This also ends the walk on a cyclic chain: a loop comes back to a marked record, so no
      // record is expanded twice.
      if (seen[c]) return "record reached twice: " + Describe(doc, c);
      seen[c] = 1;
      const ElementRecord& r = IndexOf(doc).Record(c);
      if (r.IsReleased()) return "released record linked: " + Describe(doc, c);
      if (r.Parent != p)
        return "Parent does not name the chain's parent: " + Describe(doc, c);
      if (r.IsFirstChild() != (c == first))
        return "IsFirstChild wrong: " + Describe(doc, c);
      // The first child is exempt because its PrevSibling names the last child, which is known
      // only after the loop.
      if (c != first && r.PrevSibling != prev)
        return "PrevSibling does not name the previous sibling: " +
               Describe(doc, c);
      if ((r.Flags & ~AllowedElementFlags) != 0)
        return "unexpected flags: " + Describe(doc, c);
      if (r.StartTagLength() == 0)
        return "element without start tag: " + Describe(doc, c);
      if (r.Length <
          static_cast<int32_t>(r.StartTagLength() + r.EndTagLength()))
        return "Length shorter than its tags: " + Describe(doc, c);
      // An element that is not ended is its start tag and nothing else: no content, no end tag, no
      // children.
      if (r.IsNotEnded() &&
          (r.Length != static_cast<int32_t>(r.StartTagLength()) ||
           r.EndTagLength() != 0 || r.FirstChild != 0))
        return "NotEnded element with content or end tag: " + Describe(doc, c);
      // With tags 3/4 a Length of 12 means 5 bytes of content. With tags 3/0 the Length can only
      // be 3.
      if (r.EndTagLength() == 0 &&
          r.Length != static_cast<int32_t>(r.StartTagLength()))
        return "content without end tag: " + Describe(doc, c);
      // Siblings may touch: after one that ends at 12 the next may start at 12, but 11 is
      // reported.
      if (IndexOf(doc).StartOf(c) < lastEnd)
        return "overlaps what precedes it: " + Describe(doc, c);
      if (IndexOf(doc).EndOf(c) > contentEnd)
        return "runs past its parent's content: " + Describe(doc, c);
      lastEnd = IndexOf(doc).EndOf(c);
      children.push_back(c);
      prev = c;
      c = r.NextSibling;
    }
    // prev now holds the last child, so an only child has to name itself here.
    if (first != 0 && IndexOf(doc).Record(first).PrevSibling != prev)
      return "first child's PrevSibling does not name the last child: " +
             Describe(doc, first);
    // Pushed last to first, so the first child is popped next and its whole subtree comes before
    // its sibling. If record 0 has children 1 and 4, and 1 has child 2, the order is 0, 1, 2, 4.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(*it);
  }
  // Flags must equal ReleasedFlag exactly, so an unlinked record that carries another bit as well
  // is reported too.
  for (ElementIndex e = 1; e < used; ++e) {
    if (!seen[e] && IndexOf(doc).Record(e).Flags != zarvo::ReleasedFlag)
      return "record neither linked nor released: " + Describe(doc, e);
  }
  return "";
}

// Compares in both directions: each live record against the markup at its offsets, then the start
// tags found by a scan of the whole text against the records. The second pass finds elements the
// index has missed.
std::string CheckTags(const MarkupDocument& doc,
                      const std::vector<ElementIndex>& live) {
  const std::string whole(doc.GetDocumentText());
  const char* text = whole.c_str();
  const int32_t length = static_cast<int32_t>(whole.size());
  for (ElementIndex e : live) {
    if (e == 0) continue;
    const ElementRecord& r = IndexOf(doc).Record(e);
    const int32_t start = IndexOf(doc).StartOf(e);
    // Checked before text[start] is read and before a scanner is placed there.
    if (start < 0 || IndexOf(doc).EndOf(e) > length)
      return "outside the text: " + Describe(doc, e);
    if (text[start] != '<') return "Start not on a \"<\": " + Describe(doc, e);
    MarkupScanner scanner(text, start, doc.Options());
    MarkupNode tag;
    if (zarvo::ScanNode(scanner, tag) != zarvo::NodeElement ||
        tag.Length != static_cast<int32_t>(r.StartTagLength()))
      return "no start tag of StartTagLength at Start: " + Describe(doc, e);
    // The record side says "ended, yet without an end tag". For <a/> both sides are true. For
    // <a></a> the end tag length is 4, and for an <a> that is not ended the flag is set, so both
    // sides are false.
    bool closesItself = (tag.Flags & zarvo::EmptyElementTag) != 0;
    if (closesItself != (r.EndTagLength() == 0 && !r.IsNotEnded()))
      return "\"/>\" disagrees with the record: " + Describe(doc, e);
    if (r.EndTagLength() != 0) {
      MarkupScanner end(text, IndexOf(doc).ContentEndOf(e), doc.Options());
      MarkupNode node;
      if (zarvo::ScanNode(end, node) != zarvo::NodeEndTag ||
          node.Length != static_cast<int32_t>(r.EndTagLength()))
        return "no end tag of EndTagLength at the content's end: " +
               Describe(doc, e);
      // Letter case aside: the options may have changed since the parse.
      end.Options |= zarvo::IgnoreNameCase;
      if (!zarvo::MatchesName(end, tag.Text.c_str()))
        return "end tag names another element: " + Describe(doc, e);
    }
  }
  // Every start tag of the text that fits a record begins a live record,
  // and only those (a longer one is malformed markup to the parser).
  std::vector<int32_t> starts;
  for (ElementIndex e : live)
    if (e != 0) starts.push_back(IndexOf(doc).StartOf(e));
  // The scan below yields ascending offsets, so the record offsets are sorted to let the two lists
  // be compared as a whole.
  std::sort(starts.begin(), starts.end());
  std::vector<int32_t> scanned;
  MarkupScanner scanner(text, 0, doc.Options());
  MarkupNode node;
  for (;;) {
    // Taken before ScanNode moves the scanner on, so it is the offset where the node begins.
    int32_t at = scanner.NextOffset;
    int32_t kind = zarvo::ScanNode(scanner, node);
    if (kind == zarvo::NodeEnd) break;
    if (kind == zarvo::NodeElement && ElementRecord::FitsStartTag(node.Length))
      scanned.push_back(at);
  }
  if (scanned != starts) {
    size_t i = 0;
    // Finds the first difference for the message. With tags at 0, 5 and records at 0, 5, 9 it
    // stops at index 2 and reports 9. Unequal lists always leave an entry in one of them, so -1 is
    // not printed.
    while (i < scanned.size() && i < starts.size() && scanned[i] == starts[i])
      ++i;
    std::ostringstream out;
    out << "start tags of the text and records disagree near offset "
        << (i < scanned.size() ? scanned[i]
                               : (i < starts.size() ? starts[i] : -1))
        << " (" << scanned.size() << " tags, " << starts.size() << " records)";
    return out.str();
  }
  return "";
}

// The elements whose Start counts from the end of the text are exactly
// TailRecord and those after it in document order.
std::string CheckTailBoundary(const MarkupDocument& doc,
                              const std::vector<ElementIndex>& order) {
  // Turns true at TailRecord and stays true. With the order 0, 3, 5, 2 and TailRecord 5, record 3
  // must count from the front and 5 and 2 from the end. With TailRecord 0 no element may count
  // from the end.
  bool tail = false;
  for (size_t i = 1; i < order.size(); ++i) {
    const ElementIndex e = order[i];
    if (e == IndexOf(doc).TailRecord()) tail = true;
    if (IndexOf(doc).CountsFromEnd(e) != tail)
      return std::string(tail ? "an offset behind TailRecord: "
                              : "a Start counted from the end in front of "
                                "TailRecord: ") +
             Describe(doc, e);
  }
  if (IndexOf(doc).TailRecord() != 0 && !tail)
    return "TailRecord is not a live element: record " +
           std::to_string(IndexOf(doc).TailRecord());
  // The sweep moves whole chunks of ordered records by their base: it
  // relies on those records keeping document order by index, and on every
  // other record having base 0.
  ElementIndex lastOrdered = 0;
  // Records from OrderedEnd on may stand anywhere and are skipped. With OrderedEnd 10 the order 2,
  // 14, 5 passes, while 5, 14, 2 is reported.
  for (size_t i = 1; i < order.size(); ++i) {
    if (order[i] >= IndexOf(doc).OrderedEnd()) continue;
    if (order[i] < lastOrdered)
      return "ordered records out of document order: " +
             Describe(doc, lastOrdered) + " in front of " +
             Describe(doc, order[i]);
    lastOrdered = order[i];
  }
  for (size_t c = 0; c < IndexOf(doc).ChunkBases().size(); ++c) {
    // The index just past chunk c, in 64 bits. Were a chunk 100 records and OrderedEnd 250, only
    // chunk 1 could have a base: chunk 2 would end at 300, and chunk 0 holds the document record,
    // whose Start is 0.
    const int64_t end = static_cast<int64_t>(c + 1) * zarvo::RecordsPerChunk;
    if (IndexOf(doc).ChunkBases()[c] != 0 &&
        (c == 0 || end > IndexOf(doc).OrderedEnd()))
      return "a base on chunk " + std::to_string(c) +
             ", which is not a whole chunk of ordered records";
  }
  return "";
}

// Accepts record 0 as well, so a cursor field of 0, which stands for no element, passes. The range
// test comes first because Record needs a valid index.
bool IsLive(const MarkupDocument& doc, ElementIndex e) {
  return e >= 0 && e < IndexOf(doc).RecordsUsed() &&
         !IndexOf(doc).Record(e).IsReleased();
}

std::string CheckCursor(const MarkupDocument& doc) {
  std::ostringstream out;
  out << "cursor (" << CursorOf(doc).ParentPosition() << ", "
      << CursorOf(doc).MainPosition() << ", " << CursorOf(doc).ChildPosition()
      << ", kind " << CursorOf(doc).NodeKind() << " at "
      << CursorOf(doc).NodeOffset() << "+" << CursorOf(doc).NodeLength()
      << "): ";
  const std::string where = out.str();
  // Has to come first: the checks below look these positions up with Record.
  if (!IsLive(doc, CursorOf(doc).ParentPosition()) ||
      !IsLive(doc, CursorOf(doc).MainPosition()) ||
      !IsLive(doc, CursorOf(doc).ChildPosition()))
    return where + "names a released record";
  if (CursorOf(doc).MainPosition() != 0 &&
      IndexOf(doc).Record(CursorOf(doc).MainPosition()).Parent !=
          CursorOf(doc).ParentPosition())
    return where + "main element is not a child of the parent";
  if (CursorOf(doc).ChildPosition() != 0 &&
      (CursorOf(doc).MainPosition() == 0 ||
       IndexOf(doc).Record(CursorOf(doc).ChildPosition()).Parent !=
           CursorOf(doc).MainPosition()))
    return where + "child is not a child of the main element";
  // A current element is expressed by MainPosition alone, so the node's offset and length must
  // both be 0.
  if (CursorOf(doc).NodeKind() == zarvo::NodeElement) {
    if (CursorOf(doc).MainPosition() == 0 || CursorOf(doc).NodeLength() != 0 ||
        CursorOf(doc).NodeOffset() != 0)
      return where + "element node without main element";
  } else if (CursorOf(doc).NodeLength() != 0) {
    if (CursorOf(doc).ChildPosition() != 0)
      return where + "child beside a current node";
    // Added in 64 bits so that a corrupt offset and length cannot overflow and slip past the
    // bound.
    int64_t end = static_cast<int64_t>(CursorOf(doc).NodeOffset()) +
                  CursorOf(doc).NodeLength();
    if (CursorOf(doc).NodeOffset() < 0 || CursorOf(doc).NodeLength() < 0 ||
        end > static_cast<int64_t>(TextOf(doc).Size()))
      return where + "current node outside the text";
    if (CursorOf(doc).MainPosition() != 0 &&
        IndexOf(doc).EndOf(CursorOf(doc).MainPosition()) >
            CursorOf(doc).NodeOffset())
      return where + "main element does not precede the node";
  } else if (CursorOf(doc).NodeKind() != 0 &&
             CursorOf(doc).NodeKind() != zarvo::NodeError &&
             CursorOf(doc).NodeKind() != zarvo::NodeEndTag) {
    // A node of length 0 may only have kind 0, NodeError or NodeEndTag.
    return where + "node kind without a node";
  }
  return "";
}

std::string CheckNamedPositions(const MarkupDocument& doc) {
  if (!doc.StoredPositions()) return "";
  std::string problem;
  // ForEach goes on after a hit, so the test for an empty problem keeps the first one found.
  doc.StoredPositions()->ForEach(
      [&](const char* name, size_t length, zarvo::StoredPosition position) {
        if (problem.empty() && !IsLive(doc, position.Element))
          problem = "named position \"" + std::string(name, length) +
                    "\" names a released record";
      });
  return problem;
}

// Parses the document's text again under the same options and expects the edited index to match
// the result, element by element. In CompareWhenWellFormed mode a text that fails to parse ends
// the comparison without a problem.
std::string CompareWithParse(const MarkupDocument& doc,
                             const std::vector<ElementIndex>& order,
                             OracleMode mode) {
  MarkupDocument fresh;
  // Set before the text, so that the parse runs under them.
  fresh.SetOptions(doc.Options());
  bool wellFormed =
      fresh.SetDocumentText(std::string(doc.GetDocumentText()).c_str());
  if (!wellFormed && mode == CompareWhenWellFormed) return "";
  std::vector<ElementIndex> expected;
  // The fresh index is held to the same structural rules, and the walk also yields the preorder to
  // compare against.
  std::string broken = WalkTree(fresh, expected);
  if (!broken.empty()) return "fresh parse: " + broken;
  if (expected.size() != order.size()) {
    std::ostringstream out;
    out << "a fresh parse finds " << expected.size() - 1
        << " elements, the index " << order.size() - 1;
    return out.str();
  }
  // Elements are paired by their place in preorder, not by record number, since edits may number
  // records differently from a parse. Preorder and depth together fix the tree's shape: depths 1,
  // 2, 2 are a parent with two children, 1, 2, 3 a chain.
  for (size_t i = 1; i < order.size(); ++i) {
    const ElementRecord& a = IndexOf(doc).Record(order[i]);
    const ElementRecord& b = IndexOf(fresh).Record(expected[i]);
    auto depth = [](const MarkupDocument& d, ElementIndex e) {
      int n = 0;
      while (e != 0) {
        e = IndexOf(d).Record(e).Parent;
        ++n;
      }
      return n;
    };
    // Links hold record numbers, so FirstChild is compared only for being 0 or not.
    if (IndexOf(doc).StartOf(order[i]) != IndexOf(fresh).StartOf(expected[i]) ||
        a.Length != b.Length || a.TagLengths != b.TagLengths ||
        a.Flags != b.Flags ||
        depth(doc, order[i]) != depth(fresh, expected[i]) ||
        (a.FirstChild == 0) != (b.FirstChild == 0))
      return "differs from a fresh parse: " + Describe(doc, order[i]) +
             " where the parse has " + Describe(fresh, expected[i]);
  }
  return "";
}

}  // namespace

// Answers "" when every check passes, otherwise the first problem. The order matters: the later
// checks use the preorder and rely on links, ranges and lengths that WalkTree has already
// verified. StructureOnly leaves out the two checks that scan or parse the text.
std::string CheckIndex(const MarkupDocument& doc, OracleMode mode) {
  const ElementRecord& root = IndexOf(doc).Record(0);
  // ParseFailedFlag is masked out because the document record may carry it after a failed parse.
  // Apart from that, its flags must be exactly PseudoRecordFlag.
  if (IndexOf(doc).StartOf(0) != 0 || root.StartTagLength() != 0 ||
      root.EndTagLength() != 0 || root.Length != TextOf(doc).Size() ||
      root.Parent != 0 || root.NextSibling != 0 || root.PrevSibling != 0 ||
      (root.Flags & ~zarvo::ParseFailedFlag) != zarvo::PseudoRecordFlag)
    return "document record does not span the text: " + Describe(doc, 0);
  std::vector<ElementIndex> order;
  std::string problem = WalkTree(doc, order);
  if (problem.empty()) problem = CheckTailBoundary(doc, order);
  if (problem.empty() && mode != StructureOnly) problem = CheckTags(doc, order);
  if (problem.empty()) problem = CheckCursor(doc);
  if (problem.empty()) problem = CheckNamedPositions(doc);
  if (problem.empty() && mode != StructureOnly)
    problem = CompareWithParse(doc, order, mode);
  return problem;
}

}  // namespace zarvo_test
