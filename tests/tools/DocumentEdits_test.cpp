// tests/tools/DocumentEdits_test.cpp
// The edits of ed on one document: the text they leave, byte for byte, and
// an index that reads as a fresh parse of that text does, which the
// rebuilt elements (delete an attribute, rename) depend on.
#include <gtest/gtest.h>

#include <string>

#include "DocumentEdits.h"
#include "zarvo/document.hpp"

namespace zarvo_tool {
namespace {

// Every element as the index reads it: depth, name, attributes, its
// markup; a difference shows an index that is not the parser's.
std::string Dump(zarvo::Document& doc) {
  std::string dump;
  // Counts the Descend calls not yet undone; it is both the printed depth and the test for the end
  // of the walk.
  int depth = 0;
  doc->RewindAll();
  while (true) {
    if (doc->NextElement(nullptr)) {
      dump += std::to_string(depth) + " " + doc.ElementName();
      for (const std::string& name : doc.AttributeNames())
        dump += " " + name + "=" + doc.Attribute(name);
      dump += " [" + doc.SubDocument() + "]\n";
      // Descends even into an element without children: the next NextElement then fails and Ascend
      // leads straight back.
      doc->Descend();
      ++depth;
    } else if (depth > 0) {
      // After Ascend the next NextElement goes on behind the parent, so the walk is in document
      // order.
      doc->Ascend();
      --depth;
    } else {
      return dump;
    }
  }
}

// One row of a table: a document, an edit of it and the outcome. Name and Value are "" where the
// edit takes none.
struct EditCase {
  const char* Markup;
  EditOperation::Kind What;
  EditOperation::NodeType Type;
  const char* Path;
  const char* Name;
  const char* Value;
  // Checked only when the edit succeeds; the rows that expect a failure hold 0.
  long Matches;
  const char* Expected;  // the text after the edit, or the failure
};

class DocumentEditsTest : public testing::Test {
 protected:
  zarvo::Module Module = zarvo::Module::Linked();

  // Applies one edit and judges it twice: by the exact text, then by comparing the edited index
  // with that of a fresh parse. The second check finds an index that has drifted although the text
  // is right.
  void Check(const EditCase& c) {
    zarvo::Document doc = Module.NewDocument();
    doc.Parse(c.Markup);
    doc->SetDocumentOptions(zarvo::FitLineBreaks);  // as ed sets it
    EditOperation op;
    op.What = c.What;
    op.Type = c.Type;
    op.Option = "-x";
    op.Path = c.Path;
    op.Name = c.Name;
    op.Value = c.Value;
    PathQuery query;
    std::string error, failure;
    // A failed assertion leaves only this Check, so the remaining rows still run.
    ASSERT_TRUE(PathQuery::Parse(c.Path, query, error)) << error;
    const long matches = ApplyEverywhere(doc.Get(), op, query, failure);
    // An unexpected failure is compared with the expected text and so shows up as a mismatch. In a
    // row that expects a failure, the text left behind is not checked.
    if (!failure.empty()) {
      EXPECT_EQ(failure, c.Expected);
      return;
    }
    EXPECT_EQ(matches, c.Matches);
    const std::string text = doc.Text();
    EXPECT_EQ(text, c.Expected);
    zarvo::Document fresh = Module.NewDocument();
    fresh.Parse(text);
    // Dump rewinds first, so it does not matter where the edit left the cursor.
    EXPECT_EQ(Dump(doc), Dump(fresh));
  }

  template <size_t N>
  void CheckAll(const EditCase (&cases)[N]) {
    for (const EditCase& c : cases) {
      // Names the row by path and markup, since all rows fail on the same lines of Check.
      SCOPED_TRACE(std::string(c.Path) + " in " + c.Markup);
      Check(c);
    }
  }
};

using E = EditOperation;

TEST_F(DocumentEditsTest, RebuildsOnlyTheNamesAndTheAttribute) {
  // Covers what a rebuild must keep: a ">" inside a quoted value, both kinds of quote, attributes
  // on their own lines, a space before "/>" and an empty element with an end tag.
  const char* const tags =
      "<r>\n  <a\n    x=\"1>2\"\n    y='3'>t<b k='v'/></a>\n  <a x='4' /><a "
      "x=\"5\"></a>\n</r>\n";
  // Deleting an attribute takes the white space before it along: "<a x='4' />" becomes "<a />",
  // where the space before the slash stays. Renaming changes both tags and leaves the rest byte
  // for byte. A rename onto an existing attribute and a start tag with an unquoted value are
  // refused.
  const EditCase cases[] = {
      {tags, E::Rename, E::Element, "//a", "", "z", 3,
       "<r>\n  <z\n    x=\"1>2\"\n    y='3'>t<b k='v'/></z>\n  <z x='4' /><z "
       "x=\"5\"></z>\n</r>\n"},
      {tags, E::Delete, E::Element, "//a/@x", "", "", 3,
       "<r>\n  <a\n    y='3'>t<b k='v'/></a>\n  <a /><a></a>\n</r>\n"},
      {tags, E::Delete, E::Element, "r/a[1]/@y", "", "", 1,
       "<r>\n  <a\n    x=\"1>2\">t<b k='v'/></a>\n  <a x='4' /><a "
       "x=\"5\"></a>\n</r>\n"},
      {tags, E::Rename, E::Element, "//@x", "", "w", 3,
       "<r>\n  <a\n    w=\"1>2\"\n    y='3'>t<b k='v'/></a>\n  <a w='4' /><a "
       "w=\"5\"></a>\n</r>\n"},
      {tags, E::Rename, E::Element, "r/a[1]/@x", "", "y", 0,
       "it has an attribute y already"},
      // Nested matches: the inner one is edited before the outer one is
      // rebuilt.
      {"<a i='1'><a i='2'>t</a></a>", E::Rename, E::Element, "//a", "", "b", 2,
       "<b i='1'><b i='2'>t</b></b>"},
      {"<a i='1'><a i='2'>t</a></a>", E::Delete, E::Element, "//a/@i", "", "",
       2, "<a><a>t</a></a>"},
      {"<r><a x=1>t</a></r>", E::Rename, E::Element, "r/a", "", "b", 0,
       "its start tag <a x=1> is not written as XML writes one, so it is not "
       "rebuilt"},
  };
  CheckAll(cases);
}

TEST_F(DocumentEditsTest, EditsEveryMatchOnce) {
  // The indentation matters: an inserted element gets a line of its own like its neighbours, while
  // inserted text goes directly beside the match.
  const char* const list = "<r>\n  <b>1</b>\n  <b>2</b>\n</r>\n";
  // Appending b to "//b" gives 2 matches although the new elements fit the path too. Deleting
  // "//a" counts 3 although one match lies inside another. Values are escaped on the way in: "a<b"
  // is stored as "a&lt;b", and a quote in an attribute as "&quot;".
  const EditCase cases[] = {
      // What goes in beside a match is not searched, even with the same name.
      {list, E::InsertAfter, E::Element, "r/b", "b", "n", 2,
       "<r>\n  <b>1</b>\n  <b>n</b>\n  <b>2</b>\n  <b>n</b>\n</r>\n"},
      {list, E::InsertBefore, E::Element, "r/b", "b", "n", 2,
       "<r>\n  <b>n</b>\n  <b>1</b>\n  <b>n</b>\n  <b>2</b>\n</r>\n"},
      {list, E::Append, E::Element, "//b", "b", "", 2,
       "<r>\n  <b>1\n    <b/></b>\n  <b>2\n    <b/></b>\n</r>\n"},
      {list, E::InsertBefore, E::Text, "r/b[2]", "", "x", 1,
       "<r>\n  <b>1</b>\n  x<b>2</b>\n</r>\n"},
      {list, E::InsertAfter, E::Text, "r/b[1]", "", "x", 1,
       "<r>\n  <b>1</b>x\n  <b>2</b>\n</r>\n"},
      {list, E::Append, E::Text, "r/b", "", "+", 2,
       "<r>\n  <b>1+</b>\n  <b>2+</b>\n</r>\n"},
      {list, E::InsertAfter, E::Attribute, "r/b[last()]", "k", "v", 1,
       "<r>\n  <b>1</b>\n  <b k=\"v\">2</b>\n</r>\n"},
      {list, E::Update, E::Element, "r/b", "", "a<b", 2,
       "<r>\n  <b>a&lt;b</b>\n  <b>a&lt;b</b>\n</r>\n"},
      {list, E::Update, E::Element, "r", "", "t", 1,
       "<r>t</r>\n"},  // the whole content
      {list, E::Update, E::Element, "r/b[.='2']/text()", "", "3", 1,
       "<r>\n  <b>1</b>\n  <b>3</b>\n</r>\n"},
      {list, E::Delete, E::Element, "r/b[1]/text()", "", "", 1,
       "<r>\n  <b></b>\n  <b>2</b>\n</r>\n"},
      {"<r><a><a/></a><a/></r>", E::Delete, E::Element, "//a", "", "", 3,
       "<r></r>"},
      {"<r x='1'/>", E::Update, E::Element, "r/@x", "", "\"", 1,
       "<r x=\"&quot;\"/>"},
  };
  CheckAll(cases);
}

// What ed refuses before any slot is called, unless --loose.
TEST(DocumentEditsRefusal, NamesTheFaultyNameOrCharacter) {
  struct Case {
    E::Kind What;
    E::NodeType Type;
    // What the path selects. A rename has the same Type in both cases, so this decides whether the
    // message speaks of an element or an attribute name.
    PathTarget Target;
    const char* Name;
    const char* Value;
    const char* Why;  // "" for an edit that may go ahead
  };
  // Byte positions count from 1: in "a\x01" the bad character is byte 2. A broken UTF-8 sequence
  // is reported where it starts, so "\xC3(" fails at byte 1, although the byte that does not fit
  // is the second. Tab and line feed are allowed in a value.
  const Case cases[] = {
      {E::InsertAfter, E::Element, PathTarget::Element, "p:n", "v", ""},
      {E::InsertAfter, E::Element, PathTarget::Element, "1n", "v",
       "\"1n\" is not an element name: a name cannot start with '1'"},
      {E::Append, E::Attribute, PathTarget::Element, "a b", "v",
       "\"a b\" is not an attribute name: a name cannot hold U+0020"},
      {E::InsertBefore, E::Text, PathTarget::Element, "", "a\x01",
       "the text holds U+0001 at byte 2, a character XML does not allow"},
      {E::Update, E::Element, PathTarget::Attribute, "", "\xC3(",
       "the text is not valid UTF-8 at byte 1"},
      {E::Update, E::Element, PathTarget::Element, "", "tab\tand line\n", ""},
      {E::Rename, E::Element, PathTarget::Attribute, "", "x=y",
       "\"x=y\" is not an attribute name: a name cannot hold '='"},
      {E::Rename, E::Element, PathTarget::Element, "", "-x",
       "\"-x\" is not an element name: a name cannot start with '-'"},
      {E::Delete, E::Element, PathTarget::Attribute, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    EditOperation op;
    op.What = c.What;
    op.Type = c.Type;
    op.Name = c.Name;
    op.Value = c.Value;
    // Refusal gets only the edit and the kind of target, so these rows need no document.
    EXPECT_EQ(Refusal(op, c.Target), c.Why);
  }
}

}  // namespace
}  // namespace zarvo_tool
