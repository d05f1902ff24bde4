// markup/edit/EditSupport.h
// Checks and reservations shared by the editing operations. Every edit
// decides everything and allocates everything it needs (text capacity,
// records, markup) before it changes the first byte or link, so an edit
// either completes or leaves the document exactly as it was.
#ifndef ZARVO_MARKUP_EDIT_EDITSUPPORT_H
#define ZARVO_MARKUP_EDIT_EDITSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "markup/core/MarkupDocument.h"

namespace zarvo {

// Room for characters an edit writes: on the stack for the short texts of
// everyday edits, on the heap beyond (new may throw, before the edit
// changes anything), so that a short edit allocates nothing.
class EditBuffer {
 public:
  explicit EditBuffer(size_t size)
      : data_(size <= sizeof local_ ? local_ : Allocate(size)) {}
  EditBuffer(const EditBuffer&) = delete;
  EditBuffer& operator=(const EditBuffer&) = delete;
  char* Data() { return data_; }

 private:
  char* Allocate(size_t size) {
    heap_.reset(new char[size]);
    return heap_.get();
  }
  char local_[256];
  std::unique_ptr<char[]> heap_;
  char* data_;
};

// Whether a text of newLength characters can be indexed (offsets are
// signed 32-bit).
inline bool FitsDocument(int64_t newLength) {
  return newLength >= 0 && newLength <= MaxDocumentLength;
}

// Grows the element table until count more records can be handed out
// without allocating. Throws on allocation failure; the records in use are
// unchanged either way.
void ReserveRecords(MarkupDocument& doc, int64_t count);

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
bool DocumentEndsInsideNode(const MarkupDocument& doc);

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
std::string ClosingTagName(const MarkupDocument& doc, ElementIndex e);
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
bool EndTagWouldClose(const MarkupDocument& doc, ElementIndex parent,
                      int32_t from, const std::vector<std::string>& names);

// What a placement is asked to place, and against what.
struct PlacementRequest {
  int32_t offset = 0;  // span of the current non-element node placed
  int32_t length = 0;  // against (length 0: none)
  uint32_t flags = 0;  // edit flags
  std::string markup;  // the node's own markup
};

// Every decision of a placement, taken without changing anything.
struct PlacementPlan {
  bool ok = false;             // false: the placement is refused
  int32_t offset = 0;          // where the node's own markup begins
  int32_t spliceAt = 0;        // where the final markup is spliced in
  int32_t replaced = 0;        // characters of the old text replaced
  int32_t ownLength = 0;       // length of the node's own markup
  ElementIndex previous = 0;   // element to link a new record behind
  bool opensParent = false;    // an empty parent gets an end tag
  bool shortensStartTag = false;  // its "/" of "/>" is replaced
  uint32_t parentEndTag = 0;   // the end tag length it then gets
  std::string before, after;   // written around the own markup
  std::string markup;          // the final markup: before + own + after
};

// Decides where markup placed by request goes under parent, behind
// previous (0: by the flags, first or last), and what is written around
// it: the CR LF line breaks, and the ">" and end tag that open an empty
// parent. Nothing here depends on the markup itself, so one plan serves
// any markup (ComposePlacement). plan.ok is false when no markup could be
// indexed there (the parent's end tag would be too long, or the markup
// would land behind an unterminated node or in front of a "<?>" at offset
// 0).
PlacementPlan PlanWhere(const MarkupDocument& doc, ElementIndex parent,
                        ElementIndex previous,
                        const PlacementRequest& request);
// Completes a plan with the own markup; false (and plan.ok false) when the
// text would grow too long to index.
bool ComposePlacement(const MarkupDocument& doc, PlacementPlan& plan,
                      const std::string& own);
// The same with the own markup, ownLength characters, written in place by
// write(out), which is called only when the plan is completed.
template <typename Write>
bool ComposePlacementWith(const MarkupDocument& doc, PlacementPlan& plan,
                          size_t ownLength, Write write) {
  if (!plan.ok) return false;
  const int64_t newLength =
      static_cast<int64_t>(doc.Text.Size()) - plan.replaced +
      static_cast<int64_t>(plan.before.size() + plan.after.size()) +
      static_cast<int64_t>(ownLength);
  if (!FitsDocument(newLength)) {
    plan.ok = false;
    return false;
  }
  plan.ownLength = static_cast<int32_t>(ownLength);
  plan.markup.resize(plan.before.size() + ownLength + plan.after.size());
  char* out = &plan.markup[0];
  if (!plan.before.empty()) memcpy(out, plan.before.data(), plan.before.size());
  out += plan.before.size();
  write(out);
  out += ownLength;
  if (!plan.after.empty()) memcpy(out, plan.after.data(), plan.after.size());
  return true;
}
// PlanWhere and ComposePlacement with request.markup.
PlacementPlan PlanPlacement(const MarkupDocument& doc, ElementIndex parent,
                            ElementIndex previous,
                            const PlacementRequest& request);

// Where a placement goes by its flags: AsChild places at the child
// position, else at the main position.
Target PlacementTarget(uint32_t flags);

// The reference of a placement at the cursor. At the child position the
// main element is the parent and the child position the element placed
// after; at the main position the parent and main positions, with the
// current non-element node, if any, as the request's span.
void ChooseReference(const MarkupDocument& doc, Target target,
                     ElementIndex& parent, ElementIndex& previous,
                     PlacementRequest& request);

// Carries out a plan: reserves the text (which may throw, before anything
// changes), splices the markup in and opens the parent.
void ApplyPlacement(MarkupDocument& doc, ElementIndex parent,
                    const PlacementPlan& plan);

// PlanPlacement, then ApplyPlacement when the plan is sound: false, with
// nothing changed, when it is not.
bool PlaceMarkup(MarkupDocument& doc, ElementIndex parent,
                 ElementIndex previous, const PlacementRequest& request,
                 PlacementPlan& plan);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_EDITSUPPORT_H
