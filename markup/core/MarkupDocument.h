// markup/core/MarkupDocument.h
// The engine behind one component: the document as one text, an index of
// every element in it, the cursor (parent, main and child positions plus
// the current non-element node) and the option bits. The operations are
// grouped by subsystem; each group is defined in its own directory:
// markup/core (model, parser), markup/read (navigation, reading, files),
// markup/edit (splice, insertion, attributes and data, sub-documents).
#ifndef ZARVO_MARKUP_CORE_MARKUPDOCUMENT_H
#define ZARVO_MARKUP_CORE_MARKUPDOCUMENT_H

#include <cstdint>
#include <memory>
#include <string>

#include "markup/core/ElementRecord.h"
#include "markup/core/MarkupScanner.h"

namespace zarvo {

struct NamedPositionTable;

const int32_t RecordsPerBlock = 65536;
// Offsets are signed 32-bit: the longest text that can be indexed.
const int64_t MaxDocumentLength = 0x7FFFFFFE;

struct ElementTable {
  ElementRecord** Directory = nullptr;  // blocks of records
  int32_t Capacity = 0;                 // record slots over all blocks
  int32_t DirectoryCapacity = 0;        // entries allocated in Directory
};

// In and out of PlaceMarkup.
struct PlacementRequest {
  int32_t offset = 0;   // in: current node's offset; out: where markup begins
  int32_t length = 0;   // in: current node's length; out: own markup length
  uint32_t flags = 0;   // edit flags
  std::string markup;   // in: the node's own markup; out: the text spliced in
};

class MarkupDocument {
 public:
  MarkupDocument();
  ~MarkupDocument();
  MarkupDocument(const MarkupDocument&) = delete;
  MarkupDocument& operator=(const MarkupDocument&) = delete;

  std::string DocumentText;
  ElementIndex ParentPosition = 0;  // 0: document level
  ElementIndex MainPosition = 0;    // 0: none
  ElementIndex ChildPosition = 0;   // 0: none
  int32_t RecordsUsed = 0;          // also the next free ElementIndex
  int32_t NodeKind = 0;             // 1: element at MainPosition; 0: nothing
  int32_t NodeOffset = 0;           // span of a current non-element node
  int32_t NodeLength = 0;
  int32_t DocumentOptions = 0;
  std::unique_ptr<NamedPositionTable> NamedPositions;
  ElementTable Elements;

  // MARK: Model (markup/core/MarkupDocument.cpp)

  // Grows the table to at least `requested` slots (0: RecordsUsed * 1.5),
  // adding at most one block past the current last one; never shrinks.
  // Growth copies records: an ElementRecord& taken before is stale after.
  void EnsureCapacity(int32_t requested);
  // Hands out the next unused record, growing the table when full. Its
  // fields are unset: the caller writes every one.
  ElementIndex NewRecord();
  ElementRecord& Record(ElementIndex index) {
    assert(index >= 0 && index < RecordsUsed);
    return Elements.Directory[index >> 16][index & 0xFFFF];
  }
  const ElementRecord& Record(ElementIndex index) const {
    assert(index >= 0 && index < RecordsUsed);
    return Elements.Directory[index >> 16][index & 0xFFFF];
  }
  // Sets the three positions; clears the current node; NodeKind 1 when
  // main is not 0, else 0.
  void ResetPositions(ElementIndex parent, ElementIndex main,
                      ElementIndex child);
  // A scanner over DocumentText at offset, with the document's options.
  MarkupScanner ScannerAt(int32_t offset) const {
    return MarkupScanner(DocumentText.c_str(), offset, DocumentOptions);
  }

  // MARK: Parser (markup/core/DocumentParser.cpp)

  // DocumentText := text (null: empty), then ParseDocument. A text too long
  // to index answers false and changes nothing.
  bool SetDocumentText(const char* text);
  // Rebuilds the index from DocumentText; answers IsDocumentWellFormed.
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
  int32_t GetNodeType() const { return NodeKind; }
  bool StorePosition(const char* name);
  bool RecallPosition(const char* name);

  // MARK: Reading (markup/read/ValueReading.cpp)

  std::string TagNameOf(ElementIndex e) const;
  std::string ReadNodeName() const;
  std::string ReadElementData(ElementIndex e) const;
  std::string ReadInnerMarkup(ElementIndex e) const;
  std::string ReadAttribute(ElementIndex e, const char* name) const;
  std::string ReadAttributeName(int32_t index) const;
  std::string ReadSubDocument(ElementIndex e) const;
  const std::string& GetDocumentText() const { return DocumentText; }
  // Reads the attribute list from the scanner's NextOffset (just behind
  // "<" or "<?"); see the definition for the token results.
  static bool FindAttribute(MarkupScanner& scanner, const char* name,
                            int32_t index);

  // MARK: Files (markup/read/FileIO.cpp)

  bool LoadFromFile(const char* path);
  bool SaveToFile(const char* path) const;

  // MARK: Splice and index maintenance (markup/edit/Splice.cpp)

  void SpliceText(int32_t offset, int32_t removeCount,
                  const std::string& replacement);
  void ShiftFollowing(ElementIndex r, int32_t delta, bool skipOwnSubtree);
  void AdjustAfter(ElementIndex parent, ElementIndex previous, int32_t delta);
  void LinkRecord(ElementIndex parent, ElementIndex previous, ElementIndex r);
  ElementIndex UnlinkRecord(ElementIndex r);
  ElementIndex ReleaseRecord(ElementIndex r);
  ElementIndex ReleaseSubtree(ElementIndex r);
  void PurgeNamedPositions();

  // MARK: Insertion (markup/edit/Insertion.cpp)

  int32_t PlaceMarkup(ElementIndex parent, ElementIndex& previous,
                      PlacementRequest& request);
  bool PlaceElement(const char* name, const char* data, uint32_t flags);
  bool PlaceNode(int32_t kind, const char* text, uint32_t flags);

  // MARK: Attributes and data (markup/edit/AttributeData.cpp)

  bool SetAttributeValue(ElementIndex e, const char* name, const char* value);
  bool SetElementData(ElementIndex e, const char* data, uint32_t flags);

  // MARK: Sub-documents and removal (markup/edit/SubDocument.cpp)

  bool PlaceSubDocument(const char* text, uint32_t flags);
  bool ReplaceElementContent(const char* markup);
  ElementIndex RemoveElementRecord(ElementIndex e);
  bool RemoveElement();
  bool RemoveChildElement();
  bool RemoveCurrentNode();

 private:
  void ReleaseTable();
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_MARKUPDOCUMENT_H
