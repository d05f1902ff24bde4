// markup/edit/Placement.h
// Where placed markup goes and what is written around it, decided before
// anything changes, and then carried out (defined in Insertion.cpp).
#ifndef ZARVO_MARKUP_EDIT_PLACEMENT_H
#define ZARVO_MARKUP_EDIT_PLACEMENT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "markup/core/EditView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditBuffer.h"

namespace zarvo {

// What a placement is asked to place, and against what.
struct PlacementRequest {
  int32_t offset = 0;  // span of the current non-element node placed
  int32_t length = 0;  // against (length 0: none)
  uint32_t flags = 0;  // edit flags
  std::string markup;  // the node's own markup
};

// Every decision of a placement, taken without changing anything.
struct PlacementPlan {
  bool ok = false;                // false: the placement is refused
  int32_t offset = 0;             // where the node's own markup begins
  int32_t spliceAt = 0;           // where the final markup is spliced in
  int32_t replaced = 0;           // characters of the old text replaced
  int32_t ownLength = 0;          // length of the node's own markup
  ElementIndex previous = 0;      // element to link a new record behind
  bool opensParent = false;       // an empty parent gets an end tag
  bool shortensStartTag = false;  // its "/" of "/>" is replaced
  uint32_t parentEndTag = 0;      // the end tag length it then gets
  std::string before, after;      // written around the own markup
  std::string markup;             // the final markup: before + own + after
};

// Decides where markup placed by request goes under parent, behind
// previous (0: by the flags, first or last), and what is written around
// it: the CR LF line breaks, and the ">" and end tag that open an empty
// parent. Nothing here depends on the markup itself, so one plan serves
// any markup (ComposePlacement). plan.ok is false when no markup could be
// indexed there (the parent's end tag would be too long, or the markup
// would land behind an unterminated node or in front of a "<?>" at offset
// 0).
PlacementPlan PlanWhere(DocumentView doc, ElementIndex parent,
                        ElementIndex previous, const PlacementRequest& request);
// Completes a plan with the own markup; false (and plan.ok false) when the
// text would grow too long to index.
bool ComposePlacement(DocumentView doc, PlacementPlan& plan,
                      const std::string& own);
// The same with the own markup, ownLength characters, written in place by
// write(out), which is called only when the plan is completed.
template <typename Write>
bool ComposePlacementWith(DocumentView doc, PlacementPlan& plan,
                          size_t ownLength, Write write) {
  if (!plan.ok) return false;
  const int64_t newLength =
      static_cast<int64_t>(doc.Text().Size()) - plan.replaced +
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
PlacementPlan PlanPlacement(DocumentView doc, ElementIndex parent,
                            ElementIndex previous,
                            const PlacementRequest& request);

// Where a placement goes by its flags: AsChild places at the child
// position, else at the main position.
Target PlacementTarget(uint32_t flags);

// The reference of a placement at the cursor. At the child position the
// main element is the parent and the child position the element placed
// after; at the main position the parent and main positions, with the
// current non-element node, if any, as the request's span.
void ChooseReference(DocumentView doc, Target target, ElementIndex& parent,
                     ElementIndex& previous, PlacementRequest& request);

// The splice that carries out a plan under parent: the plan's markup in
// place of what it replaces, behind plan.previous, and an empty parent
// opened (the "/" of its "/>" gone, or no longer unended, and an end tag).
// The caller adds what else the edit changes (a new element, a fragment)
// and hands it to EditView::Splice, which may throw before anything
// changes. It refers to plan.markup, which must outlive it.
SpliceRequest PlacementSplice(DocumentView doc, ElementIndex parent,
                              const PlacementPlan& plan);

// PlanPlacement, then its splice when the plan is sound: false, with
// nothing changed, when it is not.
bool PlaceMarkup(EditView doc, ElementIndex parent, ElementIndex previous,
                 const PlacementRequest& request, PlacementPlan& plan);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_EDIT_PLACEMENT_H
