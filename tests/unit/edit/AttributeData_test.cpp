// tests/unit/edit/AttributeData_test.cpp
// Attributes of start tags and of the current processing instruction, the
// data of elements and the text of the current node: quoting, placement of
// new attributes, tags that must keep reading the same, and refusals.
#include <gtest/gtest.h>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/AttributeDataEdit.h"
#include "tests/support/IndexOracle.h"
#include "tests/unit/edit/EditCase.h"

namespace zarvo {
namespace {

// The value is handed on unchanged, null included, so the refusal of an absent value can be tested
// through this helper too.
bool SetA(MarkupDocument& d, const char* value) {
  return AttributeDataEdit(d).SetAttributeValue(Target::Main, "a", value);
}

// Starting from a newly set text, this makes the processing instruction the current node.
// Target::Main then addresses its pseudo-attributes, although no element has been chosen.
void MainOnPi(MarkupDocument& d) {
  d.NextNode(NodeProcessingInstruction);
}

// Several refusals guard the tag's quoting. In the row with a=b"c d" the unquoted value ends at
// the blank; replacing it with "2" would leave d" to open a quote that swallows the closing
// bracket. In the row with 1'2 the tag's scan pairs the quote after c with the one before 1, and
// the single quotes with each other; with 3 in place of 1'2, the quote after the value would open
// a new one and the tag would not end.
const EditCase AttributeCases[] = {
    {"new attribute in <x/>", "<x/>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "1"); }, true, "<x a=\"1\"/>"},
    {"new attribute before the blank of <x />", "<x />", MainOnRoot,
     [](MarkupDocument& d) {
       // The new attribute goes directly behind the tag name with a blank of its own, so the blank
       // already standing before the slash is kept after it.
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "b", "2");
     },
     true, "<x b=\"2\" />"},
    {"single quotes replaced", "<x a='1'></x>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "2"); }, true, "<x a=\"2\"></x>"},
    {"unquoted value", "<x a=1></x>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "2"); }, true, "<x a=\"2\"></x>"},
    {"quotes and ampersand escaped", "<x/>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "a\"b&c"); }, true,
     "<x a=\"a&quot;b&amp;c\"/>"},
    {"decimal value", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       // The temporary text from DecimalText lives until the end of the full expression, so the
       // pointer stays valid throughout the call.
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "n",
                                                     DecimalText(-1).c_str());
     },
     true, "<x n=\"-1\"/>"},
    {"attribute without value keeps its name", "<x hidden>t</x>", MainOnRoot,
     [](MarkupDocument& d) {
       // The name is found although it has no equals sign, so only the sign and the quoted value
       // are added; a second attribute of the same name would be wrong.
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "hidden",
                                                     "v");
     },
     true, "<x hidden=\"v\">t</x>"},
    {"unquoted value running into \"/>\" of an unended element keeps the \"/\"",
     "<r><x a=1/></r>", MainOnFirstChild,
     [](MarkupDocument& d) { return SetA(d, "2"); }, true,
     "<r><x a=\"2\"/></r>"},
    {"the same value in an element with an end tag loses it",
     "<r><x a=1/>t</x></r>", MainOnFirstChild,
     [](MarkupDocument& d) { return SetA(d, "2"); }, true,
     "<r><x a=\"2\">t</x></r>"},
    {"empty unquoted value before \">\"", "<x a=>t</x>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "2"); }, true, "<x a=\"2\">t</x>"},
    {"child attribute", "<r><c/></r>",
     [](MarkupDocument& d) {
       // The root becomes the main position and c the child position, so the edit has to pick its
       // element by target and not simply take the main one.
       d.NextElement(nullptr);
       d.NextChildElement(nullptr);
     },
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Child, "k", "v");
     },
     true, "<r><c k=\"v\"/></r>"},
    {"the XML declaration", "<?xml version=\"1.0\"?>\n<r/>", MainOnPi,
     [](MarkupDocument& d) {
       // The new pseudo-attribute goes after the existing one and before the closing question
       // mark, and the line break and root element behind it move along.
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "encoding",
                                                     "UTF-8");
     },
     true, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>"},
    {"unquoted pseudo-attribute before \"?>\" keeps the \"?\"",
     "<?pi a=1?><r/>", MainOnPi, [](MarkupDocument& d) { return SetA(d, "2"); },
     true, "<?pi a=\"2\"?><r/>"},
    {"no main element", "<x/>", nullptr,
     [](MarkupDocument& d) { return SetA(d, "1"); }, false, nullptr},
    {"main position on a text node", "<r><a/>t</r>",
     [](MarkupDocument& d) {
       // Descending leaves the root as parent, and the step to the text node passes the a element.
       // Target::Main now means a node that has no attributes, so the edit is refused.
       InsideRoot(d);
       d.NextNode(NodeText);
     },
     [](MarkupDocument& d) { return SetA(d, "1"); }, false, nullptr},
    {"absent value", "<x/>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, nullptr); }, false, nullptr},
    {"absent name", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, nullptr,
                                                     "v");
     },
     false, nullptr},
    {"name that would break the tag", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       // Written into the tag, the bracket in this name would end the start tag early and turn the
       // rest into content.
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "a>b", "v");
     },
     false, nullptr},
    {"name with a quote", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       // A quote in the name would pair with the quote that opens the value, and the tag would
       // read differently.
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "a\"", "v");
     },
     false, nullptr},
    {"unquoted value with a stray quote would open a quote",
     "<x a=b\"c d\" e=1>t</x>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "2"); }, false, nullptr},
    // A quoted value replaced where it stands: the tag must read as
    // before, whatever quote the tag's own scan is in around the value.
    {"quoted value holding \">\"", "<x a=\"1>2\">t</x>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "3"); }, true, "<x a=\"3\">t</x>"},
    {"single-quoted value holding double quotes", "<x a='say \"hi\"'>t</x>",
     MainOnRoot, [](MarkupDocument& d) { return SetA(d, "2"); }, true,
     "<x a=\"2\">t</x>"},
    {"quoted value of an element left open", "<r><x a=\"1\"></r>",
     MainOnFirstChild, [](MarkupDocument& d) { return SetA(d, "2>"); }, true,
     "<r><x a=\"2&gt;\"></r>"},
    {"value whose quotes the tag reads as closing and opening, holding a quote",
     "<x b=c\"d a=\"1'2\" e=f'>t</x>", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "3"); }, false, nullptr},
    {"value whose closing quote is the tag's \">\"", "<x b=x\"y a=\">",
     MainOnRoot, [](MarkupDocument& d) { return SetA(d, "3"); }, false,
     nullptr},
    {"value inside the tag name as the parser reads it",
     "<x=\"q\"a=\"1\">t</x=\"q\"a=\"1\">", MainOnRoot,
     [](MarkupDocument& d) { return SetA(d, "2"); }, false, nullptr},
};

TEST(SetAttributeValue, Table) {
  RunEditCases(std::begin(AttributeCases), std::end(AttributeCases));
}

TEST(SetAttributeValue, TagsLongerThanTheEditorsStackBuffer) {
  // A new attribute and a replaced one whose tags are built on the heap.
  const std::string value(300, 'v');
  // Both edits run on one document, so the second one works on the record lengths and offsets the
  // first one left behind.
  MarkupDocument doc;
  doc.SetDocumentText("<r><x b=\"1\">t</x></r>");
  MainOnFirstChild(doc);
  ASSERT_TRUE(SetA(doc, value.c_str()));
  // The replaced attribute stays in first place while the one added before it remains last. The
  // apostrophe is escaped even though the value is written in double quotes, which makes this
  // value 306 characters long.
  ASSERT_TRUE(AttributeDataEdit(doc).SetAttributeValue(Target::Main, "b",
                                                       (value + "'").c_str()));
  EXPECT_EQ(doc.GetDocumentText(),
            "<r><x b=\"" + value + "&apos;\" a=\"" + value + "\">t</x></r>");
  EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
}

TEST(SetAttributeValue, LengthsAndCurrentNodeFollow) {
  MarkupDocument doc;
  doc.SetDocumentText("<x/>");
  doc.NextElement(nullptr);
  ASSERT_TRUE(SetA(doc, "1"));
  // The tag had 4 characters, and the blank, the name, the equals sign and the quoted 1 add 6,
  // giving 10.
  EXPECT_EQ(DocumentView(doc)
                .Elements()
                .Record(DocumentView(doc).Cursor().MainPosition())
                .StartTagLength(),
            10u);
  // An empty element consists of its start tag alone, so its whole length has to grow by the same
  // 6.
  EXPECT_EQ(DocumentView(doc)
                .Elements()
                .Record(DocumentView(doc).Cursor().MainPosition())
                .Length,
            10);

  doc.SetDocumentText("<?xml version=\"1.0\"?><r><a/></r>");
  MainOnPi(doc);
  ASSERT_TRUE(AttributeDataEdit(doc).SetAttributeValue(Target::Main, "encoding",
                                                       "UTF-8"));
  // The declaration has 21 characters; the blank, encoding, the equals sign and the quoted UTF-8
  // add 1 + 8 + 1 + 7 = 17. The cursor's length for the current node must follow the edit without
  // a new search.
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 21 + 17);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeProcessingInstruction);
  // The root element stood directly behind the declaration at offset 21, so it has to move by 17
  // to 38.
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(
                DocumentView(doc).Elements().Record(0).FirstChild),
            38);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
}

TEST(SetAttributeValue, UnendedElementBecomesEmptyElement) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><x a=1/><y/></r>");
  MainOnFirstChild(doc);
  // This secures the starting point: unquoted, the slash runs into the value, so the element
  // counts as not ended. If it were already ended, the check after the edit would prove nothing.
  ASSERT_TRUE(DocumentView(doc)
                  .Elements()
                  .Record(DocumentView(doc).Cursor().MainPosition())
                  .IsNotEnded());
  ASSERT_TRUE(SetA(doc, "2"));
  // With the value quoted, the slash stands outside it and closes the tag. The edit has to clear
  // the record's state as well, since the text alone no longer says that the element is open.
  EXPECT_FALSE(DocumentView(doc)
                   .Elements()
                   .Record(DocumentView(doc).Cursor().MainPosition())
                   .IsNotEnded());
  // The text is now well formed; the index matches its fresh parse.
  EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
}

// For an element, the data replaces everything between its tags. For a current node that is not an
// element, only the node's own text is replaced and its delimiters stay.
const EditCase DataCases[] = {
    {"data escaped over old data", "<x>old</x>", MainOnRoot,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "a<b", 0);
     },
     true, "<x>a&lt;b</x>"},
    {"empty element opened", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       // An empty element has no place for data, so its single tag is split into a start and an
       // end tag around the escaped text.
       return AttributeDataEdit(d).SetElementData(Target::Main, "a<b", 0);
     },
     true, "<x>a&lt;b</x>"},
    {"unended element opened", "<r><x></r>", MainOnFirstChild,
     [](MarkupDocument& d) {
       // The missing end tag is written directly behind the data, so the element closes before its
       // parent's end tag.
       return AttributeDataEdit(d).SetElementData(Target::Main, "v", 0);
     },
     true, "<r><x>v</x></r>"},
    {"data with references kept over old data", "<x>old</x>", MainOnRoot,
     [](MarkupDocument& d) {
       // KeepReferences leaves the existing reference alone but still escapes the bare ampersand,
       // and EscapeQuotes turns both apostrophes into references.
       return AttributeDataEdit(d).SetElementData(
           Target::Main, "a &amp; b & 'c'", KeepReferences | EscapeQuotes);
     },
     true, "<x>a &amp; b &amp; &apos;c&apos;</x>"},
    {"empty data over old data", "<x>old</x>", MainOnRoot,
     [](MarkupDocument& d) {
       // An empty string is valid data and clears the content, unlike the null pointer refused
       // further down.
       return AttributeDataEdit(d).SetElementData(Target::Main, "", 0);
     },
     true, "<x></x>"},
    {"empty data on <x/>", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       // Even empty data opens the element: the result is a pair of tags and not the single tag it
       // began with.
       return AttributeDataEdit(d).SetElementData(Target::Main, "", 0);
     },
     true, "<x></x>"},
    {"comments and CDATA replaced too", "<x>a<!--c--><![CDATA[d]]></x>",
     MainOnRoot,
     [](MarkupDocument& d) {
       // Text, comment and CDATA section all give way to the new data; only child elements make
       // the edit refuse, as a later row shows.
       return AttributeDataEdit(d).SetElementData(Target::Main, "v", 0);
     },
     true, "<x>v</x>"},
    {"as CDATA", "<x>old</x>", MainOnRoot,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "v", AsCData);
     },
     true, "<x><![CDATA[v]]></x>"},
    {"decimal", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main,
                                                  DecimalText(7).c_str(), 0);
     },
     true, "<x>7</x>"},
    {"element with child elements", "<x><y/></x>", MainOnRoot,
     [](MarkupDocument& d) {
       // Replacing the content would drop the child element and its record, so the edit is
       // refused.
       return AttributeDataEdit(d).SetElementData(Target::Main, "v", 0);
     },
     false, nullptr},
    {"no element", "<x/>", nullptr,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "v", 0);
     },
     false, nullptr},
    {"absent data", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, nullptr, 0);
     },
     false, nullptr},
    {"child data", "<r><c>1</c><d/></r>",
     [](MarkupDocument& d) {
       d.NextElement(nullptr);
       d.NextChildElement("c");
     },
     [](MarkupDocument& d) {
       // The main position stays on the root while its child c is edited. The data grows from one
       // character to two, so the sibling d moves along by one.
       return AttributeDataEdit(d).SetElementData(Target::Child, "22", 0);
     },
     true, "<r><c>22</c><d/></r>"},
    {"the current comment's text", "<r><!--c--><a/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeComment);
     },
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "new", 0);
     },
     true, "<r><!--new--><a/></r>"},
    {"the current text node, escaped", "<r><a/>t</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeText);
     },
     [](MarkupDocument& d) {
       // AsCData has no effect on a text node: the characters come out escaped, and the node
       // remains plain text.
       return AttributeDataEdit(d).SetElementData(Target::Main, "<&>", AsCData);
     },
     true, "<r><a/>&lt;&amp;&gt;</r>"},
    {"a comment's text holding \"-->\"", "<r><!--c--><a/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeComment);
     },
     [](MarkupDocument& d) {
       // The first three characters would close the comment early, and the b behind them would
       // become an element the index knows nothing of.
       return AttributeDataEdit(d).SetElementData(Target::Main, "--><b/><!--",
                                                  0);
     },
     false, nullptr},
    {"a stray end tag's text", "<r></x><a/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeStrayEndTag);
     },
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "y", 0);
     },
     false, nullptr},
    {"a malformed node's text", "<r><1><a/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeMalformed);
     },
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "y", 0);
     },
     false, nullptr},
    {"a text node emptied", "<r><a/>t</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeText);
     },
     [](MarkupDocument& d) {
       // A text node has no delimiters, so empty text would leave no node for the cursor to stand
       // on. Emptying an element is different, because its tags remain.
       return AttributeDataEdit(d).SetElementData(Target::Main, "", 0);
     },
     false, nullptr},
};

TEST(SetElementData, Table) {
  RunEditCases(std::begin(DataCases), std::end(DataCases));
}

TEST(SetElementData, LengthsOfAnOpenedElement) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><x/><y/></r>");
  MainOnFirstChild(doc);
  ASSERT_TRUE(AttributeDataEdit(doc).SetElementData(Target::Main, "a<b", 0));
  // The record is looked up after the edit, so the lengths read here are those the edit left.
  const ElementRecord& x = DocumentView(doc).Elements().Record(
      DocumentView(doc).Cursor().MainPosition());
  EXPECT_EQ(x.StartTagLength(), 3u);
  EXPECT_EQ(x.EndTagLength(), 4u);
  // Start tag 3, escaped data 6 and end tag 4 make 13, where the empty element had 4.
  EXPECT_EQ(x.Length, 3 + 6 + 4);
  // The root's start tag takes 3 characters and x now takes 13, so y begins at 16 instead of 7.
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(x.NextSibling), 16);

  doc.SetDocumentText("<r><!--c--></r>");
  InsideRoot(doc);
  doc.NextNode(NodeComment);
  ASSERT_TRUE(AttributeDataEdit(doc).SetElementData(Target::Main, "new", 0));
  // The comment's delimiters take 4 and 3 characters, and the new text 3, which makes 10.
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 10);
  // The comment is the current node and not an element, so its growth shows in the parent's
  // length: 3 + 10 + 4 = 17, up from 15.
  EXPECT_EQ(DocumentView(doc)
                .Elements()
                .Record(DocumentView(doc).Cursor().ParentPosition())
                .Length,
            17);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
}

}  // namespace
}  // namespace zarvo
