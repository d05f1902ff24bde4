// markup/core/SpliceRequest.h
// One edit as the index's splice (ElementTree::Splice) carries it out: the
// characters that change, and what that change makes of the records.
#ifndef ZARVO_MARKUP_CORE_SPLICEREQUEST_H
#define ZARVO_MARKUP_CORE_SPLICEREQUEST_H

#include <cstdint>
#include <string_view>

#include "markup/core/DocumentText.h"
#include "markup/core/ElementRecord.h"
#include "markup/core/SpliceAnchor.h"

namespace zarvo {

// `Removed` characters at Offset become `With`, at At. The editor decides
// every field before anything changes; the splice then changes the text
// and the index together, in this order:
//   1. Unlinks: that element leaves the tree and its subtree is released;
//      ReleasesChildren: every child of At.Parent is;
//   2. the text changes; records behind the change move, At.Parent and its
//      ancestors resize (and with At.InStartTag, At.Parent's start tag);
//   3. At.Parent's tags become ParentTags;
//   4. the new element (Adds) or the fragment (Grafts) is linked in under
//      At.Parent behind At.Previous.
struct SpliceRequest {
  SpliceRequest() = default;
  // A change of the text alone; the fields below say what else it does.
  SpliceRequest(int32_t offset, int32_t removed, std::string_view with,
                SpliceAnchor at)
      : Offset(offset), Removed(removed), With(with), At(at) {}

  int32_t Offset = 0;
  int32_t Removed = 0;
  std::string_view With;
  SpliceAnchor At;

  // The element the change removes with its text (0: none); At.Previous is
  // then the sibling in front of it.
  ElementIndex Unlinks = 0;
  // The change replaces At.Parent's whole content, children and all.
  bool ReleasesChildren = false;

  // At.Parent's own tags as the change leaves them: a length below 0 keeps
  // that tag as step 2 left it; Ends clears NotEndedFlag (the element no
  // longer stands open to what follows it).
  struct TagChange {
    int32_t StartTagLength = -1;
    int32_t EndTagLength = -1;
    bool Ends = false;
  };
  TagChange ParentTags;

  // A new element in the text written, at Span with these tag lengths and
  // flags; its record must have been reserved (ElementTree::ReserveRecords).
  struct NewElement {
    bool Present = false;
    TextSpan Span;
    uint32_t StartTag = 0;
    uint32_t EndTag = 0;
    uint32_t Flags = 0;
  };
  NewElement Adds;

  // A fragment parsed under this holder (0: none), whose elements are moved
  // by GraftShift from the fragment's offsets to the document's; the
  // holder is released.
  ElementIndex Grafts = 0;
  int32_t GraftShift = 0;
};

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_SPLICEREQUEST_H
