// markup/core/MarkupDocument.h
// The engine behind one component: it owns the document's text, the index
// of every element in it (ElementTree), the cursor (parent, main and child
// positions plus the current non-element node) and the option bits, all
// private. Readers see them through the read-only DocumentView, editors
// change them through EditView (markup/core/EditView.h), where the index
// changes only by its splice. The parser (markup/core), navigation, files
// and the readers of inner markup and sub-documents (markup/read) are
// members, grouped by subsystem; the readers of names, data and attributes
// are DocumentReader (markup/read) over a DocumentView, and the editors are
// types of their own over an EditView
// (markup/edit: Insertion, AttributeDataEdit, SubDocumentEdit, Removal).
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
#include "markup/core/ElementTree.h"
#include "markup/core/MarkupScanner.h"
#include "markup/core/SpliceAnchor.h"

namespace zarvo {

struct NamedPositionTable;

class MarkupDocument {
 public:
  MarkupDocument();
  ~MarkupDocument();  // out of line: NamedPositionTable is incomplete here
  MarkupDocument(const MarkupDocument&) = delete;
  MarkupDocument& operator=(const MarkupDocument&) = delete;

  // A scanner over the text at offset, with the document's options; see
  // DocumentText for how long it may be used.
  MarkupScanner ScannerAt(int32_t offset) const {
    return Text.ScannerAt(offset, options_);
  }

  // The option bits (IgnoreNameCase, FitLineBreaks and the others of
  // zarvo_xml.h): every scan and edit from then on reads them.
  int32_t Options() const { return options_; }
  void SetOptions(int32_t options) { options_ = options; }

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
  int32_t GetNodeType() const { return Cursor.NodeKind(); }
  bool StorePosition(const char* name);
  bool RecallPosition(const char* name);
  // The stored positions; null while none was stored since the last parse.
  const NamedPositionTable* StoredPositions() const {
    return NamedPositions.get();
  }
  // The table, made when there is none, for tests that file positions by
  // hand.
  NamedPositionTable& PositionsForTest();

  // MARK: Reading (markup/read/DataReading.cpp: inner markup,
  // sub-documents; AttributeReading.cpp: the tag of a target and the
  // attribute-list grammar). Names, data and attributes are read by
  // DocumentReader (markup/read/DocumentReader.h) over a DocumentView.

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

  // MARK: Named positions after an edit (markup/core/MarkupDocument.cpp)

  // Drops the named positions stored on released records; EditView's
  // splice calls it after every edit that released records.
  void PurgeNamedPositions();

  // MARK: For tests only
  // The state itself, for tests that build or corrupt it by hand; hosts
  // read it through DocumentView and change it through the operations
  // above.

  DocumentText& TextForTest() { return Text; }
  ElementTree& ElementsForTest() { return Elements; }
  DocumentCursor& CursorForTest() { return Cursor; }

 private:
  friend class DocumentView;
  friend class EditView;

  DocumentText Text;
  DocumentCursor Cursor;
  // The index of Text: its records, spans, links and splice
  // (markup/core/ElementTree.h).
  ElementTree Elements{Text};
  int32_t options_ = 0;
  // Saved positions (markup/read/NamedPositions.cpp), made on first use;
  // discarded by every full parse, pruned by the splice's removals.
  std::unique_ptr<NamedPositionTable> NamedPositions;
  // ParseDocument with the table sized for the startTags elements the text
  // is expected to hold; the parse grows it where that falls short.
  bool ParseSized(int64_t startTags);
  // Grows the table to hold record 0 and startTags elements, a block
  // at a time; throws (std::bad_alloc) with the table as growth left it.
  void ReserveForParse(int64_t startTags);
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_MARKUPDOCUMENT_H
