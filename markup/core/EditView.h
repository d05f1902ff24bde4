// markup/core/EditView.h
// The mutable view of a document, the editors' way in: it reads what the
// read-only view reads, moves the cursor through its transitions, and
// changes the text and the index only through the splice.
#ifndef ZARVO_MARKUP_CORE_EDITVIEW_H
#define ZARVO_MARKUP_CORE_EDITVIEW_H

#include <cstdint>
#include <string_view>

#include "markup/core/Cursor.h"
#include "markup/core/DocumentText.h"
#include "markup/core/DocumentView.h"
#include "markup/core/ElementTree.h"
#include "markup/core/MarkupDocument.h"
#include "markup/core/MarkupScanner.h"
#include "markup/core/SpliceAnchor.h"

namespace zarvo {

// A view of one document for one edit, valid while the document lives.
class EditView {
 public:
  EditView(MarkupDocument& doc) : doc_(doc) {}  // NOLINT: a view of doc

  // What a reader sees.
  DocumentView Reading() const { return DocumentView(doc_); }
  operator DocumentView() const { return Reading(); }  // NOLINT
  const DocumentText& Text() const { return doc_.Text; }
  const ElementTree& Elements() const { return doc_.Elements; }
  const DocumentCursor& Cursor() const { return doc_.Cursor; }
  int32_t Options() const { return doc_.Options(); }
  MarkupScanner ScannerAt(int32_t offset) const {
    return doc_.Text.ScannerAt(offset, doc_.Options());
  }

  // The cursor, changed through its transitions.
  DocumentCursor& Cursor() { return doc_.Cursor; }

  // The document itself, for the parser and the readers an edit runs.
  MarkupDocument& Document() const { return doc_; }

  // The index, for the editors' changes that do not go through the splice
  // yet.
  ElementTree& Index() const { return doc_.Elements; }

  // Replaces `removed` characters at offset by `text` and keeps the
  // index exact (MarkupDocument::Replace).
  void Replace(int32_t offset, int32_t removed, std::string_view text,
               SpliceAnchor at) const {
    doc_.Replace(offset, removed, text, at);
  }

  // Grows the table until count more records can be handed out without
  // allocating (ElementTree::ReserveRecords).
  void ReserveRecords(int64_t count) const {
    doc_.Elements.ReserveRecords(count);
  }
  // Reserves text capacity for a text of `size` characters
  // (DocumentText::Reserve).
  void ReserveText(int64_t size) const { doc_.Text.Reserve(size); }

 private:
  MarkupDocument& doc_;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_EDITVIEW_H
