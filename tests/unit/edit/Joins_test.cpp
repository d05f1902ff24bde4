// tests/unit/edit/Joins_test.cpp
// Every edit that brings two texts together, next to the markup that could
// run on over the seam: inside a document type declaration, a malformed
// nested node ends the whole node at the next "<" and, given a ">", would
// go on over the tags behind. Each row compares the index with a fresh
// parse of the text afterwards, well formed or not.
#include <gtest/gtest.h>

#include "markup/core/MarkupDocument.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/unit/edit/EditCase.h"

namespace zarvo {
namespace {

// The malformed node ends at the "<" of whatever follows it.
#define FRONT "<!DOCTYPE r [<!D"

void OnNode(MarkupDocument& d, int32_t kind) {
  InsideRoot(d);
  d.NextNode(kind);
}

const EditCase JoinCases[] = {
    // Removals: see also Removal.RefusedWhereTheNodeInFrontWouldRunOn.
    {"removal that leaves a \"<\" behind the node", "<r>" FRONT "<a/><b/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("a");
     },
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); },
     true, "<r>" FRONT "<b/></r>"},
    {"removal of the malformed node itself", "<r><a/>" FRONT "<b/></r>",
     [](MarkupDocument& d) { OnNode(d, NodeMalformed); },
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, true,
     "<r><a/><b/></r>"},
    // Content replaced: the start tag in front closes itself, so the new
    // content begins a node of its own; what it ends with meets the end
    // tag.
    {"content with a malformed node replaced", "<r><x>" FRONT "</x><b/></r>",
     MainOnFirstChild,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent("<c/>");
     },
     true, "<r><x><c/></x><b/></r>"},
    {"new content ending in a malformed node that needs the end tag's \"<\"",
     "<r><x>old</x><b/></r>", MainOnFirstChild,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent(FRONT);
     },
     false, nullptr},
    {"element text over a malformed node", "<r><x>" FRONT "</x><b/></r>",
     MainOnFirstChild,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "a>b", 0);
     },
     true, "<r><x>a&gt;b</x><b/></r>"},
    // The current node's text replaced: a comment begins with "<", where
    // the malformed node in front ends.
    {"comment behind a malformed node rewritten",
     "<r>" FRONT "<!--c-->><b/></r>",
     [](MarkupDocument& d) { OnNode(d, NodeComment); },
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "longer", 0);
     },
     true, "<r>" FRONT "<!--longer-->><b/></r>"},
    // A shorter tag behind the malformed node: its "<" stays where it was.
    {"attribute value shortened behind a malformed node",
     "<r>" FRONT "<a x=\"long value\">t</a><b/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("a");
     },
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "x", "");
     },
     true, "<r>" FRONT "<a x=\"\">t</a><b/></r>"},
    // Placement: an element begins with "<"; a fragment is refused behind
    // any node whose end depends on what follows, whatever it begins with.
    {"element placed behind a malformed node", "<r>" FRONT "</r>", MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr, AsChild | NoLineBreak);
     },
     true, "<r>" FRONT "<n/></r>"},
    {"fragment placed behind a malformed node", "<r>" FRONT "</r>", MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("<a/>", AsChild);
     },
     false, nullptr},
};

#undef FRONT

TEST(Joins, EveryEditKeepsTheIndexAtItsSeams) {
  RunEditCases(std::begin(JoinCases), std::end(JoinCases),
               zarvo_test::CompareAlways);
}

}  // namespace
}  // namespace zarvo
