// markup/edit/MarkupChecks.h
// Whether markup the editor writes reads back as the index records it:
// plain names, single nodes, text that an unterminated node would swallow,
// joins of two texts, and end tags that would close what is written. They
// judge markup by scanning it as the parser would.
#ifndef ZARVO_MARKUP_EDIT_MARKUPCHECKS_H
#define ZARVO_MARKUP_EDIT_MARKUPCHECKS_H

#include <cstdint>
#include <string>
#include <vector>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"

namespace zarvo {

// A name the editor may write as a tag or attribute name: not empty, and
// none of blank, "<", ">", "/", "=", quotes, "&", or the word delimiters
// "\\", "?", "!" (so that the name reads back as one word). With
// asTagName the first character must also open a start tag.
bool IsPlainName(const char* name, bool asTagName);

// Whether markup, scanned at an offset other than 0, is exactly one node of
// the given kind covering all of it (a start tag closed by "/>" for
// NodeElement).
bool IsSingleNode(const std::string& markup, int32_t kind);

// Whether the last node of text, scanned from `from` (a node boundary),
// is cut off by the end of the text: a tag, comment, section or
// declaration whose terminator never came. Text placed right behind such a
// node would be swallowed by it. JoinKeepsReading at the end of the text,
// with nothing known of what would follow.
bool EndsInsideNode(const char* text, int32_t from, int32_t options);

// Whether the document text ends inside an unterminated node.
bool DocumentEndsInsideNode(DocumentView doc);

// Whether a text that would start with `head` at offset 0 changes how the
// scanner reads it: "<?>" is a complete processing instruction everywhere
// but at offset 0, so moving it to or from offset 0 re-cuts the text.
inline bool StartsWithBarePi(const char* head) {
  return head[0] == '<' && head[1] == '?' && head[2] == '>';
}

// The node that ScanNode finds at the start of markup, read as it would be
// read at document offset `at` (only offset 0 reads "<?>" differently).
MarkupNode ScanAsPlaced(const std::string& markup, int32_t at);

// The check of every edit that puts two texts next to each other: whether
// text still reads as before up to offset `at` when `follower` (NUL-
// terminated) comes to stand at `at`, in place of what stands there now.
// text must be readable from `from`, a node boundary at or in front of
// `at`; nothing in front of `from` is read. The node in front of `at` is
// read as placed in front of the follower:
// - a node that ends at `at` all the same passes, and so does character
//   data, which may run on over character data behind (no tag moves);
// - any other node that runs on past `at` (a malformed node that had ended
//   only because a "<" came next, a node cut off by the end of the text, a
//   node that already reaches past `at`) passes only if it stops short of
//   the follower's first "<": there the old and the new reading meet
//   again, and no tag has moved.
// A null follower stands for any text: then only a node that ends at `at`
// whatever follows, or character data, passes. A NUL in front of `at`
// ends the text for the scanner; the node it cuts off is judged so.
bool JoinKeepsReading(const char* text, int32_t from, int32_t at,
                      const char* follower, int32_t options);

// The closing name of the element at e (ClosingNameEnd): the name an end
// tag must repeat to close it.
std::string ClosingTagName(DocumentView doc, ElementIndex e);
// The same for the start tag at offset start of any NUL-terminated text.
std::string ClosingTagName(const char* text, int32_t start);

// Whether the end tag that is the scanner's token names one of names.
bool ClosesAny(const MarkupScanner& endTag,
               const std::vector<std::string>& names);

// Whether the parser, meeting the start tag of an element without end tag
// named one of names at offset `from` inside parent's content, would see
// an end tag close it: the parent's own end tag (present or about to be
// written), or an end tag between `from` and the end of the parent's
// content that no element of the index owns. Such an element must not be
// written there: the index would call it unended while the text ends it.
bool EndTagWouldClose(DocumentView doc, ElementIndex parent, int32_t from,
                      const std::vector<std::string>& names);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_MARKUPCHECKS_H
