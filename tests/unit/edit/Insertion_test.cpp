// tests/unit/edit/Insertion_test.cpp
// Placement of new elements and nodes: line breaks, empty and unended
// parents opened, blanks kept in front, every variant of the reference,
// the markup written, and every refusal leaving the document as it was.
#include <gtest/gtest.h>

#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/Insertion.h"
#include "tests/support/IndexOracle.h"
#include "tests/unit/edit/EditCase.h"

namespace zarvo {
namespace {

// Checks where Insertion puts new markup, what it writes and when it refuses. A table row holds a
// label, the start text, an optional step that sets the cursor, the edit, its expected result and
// the text afterwards, with nullptr for a refusal. The separate tests read records, cursor and
// table capacity through DocumentView, which the text alone cannot show. An insertion takes its
// place from the cursor and leaves the cursor on what it placed, so the order of calls decides
// where the next one goes.
const EditCase PlacementCases[] = {
    {"child into <x/>", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       // The parent is empty, so its tag is split into <x> and </x>, and the child gets a line
       // break on both sides. Beside existing content, as in later rows, a line break is added
       // only behind the new element.
       return Insertion(d).PlaceElement("c", nullptr, AsChild);
     },
     true, "<x>\r\n<c/>\r\n</x>"},
    {"child into <x/> without line break", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("c", nullptr, AsChild | NoLineBreak);
     },
     true, "<x><c/></x>"},
    {"child into <x /> keeps the blank", "<x />", MainOnRoot,
     [](MarkupDocument& d) {
       // Opening the parent takes out the slash alone; whatever else stood in the start tag stays.
       return Insertion(d).PlaceElement("c", nullptr, AsChild);
     },
     true, "<x >\r\n<c/>\r\n</x>"},
    {"child into an unended <x a='1'>", "<x a='1'>", MainOnRoot,
     [](MarkupDocument& d) {
       // The parent has a start tag but no end tag, so the start tag is left alone and </x> is
       // written behind the child.
       return Insertion(d).PlaceElement("c", nullptr, AsChild);
     },
     true, "<x a='1'>\r\n<c/>\r\n</x>"},
    {"child into <x></x>", "<x></x>", MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("c", nullptr, AsChild);
     },
     true, "<x>\r\n<c/>\r\n</x>"},
    {"child into <x></x> without line break", "<x></x>", MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("c", nullptr, AsChild | NoLineBreak);
     },
     true, "<x><c/></x>"},
    {"after a: blanks stay in front, the line break goes before b",
     "<r><a/>\r\n  <b/></r>", MainOnFirstChild,
     [](MarkupDocument& d) {
       // The place is found by going past the blanks to the next tag. The old line break and two
       // spaces therefore indent n now, and b follows the new line break without indentation.
       return Insertion(d).PlaceElement("n", nullptr, 0);
     },
     true, "<r><a/>\r\n  <n/>\r\n<b/></r>"},
    {"no main element: last child", "<r><a/></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr, 0);
     },
     true, "<r><a/><n/>\r\n</r>"},
    {"no main element, InsertBefore: first child behind leading blanks",
     "<r>\r\n  <a/></r>", InsideRoot,
     [](MarkupDocument& d) {
       // With no main element the flags pick the end of the level: 0 places last, InsertBefore
       // first. The leading blanks are passed here too, so n lands exactly where a started.
       return Insertion(d).PlaceElement("n", nullptr, InsertBefore);
     },
     true, "<r>\r\n  <n/>\r\n<a/></r>"},
    {"InsertBefore the main element", "<r><a/><b/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("b");
     },
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr,
                                        InsertBefore | NoLineBreak);
     },
     true, "<r><a/><n/><b/></r>"},
    {"InsertChildElement before the child", "<r><a/><b/></r>",
     [](MarkupDocument& d) {
       MainOnRoot(d);
       d.NextChildElement("b");
     },
     [](MarkupDocument& d) {
       // AsChild makes the child position the reference. InsertBefore alone would refer to the
       // main position, which is r, and place n outside it.
       return Insertion(d).PlaceElement("n", nullptr,
                                        AsChild | InsertBefore | NoLineBreak);
     },
     true, "<r><a/><n/><b/></r>"},
    {"top level with nothing current appends at the end", "<r/>", nullptr,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr, 0);
     },
     true, "<r/><n/>\r\n"},
    {"after a current comment", "<r><a/><!--c--></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeComment);
     },
     [](MarkupDocument& d) {
       // A comment holds no record, so the reference is the cursor's current node and not an
       // element.
       return Insertion(d).PlaceElement("n", nullptr, NoLineBreak);
     },
     true, "<r><a/><!--c--><n/></r>"},
    {"before a current comment", "<r><a/><!--c--></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeComment);
     },
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr,
                                        NoLineBreak | InsertBefore);
     },
     true, "<r><a/><n/><!--c--></r>"},
};

TEST(PlaceElement, PlacementTable) {
  RunEditCases(std::begin(PlacementCases), std::end(PlacementCases));
}

TEST(PlaceElement, RecordsOfAnOpenedParent) {
  MarkupDocument doc;
  doc.SetDocumentText("<x/>");
  doc.NextElement(nullptr);
  ASSERT_TRUE(Insertion(doc).PlaceElement("c", nullptr, AsChild));
  // Both records are read after the insertion, because opening the parent changes the record of x
  // as well as adding one for c.
  const ElementRecord& x = DocumentView(doc).Elements().Record(
      DocumentView(doc).Cursor().MainPosition());
  const ElementRecord& c = DocumentView(doc).Elements().Record(
      DocumentView(doc).Cursor().ChildPosition());
  // The new text is <x> (3), line break (2), <c/> (4), line break (2) and </x> (4). So c starts at
  // 3 + 2 = 5 and x is 15 long. The start tag shrinks from 4 to 3 characters as the slash goes.
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(
                DocumentView(doc).Cursor().ChildPosition()),
            5);
  EXPECT_EQ(x.StartTagLength(), 3u);
  EXPECT_EQ(x.EndTagLength(), 4u);
  EXPECT_EQ(x.Length, 15);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeElement);

  doc.SetDocumentText("<r><x></r>");  // x is never ended
  doc.NextElement(nullptr);
  doc.NextChildElement("x");
  ASSERT_TRUE(DocumentView(doc)
                  .Elements()
                  .Record(DocumentView(doc).Cursor().ChildPosition())
                  .IsNotEnded());
  // Moves x from the child to the main position. Without this step AsChild would take x as the
  // reference and place c beside it in r.
  doc.Descend();
  ASSERT_TRUE(Insertion(doc).PlaceElement("c", nullptr, AsChild));
  const ElementRecord& opened = DocumentView(doc).Elements().Record(
      DocumentView(doc).Cursor().MainPosition());
  EXPECT_EQ(doc.GetDocumentText(), "<r><x>\r\n<c/>\r\n</x></r>");
  EXPECT_EQ(opened.StartTagLength(), 3u);
  // The </x> just written ends the element, so the flag has to be cleared with it; CheckIndex
  // reports a record that has both.
  EXPECT_FALSE(opened.IsNotEnded());
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
}

// The parse leaves the table at the size the text can need (here with room
// for the declaration and the comment, which hold no record). The first
// insertion grows it by half again all the same, so that the insertions
// after it find room and never copy the last block.
TEST(PlaceElement, FirstInsertionAfterAParseGrowsTheTable) {
  std::string text = "<?xml version=\"1.0\"?><!-- c --><r>";
  for (int i = 0; i < 40; ++i) text += "<i/>";
  text += "</r>";
  MarkupDocument doc;
  doc.SetDocumentText(text.c_str());
  const int32_t parsed =
      DocumentView(doc).Elements().RecordsUsed();  // 0, r and 40 times i
  ASSERT_EQ(parsed, 42);
  // The two bounds make the growth visible: the capacity lies between 43 and 62, so the 42 + 21 =
  // 63 expected below can only come from the insertion.
  ASSERT_GT(DocumentView(doc).Elements().Capacity(), parsed);
  ASSERT_LT(DocumentView(doc).Elements().Capacity(), parsed + parsed / 2);
  InsideRoot(doc);
  ASSERT_TRUE(Insertion(doc).PlaceElement("n", nullptr, 0));
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), parsed + parsed / 2);
  // 43 records are in use before this insertion and 44 after it, well under 63, so the capacity
  // must not change again.
  ASSERT_TRUE(Insertion(doc).PlaceElement("n", nullptr, 0));
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), parsed + parsed / 2);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");

  // A new parse starts over: the table is never shrunk, but the first
  // insertion after it grows it again once it is short of half again.
  text.insert(text.size() - 4, 40, ' ');
  for (int i = 0; i < 20; ++i) text.insert(text.size() - 4, "<j/>");
  doc.SetDocumentText(text.c_str());
  // Record 0, r, 40 times i and 20 times j. The two n placed before are gone, since the parse
  // starts from the text given to it.
  ASSERT_EQ(DocumentView(doc).Elements().RecordsUsed(), 62);
  // Half of 62 is 31, so the next growth goes to 93. Were the table already that large, the
  // insertion would have no reason to grow it and the check below would prove nothing.
  ASSERT_LT(DocumentView(doc).Elements().Capacity(), 62 + 31);
  InsideRoot(doc);
  ASSERT_TRUE(Insertion(doc).PlaceElement("n", nullptr, 0));
  EXPECT_EQ(DocumentView(doc).Elements().Capacity(), 62 + 31);
}

TEST(PlaceElement, FollowingRecordsMove) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a/>\r\n  <b/></r>");
  MainOnFirstChild(doc);
  // Kept as an index because an insertion in front of b changes where b starts but not its number;
  // the last check relies on that too.
  ElementIndex b = DocumentView(doc)
                       .Elements()
                       .Record(DocumentView(doc).Cursor().MainPosition())
                       .NextSibling;
  int32_t before = DocumentView(doc).Elements().StartOf(b);
  ASSERT_TRUE(Insertion(doc).PlaceElement("n", nullptr, 0));
  // Six characters go in front of b: <n/> (4) and the line break (2). The new element itself
  // starts at 3 + 4 + 4 = 11, behind <r>, <a/> and the blanks between a and b.
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(b), before + 6);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(
                DocumentView(doc).Cursor().MainPosition()),
            11);
  EXPECT_EQ(DocumentView(doc)
                .Elements()
                .Record(DocumentView(doc).Cursor().MainPosition())
                .NextSibling,
            b);
}

const EditCase MarkupCases[] = {
    {"data escaped", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", "a<b", AsChild | NoLineBreak);
     },
     true, "<r><n>a&lt;b</n></r>"},
    {"data as CDATA, \"]]>\" split", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       // A CDATA section ends at the first "]]>", so the data is cut between "]]" and ">": the
       // first section holds "x]]", the second ">y".
       return Insertion(d).PlaceElement("n", "x]]>y",
                                        AsChild | NoLineBreak | AsCData);
     },
     true, "<r><n><![CDATA[x]]]]><![CDATA[>y]]></n></r>"},
    {"references kept", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       // The reference that is already complete is copied as it is, while the bare "&" in front of
       // x is still escaped.
       return Insertion(d).PlaceElement("n", "&amp;&x",
                                        AsChild | NoLineBreak | KeepReferences);
     },
     true, "<r><n>&amp;&amp;x</n></r>"},
    {"NoEndTag without data", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       // An empty string counts as no data, which is why this is accepted and "v" in the next row
       // is not. Neither an end tag nor a slash is written, so the new element stays unended.
       return Insertion(d).PlaceElement("n", "",
                                        AsChild | NoLineBreak | NoEndTag);
     },
     true, "<r><n></r>"},
    {"NoEndTag with data refused", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", "v", AsChild | NoEndTag);
     },
     false, nullptr},
    {"SpacedEmptyTag", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr,
                                        AsChild | NoLineBreak | SpacedEmptyTag);
     },
     true, "<r><n /></r>"},
    {"decimal data", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       // The temporary string lives until the end of the full expression, so the pointer is valid
       // throughout the call. Do not move it into a pointer variable of its own.
       return Insertion(d).PlaceElement("n", DecimalText(-5).c_str(),
                                        AsChild | NoLineBreak);
     },
     true, "<r><n>-5</n></r>"},
    {"child variant without main element", "<r/>", nullptr,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr, AsChild);
     },
     false, nullptr},
    {"absent name", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement(nullptr, "v", AsChild);
     },
     false, nullptr},
    {"NoEndTag where the parent's end tag would close it", "<n></n>",
     MainOnRoot,
     [](MarkupDocument& d) {
       // The result would be <n><n></n>, where the only end tag closes the inner n. The new
       // element would be ended against the flag, and the parent would lose its end tag.
       return Insertion(d).PlaceElement("n", nullptr, AsChild | NoEndTag);
     },
     false, nullptr},
    {"NoEndTag in front of a stray end tag of its name", "<r></n></r>",
     InsideRoot,
     [](MarkupDocument& d) {
       // The stray </n> has no start tag in front of it until now; the new <n> would supply one
       // and be closed by it.
       return Insertion(d).PlaceElement("n", nullptr, InsertBefore | NoEndTag);
     },
     false, nullptr},
    {"NoEndTag in front of an element of its name", "<r><n></n></r>",
     InsideRoot,
     [](MarkupDocument& d) {
       // Accepted although an </n> follows: that end tag belongs to the inner <n>, so the new
       // element remains unended as asked.
       return Insertion(d).PlaceElement("n", nullptr, InsertBefore | NoEndTag);
     },
     true, "<r><n>\r\n<n></n></r>"},
    {"appended behind an unterminated comment", "<r/><!--x", nullptr,
     [](MarkupDocument& d) {
       // The open comment runs to the end of the text, so an element written there would be part
       // of the comment and no record could match it.
       return Insertion(d).PlaceElement("n", nullptr, 0);
     },
     false, nullptr},
    {"in front of a \"<?>\" at offset 0", "<?><a/>?><r/>", nullptr,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr, InsertBefore);
     },
     false, nullptr},
};

TEST(PlaceElement, MarkupAndRefusals) {
  RunEditCases(std::begin(MarkupCases), std::end(MarkupCases));
}

TEST(PlaceElement, NamesThatCannotBeIndexedAreRefused) {
  // Space, tab, slash, quotes, "=", ">" and the like would end or split the name when the tag is
  // read again. A digit or "-" is refused at the front only by these samples; "-" inside a name is
  // accepted further down.
  const char* const names[] = {"",   "a b", "a>b", "1a", "a/b", "a=b", "a\"",
                               "a'", "a&b", "-a",  "a?", "a!b", "<a",  "a\tb"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    MarkupDocument doc;
    doc.SetDocumentText("<r/>");
    doc.NextElement(nullptr);
    // Tried with and without data, because one writes a start and end tag and the other a single
    // empty tag; a bad name must be stopped on both paths.
    EXPECT_FALSE(Insertion(doc).PlaceElement(name, nullptr, AsChild));
    EXPECT_FALSE(Insertion(doc).PlaceElement(name, "v", AsChild));
    EXPECT_EQ(doc.GetDocumentText(), "<r/>");
    EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
  }
  // The last name has bytes above 0x7F, which must pass as name characters. The comparison with a
  // fresh parse shows that each accepted name is read back the same way.
  for (const char* name : {"a", "_x", ":y", "ns:a.b-c", "\xC3\xA9t\xC3\xA9"}) {
    SCOPED_TRACE(name);
    MarkupDocument doc;
    doc.SetDocumentText("<r/>");
    doc.NextElement(nullptr);
    EXPECT_TRUE(Insertion(doc).PlaceElement(name, "v", AsChild));
    EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
  }
}

TEST(PlaceElement, TagLengthLimits) {
  MarkupDocument doc;
  doc.SetDocumentText("<r/>");
  doc.NextElement(nullptr);
  // </ and > add 3 characters to the name: 1021 gives an end tag of 1024, and 1020, after the
  // pop_back below, gives 1023, the longest accepted.
  std::string name(1021, 'n');
  // An end tag of 1,024 characters does not fit its field.
  EXPECT_FALSE(Insertion(doc).PlaceElement(name.c_str(), "v", AsChild));
  EXPECT_EQ(doc.GetDocumentText(), "<r/>");
  name.pop_back();
  EXPECT_TRUE(Insertion(doc).PlaceElement(name.c_str(), "v", AsChild));
  EXPECT_EQ(DocumentView(doc)
                .Elements()
                .Record(DocumentView(doc).Cursor().ChildPosition())
                .EndTagLength(),
            1023u);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
  // Opening an empty parent with such a long name is refused as well.
  std::string longer = "<" + std::string(1021, 'p') + "/>";
  // The child's own name is short. The refusal comes from the parent, whose end tag of 1024
  // characters would first have to be written.
  doc.SetDocumentText(longer.c_str());
  doc.NextElement(nullptr);
  EXPECT_FALSE(Insertion(doc).PlaceElement("c", nullptr, AsChild));
  EXPECT_EQ(doc.GetDocumentText(), longer);
}

const EditCase NodeCases[] = {
    {"comment with line break", "<r/>", InsideRoot,
     [](MarkupDocument& d) {
       // A node placement opens an empty parent just as an element placement does. Comments,
       // processing instructions and declarations get line breaks; text, CDATA and element nodes
       // get none, even with flags 0.
       return Insertion(d).PlaceNode(NodeComment, "c", 0);
     },
     true, "<r>\r\n<!--c-->\r\n</r>"},
    {"text escaped, no line break", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeText, "a&b", 0);
     },
     true, "<r>a&amp;b</r>"},
    {"CDATA", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeCData, "<x>", 0);
     },
     true, "<r><![CDATA[<x>]]></r>"},
    {"processing instruction", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeProcessingInstruction, "pi x", 0);
     },
     true, "<r>\r\n<?pi x?>\r\n</r>"},
    {"element node with attributes", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // The text is the inside of the tag, and the brackets and slash are added around it. The
       // "/>" in the quoted value must not be taken for the end of the tag.
       return Insertion(d).PlaceNode(NodeElement, "e a='/>' b=\"1\"", 0);
     },
     true, "<r><e a='/>' b=\"1\"/></r>"},
    {"declaration with an internal subset", "<r/>", nullptr,
     [](MarkupDocument& d) {
       // A declaration is passed as complete markup, unlike the other kinds. Its end has to be
       // found past the ">" in the quoted value and those of the entity and the comment in the
       // brackets.
       return Insertion(d).PlaceNode(
           NodeDeclaration, "<!DOCTYPE r [<!ENTITY e \"a>b\"><!--x>-->]>",
           InsertBefore);
     },
     true, "<!DOCTYPE r [<!ENTITY e \"a>b\"><!--x>-->]>\r\n<r/>"},
    {"CDATA holding \"]]>\"", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // PlaceElement splits such data into two sections, but a placed node has to be one node, so
       // it is refused here.
       return Insertion(d).PlaceNode(NodeCData, "a]]>b", 0);
     },
     false, nullptr},
    {"stray end tag kind", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeStrayEndTag, "r", 0);
     },
     false, nullptr},
    {"kind outside the table", "<r></r>", InsideRoot,
     [](MarkupDocument& d) { return Insertion(d).PlaceNode(256, "x", 0); },
     false, nullptr},
    {"malformed kind", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeMalformed, "x", 0);
     },
     false, nullptr},
    {"kind 0", "<r></r>", InsideRoot,
     [](MarkupDocument& d) { return Insertion(d).PlaceNode(0, "x", 0); }, false,
     nullptr},
    {"absent text", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeComment, nullptr, 0);
     },
     false, nullptr},
    {"empty text node", "<r></r>", InsideRoot,
     [](MarkupDocument& d) { return Insertion(d).PlaceNode(NodeText, "", 0); },
     false, nullptr},
    {"comment holding \"-->\"", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeComment, "a-->b", 0);
     },
     false, nullptr},
    {"comment text that ends \"<!--\" at once", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // The markup would be <!--><a/>-->, in which "<!-->" already reads as a whole comment and
       // leaves <a/> behind as an element without a record.
       return Insertion(d).PlaceNode(NodeComment, "><a/>", 0);
     },
     false, nullptr},
    {"processing instruction holding \"?>\"", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // It would be written as <?a?><b/>?>: the instruction ends early and b becomes an element
       // of its own.
       return Insertion(d).PlaceNode(NodeProcessingInstruction, "a?><b/>", 0);
     },
     false, nullptr},
    {"processing instruction text that makes \"<?>\"", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeProcessingInstruction, "><b/>", 0);
     },
     false, nullptr},
    {"element node of two tags", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // Wrapped, this gives <a><b/>, two tags where one record would be added.
       return Insertion(d).PlaceNode(NodeElement, "a><b", 0);
     },
     false, nullptr},
    {"element node not closed by \"/>\"", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // In <a b=1/> the slash belongs to the unquoted value, so the tag would be a start tag
       // without an end.
       return Insertion(d).PlaceNode(NodeElement, "a b=1", 0);
     },
     false, nullptr},
    {"element node with a bad name", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeElement, "1a", 0);
     },
     false, nullptr},
    {"declaration followed by an element", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // The first declaration ends at its ">", and what follows would be a second piece of
       // markup; the text has to be used up by one declaration.
       return Insertion(d).PlaceNode(NodeDeclaration, "<!ENTITY a 'b'><x/>", 0);
     },
     false, nullptr},
    {"declaration that is no declaration", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeDeclaration, "x<a/>", 0);
     },
     false, nullptr},
};

TEST(PlaceNode, KindsAndRefusals) {
  RunEditCases(std::begin(NodeCases), std::end(NodeCases));
}

TEST(PlaceNode, CurrentNodeIsTheNewNode) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a/><b/></r>");
  MainOnFirstChild(doc);
  // InsertNode before the first child element: nothing precedes it.
  ASSERT_TRUE(Insertion(doc).PlaceNode(NodeComment, "c", InsertBefore));
  EXPECT_EQ(doc.GetDocumentText(), "<r><!--c-->\r\n<a/><b/></r>");
  // The main position was on a. It becomes 0, none, because the comment now stands in front of the
  // first element.
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeComment);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), 3);
  // "<!--", "c" and "-->" make 4 + 1 + 3 = 8, without the line break behind them. The next node
  // therefore starts at 3 + 8 = 11.
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 8);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
  // After the current node; the main position stays before it.
  ASSERT_TRUE(Insertion(doc).PlaceNode(NodeText, "t", 0));
  // The text goes directly behind the comment and in front of the line break added with it, so
  // blanks behind a current comment are not passed over here.
  EXPECT_EQ(doc.GetDocumentText(), "<r><!--c-->t\r\n<a/><b/></r>");
  EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), 11);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 1);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
  // An element node becomes the main position.
  ASSERT_TRUE(Insertion(doc).PlaceNode(NodeElement, "e", 0));
  EXPECT_EQ(doc.GetDocumentText(), "<r><!--c-->t<e/>\r\n<a/><b/></r>");
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeElement);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(
                DocumentView(doc).Cursor().MainPosition()),
            12);
  // An element's extent is kept in its record, so the cursor holds no length for it.
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 0);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
}

TEST(BuildNodeMarkup, WrapsAndRefuses) {
  std::string markup;
  EXPECT_EQ(WrapCData(""), "<![CDATA[]]>");
  // Each "]]>" causes one cut, so two of them in a row give three sections holding "]]", ">]]" and
  // ">".
  EXPECT_EQ(WrapCData("]]>]]>"), "<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>");
  for (int32_t kind : {-2, -1, 0, 3, 128, 256, 0x8000}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(BuildNodeMarkup(kind, "x", markup));
  }
  // Blank nodes are built like text, so a character that is not blank is escaped and not refused.
  ASSERT_TRUE(BuildNodeMarkup(NodeBlank, " <", markup));
  EXPECT_EQ(markup, " &lt;");
}

}  // namespace
}  // namespace zarvo
