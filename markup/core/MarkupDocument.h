// markup/core/MarkupDocument.h
// The engine behind one component: the document's text, an index of every
// element in it, the cursor (parent, main and child positions plus the
// current non-element node) and the option bits. The operations are
// grouped by subsystem; each group is defined in its own directory:
// markup/core (model, parser), markup/read (navigation, reading, files),
// markup/edit (splice, insertion, attributes and data, sub-documents,
// removal).
#ifndef ZARVO_MARKUP_CORE_MARKUPDOCUMENT_H
#define ZARVO_MARKUP_CORE_MARKUPDOCUMENT_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "markup/core/AttributeSpans.h"
#include "markup/core/Cursor.h"
#include "markup/core/DocumentText.h"
#include "markup/core/ElementRecord.h"
#include "markup/core/ElementTable.h"
#include "markup/core/MarkupScanner.h"
#include "markup/core/SpliceAnchor.h"

namespace zarvo {

struct NamedPositionTable;

// Records per chunk of the side bases (see ChunkBases): 256. The fuzz build
// and bench/check-results' second trace set a chunk of two records, so
// that small documents take every path of the sweep.
#ifndef ZARVO_CHUNK_SHIFT
#define ZARVO_CHUNK_SHIFT 8
#endif
const int32_t ChunkShift = ZARVO_CHUNK_SHIFT;
const int32_t RecordsPerChunk = 1 << ChunkShift;

class MarkupDocument {
 public:
  MarkupDocument();
  ~MarkupDocument();  // out of line: NamedPositionTable is incomplete here
  MarkupDocument(const MarkupDocument&) = delete;
  MarkupDocument& operator=(const MarkupDocument&) = delete;

  DocumentText Text;
  DocumentCursor Cursor;
  int32_t RecordsUsed = 0;          // also the next free ElementIndex
  // False while the table has the size the last parse gave it, which
  // leaves little or no room; the first edit that adds records then grows
  // it by half again (ReserveRecords), so that the edits after it do not.
  bool RecordsGrownForEdits = false;
  std::unique_ptr<NamedPositionTable> NamedPositions;
  ElementTable Elements;
  // The first element in document order whose Start counts from the end of
  // the text (see StartOf); 0 when every Start is an offset.
  ElementIndex TailRecord = 0;
  mutable AttributeSpans LastAttributes;
  // Records 1 to OrderedEnd - 1 were written by the last parse of the whole
  // text, in document order; the live ones still are (edits never reorder
  // elements). INT32_MAX while that parse is writing them.
  int32_t OrderedEnd = 1;
  // Per chunk of RecordsPerChunk records by index, added (modulo 2^32) to
  // every Start of the chunk: a run of whole chunks changes side by one
  // addition each. Only full chunks of ordered records ever hold a base
  // other than 0, so every record written after the parse starts at base 0.
  std::vector<uint32_t> ChunkBases;

  // MARK: Model (markup/core/MarkupDocument.cpp)

  // Grows the table to at least `requested` slots (0: RecordsUsed * 1.5),
  // adding at most one block past the current last one; never shrinks.
  // Growth copies records: an ElementRecord& taken before is stale after.
  void EnsureCapacity(int32_t requested);
  // Hands out the next unused record, growing the table when full. Its
  // fields are unset: the caller writes every one.
  ElementIndex NewRecord();
  // Hands out a holder for a fragment being parsed: a pseudo-record, all
  // fields 0 but PseudoRecordFlag. Resizes and document-order walks stop
  // at it. The fragment's records come after the ordered ones.
  ElementIndex NewPseudoRecord();
  ElementRecord& Record(ElementIndex index) {
    assert(index >= 0 && index < RecordsUsed);
    return Elements.At(index);
  }
  const ElementRecord& Record(ElementIndex index) const {
    assert(index >= 0 && index < RecordsUsed);
    return Elements.At(index);
  }
  // A scanner over the text at offset, with the document's options; see
  // DocumentText for how long it may be used.
  MarkupScanner ScannerAt(int32_t offset) const {
    return Text.ScannerAt(offset, options_);
  }

  // MARK: Spans of elements (markup/core/MarkupDocument.h)
  // The one place that turns a record into text offsets: every reader of
  // an element's place asks these, never Record(e).Start. Record offsets
  // are written only by the parser and NewPseudoRecord (over a text indexed
  // afresh) and by the splice (markup/edit/Splice.cpp).
  //
  // A Start of 0 or more is the offset itself. A negative Start counts from
  // the end of the text (offset = Start + Text.Size()), so an edit in front
  // of such an element moves it without touching its record. The elements
  // counted from the end are TailRecord and every one after it in
  // document order; the splice moves that boundary to each edit point.
  //
  //   StartOf     ContentOf(e)                       EndOf
  //     |<x a="1">|......content........|</x>|
  //     '-StartTagLength-'              '-EndTagLength-'
  //
  // What a record holds (EncodedStart) is that Start less its chunk's base;
  // StoredStart adds the base back. The splice writes it only through
  // SetStoredStart and ShiftStoredStart, the parser over a text indexed
  // afresh (every base 0, no tail) as the offset itself.
  int32_t StartOf(ElementIndex e) const {
    const int32_t start = StoredStart(e);
    return start >= 0 ? start : start + Text.Size();
  }
  int32_t StoredStart(ElementIndex e) const {
    return static_cast<int32_t>(static_cast<uint32_t>(Record(e).EncodedStart) +
                                ChunkBases[e >> ChunkShift]);
  }
  void SetStoredStart(ElementIndex e, int32_t start) {
    Record(e).EncodedStart = static_cast<int32_t>(static_cast<uint32_t>(start) -
                                           ChunkBases[e >> ChunkShift]);
  }
  void ShiftStoredStart(ElementIndex e, int32_t delta) {
    ElementRecord& r = Record(e);
    r.EncodedStart = static_cast<int32_t>(static_cast<uint32_t>(r.EncodedStart) +
                                   static_cast<uint32_t>(delta));
  }
  int32_t EndOf(ElementIndex e) const { return StartOf(e) + Record(e).Length; }
  TextSpan SpanOf(ElementIndex e) const {
    return TextSpan{StartOf(e), Record(e).Length};
  }
  TextSpan StartTagOf(ElementIndex e) const {
    return TextSpan{StartOf(e),
                    static_cast<int32_t>(Record(e).StartTagLength())};
  }
  TextSpan ContentOf(ElementIndex e) const {
    const ElementRecord& r = Record(e);
    return TextSpan{StartOf(e) + static_cast<int32_t>(r.StartTagLength()),
                    r.ContentLength()};
  }
  int32_t ContentStartOf(ElementIndex e) const { return ContentOf(e).Offset; }
  int32_t ContentEndOf(ElementIndex e) const { return ContentOf(e).End(); }

  // The option bits (IgnoreNameCase, FitLineBreaks and the others of
  // zarvo_xml.h): every scan and edit from then on reads them.
  int32_t Options() const { return options_; }
  void SetOptions(int32_t options) { options_ = options; }

  // MARK: Links and document order
  // Read here, never spelled out again: a first child's PrevSibling names
  // the last child, and document order is the order of the start tags.

  // The last child of e; 0 when it has none.
  ElementIndex LastChild(ElementIndex e) const {
    const ElementIndex first = Record(e).FirstChild;
    return first != 0 ? Record(first).PrevSibling : 0;
  }
  // The sibling in front of e; 0 when e is a first child.
  ElementIndex PreviousSibling(ElementIndex e) const {
    const ElementRecord& r = Record(e);
    return r.IsFirstChild() ? 0 : r.PrevSibling;
  }
  // The element behind e's subtree in document order; 0 past the last one
  // under the nearest pseudo-record (of the document, or of a fragment
  // under its holder).
  ElementIndex NextAfterSubtree(ElementIndex e) const {
    for (ElementIndex x = e; !Record(x).IsPseudoRecord(); x = Record(x).Parent) {
      if (Record(x).NextSibling != 0) return Record(x).NextSibling;
    }
    return 0;
  }
  // The element behind e in document order (its first child, when it has
  // one); 0 past the last one, as NextAfterSubtree.
  ElementIndex NextInDocumentOrder(ElementIndex e) const {
    const ElementRecord& r = Record(e);
    return r.FirstChild != 0 ? r.FirstChild : NextAfterSubtree(e);
  }

  // MARK: Parser (markup/core/DocumentParser.cpp)

  // The text := text (null: empty), then ParseDocument. A text too long
  // to index answers false and changes nothing.
  bool SetDocumentText(const char* text);
  // Rebuilds the index from the text; answers IsDocumentWellFormed.
  bool ParseDocument();
  // Indexes every start tag of the scanner's text under root; answers the
  // first top-level element created, 0 if none.
  ElementIndex ParseMarkup(ElementIndex root, MarkupScanner& scanner);
  bool IsDocumentWellFormed() const;

  // MARK: Navigation (markup/read/Navigation.cpp, NamedPositions.cpp)

  ElementIndex FindElement(ElementIndex parent, ElementIndex after,
                           const char* name) const;
  bool NextElement(const char* name);
  bool NextChildElement(const char* name);
  bool Descend();
  bool Ascend();
  void RewindChildren();
  void RewindMain();
  void RewindAll();
  int32_t NextNode(int32_t kindMask);
  int32_t GetNodeType() const { return Cursor.NodeKind; }
  bool StorePosition(const char* name);
  bool RecallPosition(const char* name);

  // MARK: Reading (markup/read/NameReading.cpp: names; DataReading.cpp:
  // data, inner markup, sub-documents; AttributeReading.cpp: attributes;
  // AttributeList.cpp: the attribute-list grammar and its one-pass reading)

  // The data and attribute readers and editors act on the element at a
  // target position, or on the current non-element node where
  // DocumentCursor::ActsOnNode says so: with the main and child positions
  // both none, the child ones read and rewrite the current node as the main
  // ones do. ReadInnerMarkup and ReadSubDocument read the element at the
  // position, whatever node is current.
  std::string ReadInnerMarkup(Target t) const;
  // The tag whose attributes are read and written for t: the start tag of
  // the target element while an element is current, or the current
  // processing instruction where ActsOnNode(t); false for neither.
  bool AttributeTag(Target t, TextSpan& tag, bool& isPi) const;
  // The readers answer views, for copying straight out: a view of the text
  // (valid as a DocumentText view is) or of `decoded`, which holds the
  // answer when it had to be decoded. TagNameView reads an element's read
  // name (ReadNameEnd).
  std::string_view TagNameView(ElementIndex e) const;
  std::string_view NodeNameView() const;
  std::string_view ElementDataView(Target t, std::string& decoded) const;
  std::string_view AttributeView(Target t, const char* name,
                                 std::string& decoded) const;
  std::string_view AttributeNameView(int32_t index) const;
  std::string ReadSubDocument(Target t) const;
  // The whole text, valid as a DocumentText view is.
  std::string_view GetDocumentText() const { return Text.Whole(); }
  // Reads the attribute list from the scanner's NextOffset (just behind
  // "<" or "<?"); see the definition for the token results.
  static bool FindAttribute(MarkupScanner& scanner, const char* name,
                            int32_t index);

  // MARK: Files (markup/read/FileIO.cpp)

  bool LoadFromFile(const char* path);
  bool SaveToFile(const char* path) const;

  // MARK: Splice and index maintenance (markup/edit/Splice.cpp)
  // The one owner of a change of the text: every edit changes characters
  // through Replace, and record offsets change nowhere else.

  // Replaces `removed` characters at offset by text and keeps the index
  // exact: records behind the change move, the elements around it (at's
  // parent and its ancestors) resize, and with at.InStartTag the parent's
  // start tag too. Reserves text capacity as DocumentText::Reserve does;
  // nothing else allocates.
  void Replace(int32_t offset, int32_t removed, std::string_view text,
               SpliceAnchor at);
  // Indexes a new element at span (already in the text), linked under
  // parent behind previous. Its record must have been reserved.
  ElementIndex AddRecord(ElementIndex parent, ElementIndex previous,
                         TextSpan span, uint32_t startTag, uint32_t endTag,
                         uint32_t flags);
  // Moves the elements parsed under the pseudo-record holder by shift (from
  // their fragment's offsets to the document's), links them under parent
  // behind previous, in order, and releases the holder. Answers the last
  // one linked, previous when there were none.
  ElementIndex GraftRecords(ElementIndex holder, int32_t shift,
                            ElementIndex parent, ElementIndex previous);
  // Releases every child of e (and their subtrees); e keeps no children.
  void ReleaseChildren(ElementIndex e);

  // Makes `behind` (0: none) the first element counted from the end
  // (TailRecord); offsets read the same before and after.
  void MoveTailTo(ElementIndex behind);
  // The two ways MoveTailTo changes the side of the records that begin in
  // lo..hi - 1, whose stored Start gains `change`: a walk in document order
  // from r up to `until`, one record a step, and a sweep by index that
  // changes whole chunks of ordered records (first..last - 1) at once.
  void WalkSides(ElementIndex r, ElementIndex until, int32_t change);
  void SweepSides(int32_t first, int32_t last, int32_t lo, int32_t hi,
                  int32_t change);

  // Link maintenance, used by AddRecord and GraftRecords (LinkRecord,
  // ShiftFollowing, which moves a grafted fragment's records), by removal
  // (UnlinkRecord, which releases the subtree) and by a failed fragment
  // parse (ReleaseSubtree). ShiftFollowing resizes r's ancestors and moves
  // every record behind r (and r's subtree unless skipOwnSubtree).
  void ShiftFollowing(ElementIndex r, int32_t delta, bool skipOwnSubtree);
  void LinkRecord(ElementIndex parent, ElementIndex previous, ElementIndex r);
  ElementIndex UnlinkRecord(ElementIndex r);
  ElementIndex ReleaseRecord(ElementIndex r);
  ElementIndex ReleaseSubtree(ElementIndex r);
  // Drops the named positions stored on released records.
  void PurgeNamedPositions();

  // MARK: Insertion (markup/edit/Insertion.cpp)

  bool PlaceElement(const char* name, const char* data, uint32_t flags);
  bool PlaceNode(int32_t kind, const char* text, uint32_t flags);

  // MARK: Attributes and data (markup/edit/AttributeData.cpp)

  bool SetAttributeValue(Target t, const char* name, const char* value);
  bool SetElementData(Target t, const char* data, uint32_t flags);

  // MARK: Sub-documents and removal (markup/edit/SubDocument.cpp,
  // markup/edit/Removal.cpp)

  bool PlaceSubDocument(const char* text, uint32_t flags);
  bool ReplaceElementContent(const char* markup);
  ElementIndex RemoveElementRecord(ElementIndex e);
  // Removes the element at t (the main element only while it is current);
  // the element in front of it takes its position.
  // Both removals answer false, with nothing changed, when the node in
  // front of the removed span would run on into what follows it (a
  // malformed node that ended only at the removed span's "<"), or a "<?>"
  // would come to offset 0: the text would read differently from the index.
  bool RemoveElement(Target t);
  // Removes the current node (or the main element as a node); the node in
  // front of it becomes current.
  bool RemoveCurrentNode();

 private:
  int32_t options_ = 0;
  // Record 0 of a parse of the whole text: the table restarts, every base
  // is 0, and the records the parse writes next are in document order.
  ElementIndex RestartForParse();
  // A pseudo-record at the next index.
  ElementIndex AddPseudoRecord();
  // The attributes of the tag whose items begin at listStart, found anew
  // unless LastAttributes holds them; null without memory for them.
  const AttributeSpans* AttributesAt(int32_t listStart) const;
  // The two steps of AttributesAt: LastAttributes read afresh (false
  // without memory), and its names hashed for a tag with many of them.
  bool ReadAttributeSpans(int32_t listStart) const;
  void HashAttributeNames(int32_t listStart) const;
  // ParseDocument with the table sized for startTagBound elements.
  bool ParseSized(int64_t startTagBound);
  // Grows the table to hold record 0 and startTagBound elements, a block
  // at a time; throws (std::bad_alloc) with the table as growth left it.
  void ReserveForParse(int64_t startTagBound);
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_MARKUPDOCUMENT_H
