// Inputs the fuzz targets once broke the engine with, one row each: the
// document, the calls that led up to the fault and the call that failed.
// Every row ends with the index oracle, compared with a fresh parse of
// the text whether or not it is well formed; a refused edit leaves the
// text and the cursor as they were.
#include <gtest/gtest.h>

#include "markup/core/MarkupDocument.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/unit/edit/EditCase.h"

using namespace zarvo;

namespace {

void OnProcessingInstruction(MarkupDocument& d) {
  d.NextNode(NodeProcessingInstruction);
}

const EditCase FuzzRegressions[] = {
    // The attribute scan of a processing instruction followed an unclosed
    // quote past the instruction's end; the splice offset then lay outside
    // the tag and std::string::replace threw out_of_range.
    {"attribute of a PI whose quote runs past its end", "<?\"?>\n",
     OnProcessingInstruction,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "a", "0");
     },
     false, nullptr},
    {"attribute of an element whose quote runs past its tag",
     "<r><a b=\"x></a>\n</r>", MainOnFirstChild,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "c", "1");
     },
     false, nullptr},
    // The attribute went in where the attribute scan stopped, inside the
    // tag name ":?", which then read as ":" and no longer matched its end
    // tag.
    {"attribute that would cut the tag name", "<:?></:?>", MainOnRoot,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "a", "");
     },
     false, nullptr},
    {"attribute that would cut the name of an empty element", "<r><:?/></r>",
     MainOnFirstChild,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "a", "1");
     },
     false, nullptr},
    // A malformed node ends at the next "<"; a sub-document placed behind
    // it that begins with text and holds a ">" extended it over the start
    // tag that followed, which the index still listed.
    {"sub-document behind a malformed node", "<!D<<<b>",
     [](MarkupDocument& d) { d.NextNode(NodeElement); },
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("x]]>y", InsertBefore);
     },
     false, nullptr},
    // A removal joined a malformed node, which had ended only because the
    // removed markup began with "<", with the ">" behind it; inside the
    // document type declaration it opened, the node then ran on over the
    // tags behind, which the index still listed.
    {"removed element behind a malformed node", "<!D< <o>><b>",
     [](MarkupDocument& d) { d.NextElement(""); },
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, false,
     nullptr},
    {"removed stray end tag behind a malformed node",
     "<!D<!DOCTYPE r [</o>><b/>\"--><b/>",
     [](MarkupDocument& d) { d.NextNode(NodeStrayEndTag); },
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, false,
     nullptr},
    {"removed declaration behind a malformed node", "<!D<&<!D>><c>",
     [](MarkupDocument& d) { d.NextNode(NodeDeclaration); },
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, false,
     nullptr},
    {"removed first element behind a malformed node", "<!D<!D<o>><n>",
     [](MarkupDocument& d) { d.NextChildElement(""); },
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); },
     false, nullptr},
};

}  // namespace

TEST(FuzzRegression, EditsThatOnceFailed) {
  RunEditCases(std::begin(FuzzRegressions), std::end(FuzzRegressions),
               zarvo_test::CompareAlways);
}
