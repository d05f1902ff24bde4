// tests/unit/edit/SubDocument_test.cpp
// Fragments grafted with their records, content replaced by parsed markup,
// elements and nodes removed; fragments that would read differently in
// place are refused with the document unchanged.
#include <gtest/gtest.h>

#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/IndexOracle.h"
#include "tests/unit/edit/EditCase.h"
#include "tests/support/ReadAsText.h"

namespace zarvo {
namespace {

// Each row gives a label, the starting text, a function that sets the position (nullptr for none),
// the edit, its expected answer and the expected text. A null text means the edit was refused and
// the document must stay as it was. So false with a text and false with nullptr are different
// outcomes: the first placed the fragment and reports that it was not exactly one well-formed
// element, the second placed nothing.
const EditCase SubDocumentCases[] = {
    {"child fragment into <x/>", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       // The empty element has to be opened first: <x/> becomes <x> and </x>, and the fragment
       // goes between them with a line break on either side.
       return SubDocumentEdit(d).PlaceSubDocument("<a><b/></a>", AsChild);
     },
     true, "<x>\r\n<a><b/></a>\r\n</x>"},
    {"leading and trailing blanks dropped", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("  <a/>  ", 0);
     },
     true, "<r>\r\n<a/>\r\n</r>"},
    {"several elements answer false", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // Well-formed markup can still answer false: the answer is true for a single element, and
       // here there are two. Both are placed, and the line breaks are written as for one.
       return SubDocumentEdit(d).PlaceSubDocument("<a/><b/>", 0);
     },
     false, "<r>\r\n<a/><b/>\r\n</r>"},
    {"an unclosed element answers false, no line break", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       // This can be placed because </r> does not name <a>, so a fresh parse also leaves <a>
       // without an end tag. The row further down with <a> inside <a></a> has the same fragment
       // refused.
       return SubDocumentEdit(d).PlaceSubDocument("<a>", 0);
     },
     false, "<r><a></r>"},
    {"no element at all", "<r><b/></r>", InsideRoot,
     [](MarkupDocument& d) {
       // With no element in the fragment there is nothing to make current, hence false, but the
       // text still goes in at the front of the content, without line breaks.
       return SubDocumentEdit(d).PlaceSubDocument("hello", InsertBefore);
     },
     false, "<r>hello<b/></r>"},
    {"text around elements kept after an error", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("t<a><1>u", 0);
     },
     false, "<r>t<a><1>u</r>"},
    {"InsertChildSubDocument before the child", "<r><b/></r>",
     [](MarkupDocument& d) {
       MainOnRoot(d);
       d.NextChildElement("b");
     },
     [](MarkupDocument& d) {
       // The two flags combine: AsChild picks the child position and InsertBefore the side. The
       // line break is written behind the new element, between it and <b/>.
       return SubDocumentEdit(d).PlaceSubDocument("<a/>",
                                                  AsChild | InsertBefore);
     },
     true, "<r><a/>\r\n<b/></r>"},
    {"child variant without main element", "<r/>", nullptr,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("<a/>", AsChild);
     },
     false, nullptr},
    {"absent text", "<r/>", MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument(nullptr, AsChild);
     },
     false, nullptr},
    {"fragment ending inside a comment", "<r><b/></r>", InsideRoot,
     [](MarkupDocument& d) {
       // Placed in front of <b/>, the open comment would run on over <b/></r> and swallow markup
       // that the index holds as elements.
       return SubDocumentEdit(d).PlaceSubDocument("<a/><!--", InsertBefore);
     },
     false, nullptr},
    {"fragment ending inside a start tag", "<r><b/></r>", InsideRoot,
     [](MarkupDocument& d) {
       // The unfinished tag would take the text behind it, "<b/>", into itself.
       return SubDocumentEdit(d).PlaceSubDocument("<a", InsertBefore);
     },
     false, nullptr},
    {"a stray end tag that would close the parent", "<r><b/></r>", InsideRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("</r>", InsertBefore);
     },
     false, nullptr},
    {"an unclosed element the parent's end tag would close", "<a></a>",
     MainOnRoot,
     [](MarkupDocument& d) {
       // The result would be <a><a></a>. A fresh parse gives the one end tag to the inner element
       // and leaves the outer one without, so the parent's record would no longer match the text.
       return SubDocumentEdit(d).PlaceSubDocument("<a>", AsChild);
     },
     false, nullptr},
    {"an unclosed element a stray end tag ahead would close",
     "<r><b></a></b></r>", InsideRoot,
     [](MarkupDocument& d) {
       // The new <a> would stand in front of <b>, and the </a> inside b, which closes nothing so
       // far, would then close it. The check therefore has to look at the text behind the landing
       // point, not just at the parent's end tag.
       return SubDocumentEdit(d).PlaceSubDocument("<a>", InsertBefore);
     },
     false, nullptr},
    {"\"<?>\" reads as a node of its own past offset 0", "<r/>", nullptr,
     [](MarkupDocument& d) {
       // Behind <r/> the fragment reads as the node "<?>", the element <a/> and the text "?>". It
       // holds one element and no error, so the element goes in by itself and what stood around it
       // is dropped. After an error, as in the row with "t<a><1>u", the surrounding text is kept.
       return SubDocumentEdit(d).PlaceSubDocument("<?><a/>?>", 0);
     },
     true, "<r/><a/>\r\n"},
    {"a leading \"<?>\" when the offset depends on the parse", "  <r/>",
     nullptr,
     [](MarkupDocument& d) {
       // How "<?>" reads depends on whether it lands at offset 0, while the offset depends in turn
       // on what the parse finds. With no single reading to rely on, the edit is refused.
       return SubDocumentEdit(d).PlaceSubDocument("<?><a/>?><1>", InsertBefore);
     },
     false, nullptr},
    {"the same fragment at offset 0 is one node", "<r/>", nullptr,
     [](MarkupDocument& d) {
       // At offset 0 the instruction runs to the closing "?>", so <a/> is part of its content and
       // not an element. The fragment then counts as having no element: it is placed whole, and
       // the answer is false.
       return SubDocumentEdit(d).PlaceSubDocument("<?><a/>?>", InsertBefore);
     },
     false, "<?><a/>?><r/>"},
};

TEST(PlaceSubDocument, Table) {
  RunEditCases(std::begin(SubDocumentCases), std::end(SubDocumentCases));
}

TEST(PlaceSubDocument, RecordsAndPositions) {
  MarkupDocument doc;
  doc.SetDocumentText("<x/>");
  doc.NextElement(nullptr);
  ASSERT_TRUE(SubDocumentEdit(doc).PlaceSubDocument("<a><b/></a>", AsChild));
  const ElementRecord& a = DocumentView(doc).Elements().Record(
      DocumentView(doc).Cursor().ChildPosition());
  // 5 is the length of "<x>" plus the line break written behind it, 3 + 2. The child b follows the
  // three characters of "<a>", at 8.
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(
                DocumentView(doc).Cursor().ChildPosition()),
            5);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(a.FirstChild), 8);
  EXPECT_EQ(
      zarvo_test::TagName(doc, DocumentView(doc).Cursor().ChildPosition()),
      "a");

  doc.SetDocumentText("<r></r>");
  InsideRoot(doc);
  // Even when the answer is false, the records are grafted: the first element becomes current and
  // the second is linked as its next sibling.
  EXPECT_FALSE(SubDocumentEdit(doc).PlaceSubDocument("<a/><b/>", 0));
  EXPECT_EQ(zarvo_test::TagName(doc, DocumentView(doc).Cursor().MainPosition()),
            "a");
  EXPECT_EQ(zarvo_test::TagName(
                doc, DocumentView(doc)
                         .Elements()
                         .Record(DocumentView(doc).Cursor().MainPosition())
                         .NextSibling),
            "b");

  doc.SetDocumentText("<r><a/>t<b/></r>");
  MainOnFirstChild(doc);
  // The index of b is read before the edit, because afterwards the main position no longer leads
  // to it. The record keeps its index while its start moves.
  ElementIndex b = DocumentView(doc)
                       .Elements()
                       .Record(DocumentView(doc).Cursor().MainPosition())
                       .NextSibling;
  // Text without an element leaves nothing current, so the main position and the node kind both go
  // to 0. The text lands directly behind <a/>, in front of the "t", and b moves from 8 to 8 + 5 =
  // 13.
  EXPECT_FALSE(SubDocumentEdit(doc).PlaceSubDocument("hello", 0));
  EXPECT_EQ(doc.GetDocumentText(), "<r><a/>hellot<b/></r>");
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), 0);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(b), 13);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
}

// A fragment's end tag that closes nothing in it: placed where a fresh
// parse of the result ignores it too, refused where it names an element
// that parse holds open at the landing point (an ancestor, or an element
// without end tag in front of it at an ancestor's level).
const EditCase StrayEndTagCases[] = {
    {"naming nothing open: placed", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("<a></b></a>", 0);
     },
     false, "<r><a></b></a></r>"},
    {"content naming nothing open: placed", "<x>old</x>", MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent("</b>");
     },
     false, "<x></b></x>"},
    {"naming an ancestor two levels up", "<r><p></p></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("p");
     },
     [](MarkupDocument& d) {
       // The parent here is p, and the end tag names r above it. Comparing the tag with the direct
       // parent alone would let it through, and a fresh parse would then end r inside p.
       return SubDocumentEdit(d).PlaceSubDocument("<a/></r>", AsChild);
     },
     false, nullptr},
    {"other letter case: placed", "<r></r>", InsideRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("</R>", 0);
     },
     false, "<r></R></r>"},
    {"other letter case under IgnoreNameCase", "<r></r>",
     [](MarkupDocument& d) {
       d.SetOptions(IgnoreNameCase);
       InsideRoot(d);
     },
     [](MarkupDocument& d) {
       // The same fragment as in the row above, but under this option </R> matches the open <r>
       // and would close it early.
       return SubDocumentEdit(d).PlaceSubDocument("</R>", 0);
     },
     false, nullptr},
    {"naming an unended element in front", "<r><u><b/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("b");
     },
     [](MarkupDocument& d) {
       // In the index, u has no end tag and b is its sibling. With </u> behind b, a fresh parse
       // would close u there and make b its child, so records outside the fragment would change.
       return SubDocumentEdit(d).PlaceSubDocument("</u>", 0);
     },
     false, nullptr},
    {"naming an unended element behind: placed", "<r><u><b/></r>",
     MainOnFirstChild,
     [](MarkupDocument& d) {
       // Same text as above, but the tag lands in front of <u>, where u is not open yet, so it
       // closes nothing.
       return SubDocumentEdit(d).PlaceSubDocument("</u>", InsertBefore);
     },
     false, "<r></u><u><b/></r>"},
    {"naming an unended element at the document level", "<a>", nullptr,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("</a>", 0);
     },
     false, nullptr},
    {"naming an element the fragment closed before: placed", "<r></r>",
     InsideRoot,
     [](MarkupDocument& d) {
       // </c> closes c together with the unended d inside it. By the time </d> is read, d is no
       // longer open, so the tag is ignored in the fragment and in the document alike.
       return SubDocumentEdit(d).PlaceSubDocument("<c><d></c></d>", 0);
     },
     false, "<r><c><d></c></d></r>"},
    {"naming the element it replaces the content of", "<x><a/></x>", MainOnRoot,
     [](MarkupDocument& d) {
       // The end tag would close x behind the "t" and leave the original </x> with nothing to
       // close.
       return SubDocumentEdit(d).ReplaceElementContent("t</x>");
     },
     false, nullptr},
};

TEST(PlaceSubDocument, StrayEndTags) {
  for (const EditCase& c : StrayEndTagCases) {
    MarkupDocument doc;
    RunEditCase(c, doc);
    // The answer is false in every row of this table, so placed and refused cases differ in the
    // text alone. For the placed ones the index is also compared with a fresh parse, which must
    // ignore the stray tag in the same way.
    if (c.result != nullptr)
      EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "")
          << c.label;
  }
}

// Stores a position under the name "on-a" while the child position is on <a>, then rewinds the
// children so that the caller starts without a current child. The answer of the store is kept
// across the rewind.
bool StoreOnChild(MarkupDocument& d) {
  d.NextChildElement("a");
  bool stored = d.StorePosition("on-a");
  d.RewindChildren();
  return stored;
}

// Content is replaced without added line breaks, and plain text counts as success, unlike in
// PlaceSubDocument, where a fragment has to hold one element to answer true.
const EditCase ReplaceCases[] = {
    {"elements and text replaced", "<x><a/>text</x>", MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent("<c/>");
     },
     true, "<x><c/></x>"},
    {"plain text", "<x><a/>text</x>", MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent("plain");
     },
     true, "<x>plain</x>"},
    {"empty element opened", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent("<c/>");
     },
     true, "<x><c/></x>"},
    {"parse error answers false after replacing", "<x>old</x>", MainOnRoot,
     [](MarkupDocument& d) {
       // As with PlaceSubDocument, a parse error inside the markup does not stop the edit: the old
       // content is gone and false reports the error.
       return SubDocumentEdit(d).ReplaceElementContent("<c><1></c>");
     },
     false, "<x><c><1></c></x>"},
    {"main position on a text node", "<r><a/>t</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeText);
     },
     [](MarkupDocument& d) {
       // The main position is on a text node here, not on an element, so there is no content to
       // replace.
       return SubDocumentEdit(d).ReplaceElementContent("<c/>");
     },
     false, nullptr},
    {"no main element", "<x/>", nullptr,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent("<c/>");
     },
     false, nullptr},
    {"absent markup", "<x/>", MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent(nullptr);
     },
     false, nullptr},
    {"markup ending inside a comment", "<x>old</x>", MainOnRoot,
     [](MarkupDocument& d) {
       // The open comment would swallow </x>.
       return SubDocumentEdit(d).ReplaceElementContent("<!--");
     },
     false, nullptr},
    {"a stray end tag", "<x>old</x>", MainOnRoot,
     [](MarkupDocument& d) {
       // </x> would end the element at once and turn <y/> into its sibling.
       return SubDocumentEdit(d).ReplaceElementContent("</x><y/>");
     },
     false, nullptr},
};

TEST(ReplaceElementContent, Table) {
  RunEditCases(std::begin(ReplaceCases), std::end(ReplaceCases));
}

TEST(ReplaceElementContent, ReleasesTheOldChildrenAndTheirNames) {
  MarkupDocument doc;
  doc.SetDocumentText("<x><a/>text</x>");
  doc.NextElement(nullptr);
  ASSERT_TRUE(StoreOnChild(doc));
  // Read before the replacement: afterwards the first child of x is the new c, and nothing would
  // lead to the old record.
  ElementIndex a = DocumentView(doc)
                       .Elements()
                       .Record(DocumentView(doc).Cursor().MainPosition())
                       .FirstChild;
  ASSERT_TRUE(SubDocumentEdit(doc).ReplaceElementContent("<c/>"));
  EXPECT_TRUE(DocumentView(doc).Elements().Record(a).IsReleased());
  // The stored name has to go together with the record, or a later recall would set the position
  // on a released element.
  EXPECT_FALSE(doc.RecallPosition("on-a"));
  EXPECT_EQ(DocumentView(doc).Cursor().ChildPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeElement);
  EXPECT_EQ(DocumentView(doc).Elements().StartOf(
                DocumentView(doc)
                    .Elements()
                    .Record(DocumentView(doc).Cursor().MainPosition())
                    .FirstChild),
            3);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
}

// RemoveElement takes the blanks behind the element along when they end in a line break or at the
// parent's end, but leaves them when text follows. RemoveCurrentNode removes the node alone. The
// last row is refused because without <a/> the "<?>" would stand at offset 0 and read as one node
// up to "?>", with <b/> inside it.
const EditCase RemovalCases[] = {
    {"the line break behind goes too", "<r>\r\n<a/>\r\n<b/>\r\n</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("b");
     },
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); },
     true, "<r>\r\n<a/>\r\n</r>"},
    {"blanks followed by text stay", "<r><a/>  x</r>", MainOnFirstChild,
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); },
     true, "<r>  x</r>"},
    {"nothing to remove", "<r/>", nullptr,
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); },
     false, nullptr},
    {"main position on a node", "<r><a/>t</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeText);
     },
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); },
     false, nullptr},
    {"child element", "<r><a/><b/></r>",
     [](MarkupDocument& d) {
       MainOnRoot(d);
       d.NextChildElement("b");
     },
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Child); },
     true, "<r><a/></r>"},
    {"no child element", "<r><a/></r>", MainOnRoot,
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Child); },
     false, nullptr},
    {"a comment between line breaks", "<r><a/>\r\n<!--c-->\r\n<b/></r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       // Both line breaks stay and now touch, because removing a node takes nothing behind it.
       d.NextNode(NodeComment);
     },
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, true,
     "<r><a/>\r\n\r\n<b/></r>"},
    {"an element as node, blanks behind it stay", "<r><a><c/></a>  <b/></r>",
     MainOnFirstChild,
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, true,
     "<r>  <b/></r>"},
    {"no node and no element", "<r/>", nullptr,
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, false,
     nullptr},
    {"removal that would bring \"<?>\" to offset 0", "<a/><?><b/>?>",
     MainOnRoot,
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); },
     false, nullptr},
};

TEST(Removal, Table) {
  RunEditCases(std::begin(RemovalCases), std::end(RemovalCases));
}

// A removal joins the node in front of the removed markup with what
// follows it. Inside a document type declaration, a malformed nested
// declaration, comment, CDATA section or instruction ends the whole node
// at the next "<"; joined with a ">" it would run on over the tags behind.
// Each such front, before an element, text and a comment, for each
// removal: refused. The same fronts directly before a tag, and malformed
// nodes outside a declaration (which end before any "<" whatever they
// are joined with), are removed as usual.
struct RemovalCase {
  const char* label;
  const char* removed;  // the markup between front and behind
  // Must land on the removed markup itself. That works because the malformed front ends at the "<"
  // with which this markup begins.
  void (*position)(MarkupDocument&);
  bool (*edit)(MarkupDocument&);
};

// The first three rows remove the same <o/> by different routes: as main element, as child element
// and as node. The fourth removes a comment, so the check cannot depend on the removed node being
// an element.
const RemovalCase Removals[] = {
    {"RemoveElement", "<o/>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("o");
     },
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); }},
    {"RemoveChildElement", "<o/>",
     [](MarkupDocument& d) {
       MainOnRoot(d);
       d.NextChildElement("o");
     },
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Child); }},
    {"RemoveNode on an element", "<o/>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("o");
     },
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }},
    {"RemoveNode on a comment", "<!--o-->",
     [](MarkupDocument& d) {
       InsideRoot(d);
       // Finds "<!--o-->" even when the markup behind holds a comment too, as that one comes
       // later.
       d.NextNode(NodeComment);
     },
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }},
};

// Each of the 4 removals runs 4 fronts with 3 refused and 1 accepted continuation, plus 3 fronts
// outside a declaration: 4 * (4 * 4 + 3) = 76 documents.
TEST(Removal, RefusedWhereTheNodeInFrontWouldRunOn) {
  // Each front breaks off inside the "[" of the declaration. For example, "<!DOCTYPE r [<!D" ends
  // at the "<" of <o/>. Without <o/>, the ">" behind it would complete "<!D>", and the declaration
  // would go on over <b/></r>.
  const char* fronts[] = {"<!DOCTYPE r [<!D", "<!DOCTYPE r [<!-x",
                          "<!DOCTYPE r [<![C", "<!DOCTYPE r [<<?"};
  const char* behinds[] = {"><b/>", ">t", "><!--c-->"};
  for (const RemovalCase& r : Removals) {
    // Removed: front and behind are joined; else refused, the text stays.
    auto run = [&r](const std::string& front, const std::string& behind,
                    bool removed) {
      std::string text = "<r>" + front + r.removed + behind + "</r>";
      std::string label = std::string(r.label) + " in " + text;
      std::string joined = "<r>" + front + behind + "</r>";
      MarkupDocument doc;
      // The case is given pointers into the strings above, which are named locals so that they
      // live until the call returns.
      RunEditCase({label.c_str(), text.c_str(), r.position, r.edit, removed,
                   removed ? joined.c_str() : nullptr},
                  doc, zarvo_test::CompareAlways);
    };
    for (const char* front : fronts) {
      for (const char* behind : behinds) run(front, behind, false);
      // The "<" of <b/> ends the malformed node just as the removed markup did, so the front keeps
      // its length and the removal goes through.
      run(front, "<b/>", true);
    }
    for (const char* front : {"<!-x", "<![x", "<1"}) run(front, ">t<b/>", true);
  }
}

TEST(Removal, PositionsAfterRemoval) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a/><b/><c/></r>");
  InsideRoot(doc);
  doc.NextElement("b");
  // The position steps back to the previous sibling, so that the next NextElement finds the
  // element that followed the removed one. A loop that removes while it walks thus skips nothing.
  ASSERT_TRUE(Removal(doc).RemoveElement(Target::Main));
  EXPECT_EQ(zarvo_test::TagName(doc, DocumentView(doc).Cursor().MainPosition()),
            "a");
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeElement);
  ASSERT_TRUE(doc.NextElement(nullptr));
  EXPECT_EQ(zarvo_test::TagName(doc, DocumentView(doc).Cursor().MainPosition()),
            "c");

  // The first child: nothing is current, NextElement finds what followed.
  doc.SetDocumentText("<r><a/><b/></r>");
  MainOnFirstChild(doc);
  ASSERT_TRUE(Removal(doc).RemoveElement(Target::Main));
  // There is no previous sibling to step back to. Main position 0 stands for the place in front of
  // the first child, with the parent kept, so that NextElement below still finds b inside r.
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 0);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), 0);
  ASSERT_TRUE(doc.NextElement(nullptr));
  EXPECT_EQ(zarvo_test::TagName(doc, DocumentView(doc).Cursor().MainPosition()),
            "b");

  // The child moves back to its previous sibling; the main position stays.
  doc.SetDocumentText("<r><a/><b/></r>");
  doc.NextElement(nullptr);
  doc.NextChildElement("b");
  ElementIndex r = DocumentView(doc).Cursor().MainPosition();
  ASSERT_TRUE(Removal(doc).RemoveElement(Target::Child));
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), r);
  EXPECT_EQ(
      zarvo_test::TagName(doc, DocumentView(doc).Cursor().ChildPosition()),
      "a");

  // The node in front of a removed comment becomes current.
  doc.SetDocumentText("<r><a/>\r\n<!--c-->\r\n<b/></r>");
  InsideRoot(doc);
  doc.NextNode(NodeComment);
  ASSERT_TRUE(Removal(doc).RemoveCurrentNode());
  EXPECT_EQ(zarvo_test::TagName(doc, DocumentView(doc).Cursor().MainPosition()),
            "a");
  EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeBlank);
  // The blank node starts behind "<r><a/>", at 3 + 4 = 7. Four blank characters follow each other
  // there after the removal, but the current node covers just the two that stood in front of the
  // comment.
  EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), 7);
  EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 2);
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");

  // Removing an element as a node releases its subtree and stored names.
  doc.SetDocumentText("<r><a><c/></a>  <b/></r>");
  MainOnFirstChild(doc);
  // Both indexes are taken before the removal, since the released records can no longer be reached
  // through the tree.
  ElementIndex a = DocumentView(doc).Cursor().MainPosition();
  ElementIndex c = DocumentView(doc).Elements().Record(a).FirstChild;
  ASSERT_TRUE(doc.StorePosition("a"));
  ASSERT_TRUE(Removal(doc).RemoveCurrentNode());
  EXPECT_TRUE(DocumentView(doc).Elements().Record(a).IsReleased());
  EXPECT_TRUE(DocumentView(doc).Elements().Record(c).IsReleased());
  EXPECT_FALSE(doc.RecallPosition("a"));
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
}

}  // namespace
}  // namespace zarvo
