// markup/core/DocumentView.h
// The read-only view of a document: what every reader may see of it. It
// hands out the text, the element index, the cursor and the options as
// const, and scanners over the text; nothing reached through it changes
// the document.
#ifndef ZARVO_MARKUP_CORE_DOCUMENTVIEW_H
#define ZARVO_MARKUP_CORE_DOCUMENTVIEW_H

#include <cstdint>

#include "markup/core/Cursor.h"
#include "markup/core/DocumentText.h"
#include "markup/core/ElementTree.h"
#include "markup/core/MarkupDocument.h"
#include "markup/core/MarkupScanner.h"

namespace zarvo {

// A view of one document, valid while the document lives. It reads the
// document as it is at each call: an edit made after the view was taken
// shows through it (views of the text handed out before follow the rules
// of DocumentText).
class DocumentView {
 public:
  DocumentView(const MarkupDocument& doc)
      : doc_(doc) {}  // NOLINT: a view of doc

  const DocumentText& Text() const { return doc_.Text; }
  // The index of Text: records, spans, links and walks.
  const ElementTree& Elements() const { return doc_.Elements; }
  const DocumentCursor& Cursor() const { return doc_.Cursor; }
  // The option bits (IgnoreNameCase, FitLineBreaks and the others of
  // zarvo_xml.h) that every scan reads.
  int32_t Options() const { return doc_.Options(); }
  // A scanner over the text at offset, with the document's options; see
  // DocumentText for how long it may be used.
  MarkupScanner ScannerAt(int32_t offset) const {
    return doc_.Text.ScannerAt(offset, doc_.Options());
  }

 private:
  const MarkupDocument& doc_;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_DOCUMENTVIEW_H
