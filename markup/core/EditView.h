// markup/core/EditView.h
// The mutable view of a document, the editors' way in: it reads what the
// read-only view reads, moves the cursor through its transitions, and
// changes the text and the index only through the splice (the fragment
// parse is defined in EditView.cpp).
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
#include "markup/core/SpliceRequest.h"

namespace zarvo {

// A view of one document for one edit, valid while the document lives.
// It reads what a DocumentView reads, and serves wherever one does.
class EditView : public DocumentView {
 public:
  EditView(MarkupDocument& doc)  // NOLINT: a view of doc
      : DocumentView(doc), doc_(doc) {}

  // The document's readers, which an edit asks what the text holds.
  const MarkupDocument& Document() const { return doc_; }

  // The cursor, changed through its transitions.
  using DocumentView::Cursor;
  DocumentCursor& Cursor() { return doc_.Cursor; }

  // MARK: Changes

  // Carries out one edit: the text and the index change together, only
  // here (ElementTree::Splice), and the named positions stored on records
  // it released are dropped. Answers the element it added, 0 if none. May
  // throw (std::bad_alloc) before anything changes.
  ElementIndex Splice(const SpliceRequest& request) const {
    const bool releases =
        request.Unlinks != 0 ||
        (request.ReleasesChildren &&
         doc_.Elements.Record(request.At.Parent).FirstChild != 0);
    const ElementIndex added = doc_.Elements.Splice(doc_.Text, request);
    if (releases) doc_.PurgeNamedPositions();
    return added;
  }

  // Grows the table until count more records can be handed out without
  // allocating (ElementTree::ReserveRecords).
  void ReserveRecords(int64_t count) const {
    doc_.Elements.ReserveRecords(count);
  }
  // Reserves text capacity for a text of `size` characters
  // (DocumentText::Reserve), so that the next Splice cannot fail.
  void ReserveText(int64_t size) const { doc_.Text.Reserve(size); }

  // MARK: Fragments
  // Markup to be grafted is parsed by the document's parser under a holder
  // (a pseudo-record) before the text changes; Splice grafts it
  // (SpliceRequest::Grafts), or DropFragment releases it.

  // Parses the scanner's text under a new holder (written to `holder`);
  // answers its first top-level element, 0 if none. Throws on allocation
  // failure with every record it took released.
  ElementIndex ParseFragment(MarkupScanner& scanner,
                             ElementIndex& holder) const;
  void DropFragment(ElementIndex holder) const {
    doc_.Elements.DropFragment(holder);
  }

 private:
  MarkupDocument& doc_;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_EDITVIEW_H
