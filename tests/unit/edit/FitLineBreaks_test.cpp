// tests/unit/edit/FitLineBreaks_test.cpp
// Placement under FitLineBreaks: the document's own line break, the new
// markup indented like its sibling or one step deeper than its parent, the
// parent's end tag left where it stood; under LF, CR LF, CR and no line
// break, tab and space indentation, at every place a placement can go.
// Removal under it: an element alone on its line takes the line, so the
// lines around keep their indentation and blank lines stay. Each row ends
// with the index oracle, which compares with a fresh parse.
#include <gtest/gtest.h>

#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/IndexOracle.h"
#include "tests/unit/edit/EditCase.h"

namespace zarvo {
namespace {

bool AddN(MarkupDocument& d) {
  return Insertion(d).PlaceElement("n", nullptr, 0);
}
bool InsertN(MarkupDocument& d) {
  return Insertion(d).PlaceElement("n", nullptr, InsertBefore);
}
bool AddChildC(MarkupDocument& d) {
  return Insertion(d).PlaceElement("c", nullptr, AsChild);
}
void MainOnSecondChild(MarkupDocument& d) {
  MainOnFirstChild(d);
  d.NextElement(nullptr);
}
void MainOnX(MarkupDocument& d) {
  InsideRoot(d);
  d.NextElement("x");
}

const char* const Book = "<r>\n  <a>\n    <b/>\n  </a>\n</r>\n";

const EditCase FittedCases[] = {
    // LF and two spaces: last, middle and first child.
    {"last child, nothing current: the end tag keeps its line", Book,
     MainOnFirstChild, AddChildC, true,
     "<r>\n  <a>\n    <b/>\n    <c/>\n  </a>\n</r>\n"},
    {"behind the last child", "<r>\n  <a/>\n  <b/>\n</r>", MainOnSecondChild,
     AddN, true, "<r>\n  <a/>\n  <b/>\n  <n/>\n</r>"},
    {"behind a middle child", "<r>\n  <a/>\n  <b/>\n</r>", MainOnFirstChild,
     AddN, true, "<r>\n  <a/>\n  <n/>\n  <b/>\n</r>"},
    {"in front of the first child", "<r>\n  <a/>\n  <b/>\n</r>",
     MainOnFirstChild, InsertN, true, "<r>\n  <n/>\n  <a/>\n  <b/>\n</r>"},
    {"first of the level, nothing current", "<r>\n  <a/>\n</r>", InsideRoot,
     InsertN, true, "<r>\n  <n/>\n  <a/>\n</r>"},
    {"last of the level, nothing current", "<r>\n  <a/>\n</r>", InsideRoot,
     AddN, true, "<r>\n  <a/>\n  <n/>\n</r>"},
    // The other line breaks and tab indentation.
    {"CR LF and tabs", "<r>\r\n\t<a/>\r\n</r>", MainOnFirstChild, AddN, true,
     "<r>\r\n\t<a/>\r\n\t<n/>\r\n</r>"},
    {"CR alone", "<r>\r  <a/>\r</r>", MainOnFirstChild, AddN, true,
     "<r>\r  <a/>\r  <n/>\r</r>"},
    {"the first line break decides", "<r>\n  <a/>\r\n</r>", MainOnFirstChild,
     AddN, true, "<r>\n  <a/>\n  <n/>\r\n</r>"},
    {"no line break: CR LF, one step of two spaces", "<r><x/></r>", MainOnX,
     AddChildC, true, "<r><x>\r\n  <c/>\r\n</x></r>"},
    {"no line break, behind a sibling on the same line", "<r><a/><b/></r>",
     MainOnFirstChild, AddN, true, "<r><a/>\r\n<n/><b/></r>"},
    // First children: one step deeper than the parent.
    {"into <x/> indented by a tab", "<r>\n\t<x/>\n</r>", MainOnX, AddChildC,
     true, "<r>\n\t<x>\n\t\t<c/>\n\t</x>\n</r>"},
    {"into <x/>: the step the parent adds to its parent",
     "<r>\n    <y>\n        <x/>\n    </y>\n</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextElement("y");
       d.Descend();
       d.NextElement("x");
     },
     AddChildC, true,
     "<r>\n    <y>\n        <x>\n            <c/>\n        </x>\n    "
     "</y>\n</r>"},
    {"into <x></x>", "<r>\n  <x></x>\n</r>", MainOnX, AddChildC, true,
     "<r>\n  <x>\n    <c/>\n  </x>\n</r>"},
    {"into an unended <x>", "<r>\n  <x>\n</r>", MainOnX, AddChildC, true,
     "<r>\n  <x>\n    <c/>\n  </x>\n</r>"},
    {"into text content", "<r>\n  <x>\n    t\n  </x>\n</r>", MainOnX, AddChildC,
     true, "<r>\n  <x>\n    t\n    <c/>\n  </x>\n</r>"},
    {"into the root <x/>", "<x/>", MainOnRoot, AddChildC, true,
     "<x>\r\n  <c/>\r\n</x>"},
    // Beside current nodes, and the other kinds of placement.
    {"behind a current comment", "<r>\n  <a/>\n  <!--c-->\n</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeComment);
     },
     AddN, true, "<r>\n  <a/>\n  <!--c-->\n  <n/>\n</r>"},
    {"behind current blanks: in front of the tag behind them",
     "<r>\n  <a/>\n</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeBlank);
     },
     AddN, true, "<r>\n  <n/>\n  <a/>\n</r>"},
    {"behind the blanks that end the content", "<r>\n  <a/>\n</r>",
     [](MarkupDocument& d) {
       InsideRoot(d);
       d.NextNode(NodeElement);
       d.NextNode(NodeBlank);
     },
     AddN, true, "<r>\n  <a/>\n  <n/>\n</r>"},
    {"a comment node", "<r>\n  <a/>\n</r>", MainOnFirstChild,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeComment, "c", 0);
     },
     true, "<r>\n  <a/>\n  <!--c-->\n</r>"},
    {"a sub-document", "<r>\n  <a/>\n</r>", MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("<s><t/></s>", AsChild);
     },
     true, "<r>\n  <a/>\n  <s><t/></s>\n</r>"},
    {"NoLineBreak still adds none", "<r>\n  <a/>\n</r>", MainOnFirstChild,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("n", nullptr, NoLineBreak);
     },
     true, "<r>\n  <a/><n/>\n</r>"},
    {"top level, behind the root and in front of the last line break", "<r/>\n",
     MainOnRoot, AddN, true, "<r/>\n<n/>\n"},
    {"not behind a comment the text leaves open", "<r/>\n<!--x  \n", nullptr,
     AddN, false, nullptr},
};

TEST(FitLineBreaks, PlacesAsTheDocumentIsLaidOut) {
  for (const EditCase& c : FittedCases) {
    MarkupDocument doc;
    doc.SetOptions(FitLineBreaks);
    RunEditCase(c, doc);
  }
}

// Without the option the same placements add CR LF with no indentation.
TEST(FitLineBreaks, OffAddsCrLfAsBefore) {
  const EditCase cases[] = {
      {"last child", Book, MainOnFirstChild, AddChildC, true,
       "<r>\n  <a>\n    <b/>\n  <c/>\r\n</a>\n</r>\n"},
      {"into <x/>", "<r>\n\t<x/>\n</r>", MainOnX, AddChildC, true,
       "<r>\n\t<x>\r\n<c/>\r\n</x>\n</r>"},
  };
  for (const EditCase& c : cases) {
    MarkupDocument doc;
    doc.SetOptions(IgnoreNameCase);
    RunEditCase(c, doc);
  }
}

// A run of placements keeps both the layout and an exact index: every
// element lands on its own line, indented as deep as it is nested.
TEST(FitLineBreaks, RunOfPlacementsKeepsTheLayout) {
  MarkupDocument doc;
  doc.SetOptions(FitLineBreaks);
  doc.SetDocumentText("<r>\n\t<a/>\n</r>\n");
  doc.NextElement("r");
  for (const char* name : {"b", "c"}) {
    ASSERT_TRUE(Insertion(doc).PlaceElement(name, nullptr, AsChild));
    ASSERT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
  }
  ASSERT_TRUE(Insertion(doc).PlaceElement("d", nullptr,
                                          AsChild | InsertBefore));  // before c
  doc.Descend();  // parent r, main d
  ASSERT_TRUE(Insertion(doc).PlaceElement("e", nullptr, AsChild));
  ASSERT_TRUE(Insertion(doc).PlaceElement("f", nullptr, AsChild));
  EXPECT_EQ(
      doc.GetDocumentText(),
      "<r>\n\t<a/>\n\t<b/>\n\t<d>\n\t\t<e/>\n\t\t<f/>\n\t</d>\n\t<c/>\n</r>\n");
  EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
}

// MARK: Removal

bool RemoveMain(MarkupDocument& d) {
  return Removal(d).RemoveElement(Target::Main);
}
bool RemoveChild(MarkupDocument& d) {
  return Removal(d).RemoveElement(Target::Child);
}
void ChildOnLast(MarkupDocument& d) {
  MainOnFirstChild(d);
  while (d.NextChildElement(nullptr)) {
  }
}
void MainOnDir(MarkupDocument& d) {
  InsideRoot(d);
  d.NextElement("dir");
}

// A record of a MIME database and a part of a font configuration, as they
// are laid out: a last child indented deeper than its parent's end tag, and
// a blank line and a comment behind an element.
const char* const MimeType =
    "<mime-info>\n  <mime-type type=\"application/pdf\">\n"
    "    <comment>PDF document</comment>\n"
    "    <alias type=\"application/x-pdf\"/>\n  </mime-type>\n</mime-info>\n";
const char* const FontsConf =
    "<fontconfig>\n\t<dir>/usr/share/fonts</dir>\n\n"
    "\t<!-- Accept deprecated 'mono' alias -->\n\t<match/>\n</fontconfig>\n";

const EditCase RemovalCases[] = {
    {"a last child: the parent's end tag keeps its indentation", MimeType,
     ChildOnLast, RemoveChild, true,
     "<mime-info>\n  <mime-type type=\"application/pdf\">\n"
     "    <comment>PDF document</comment>\n  </mime-type>\n</mime-info>\n"},
    {"the blank line and the comment behind stay as they were", FontsConf,
     MainOnDir, RemoveMain, true,
     "<fontconfig>\n\n\t<!-- Accept deprecated 'mono' alias -->\n\t<match/>\n"
     "</fontconfig>\n"},
    {"a middle child", "<r>\n  <a/>\n  <b/>\n  <c/>\n</r>", MainOnSecondChild,
     RemoveMain, true, "<r>\n  <a/>\n  <c/>\n</r>"},
    {"CR LF, tabs and blanks behind the element",
     "<r>\r\n\t<a/>\t \r\n\t<b/>\r\n</r>", MainOnFirstChild, RemoveMain, true,
     "<r>\r\n\t<b/>\r\n</r>"},
    {"CR alone", "<r>\r  <a/>\r  <b/>\r</r>", MainOnFirstChild, RemoveMain,
     true, "<r>\r  <b/>\r</r>"},
    {"an element with content over several lines",
     "<r>\n  <a>\n    <b/>\n  </a>\n  <c/>\n</r>", MainOnFirstChild, RemoveMain,
     true, "<r>\n  <c/>\n</r>"},
    {"the first line of the text", "<a/>\n<!--c-->\n", MainOnRoot, RemoveMain,
     true, "<!--c-->\n"},
    {"the last line without a line break: the one in front goes",
     "<!--c-->\n  <a/>  ", MainOnRoot, RemoveMain, true, "<!--c-->"},
    {"sharing its line with the element in front", "<r>\n  <a/><b/>\n</r>",
     MainOnSecondChild, RemoveMain, true, "<r>\n  <a/>\n</r>"},
    {"sharing its line with the element behind, which takes its place",
     "<r>\n  <a/> <b/>\n</r>", MainOnFirstChild, RemoveMain, true,
     "<r>\n  <b/>\n</r>"},
    {"text behind on its line stays, blanks and all", "<r>\n  <a/> t\n</r>",
     MainOnFirstChild, RemoveMain, true, "<r>\n   t\n</r>"},
    {"a one-line text: the element and the blanks up to the next tag",
     "<r><a/>  <b/></r>", MainOnFirstChild, RemoveMain, true, "<r><b/></r>"},
    {"the line break of the next line is not taken",
     "<r><x/><a/>\n\n  <b/></r>", MainOnSecondChild, RemoveMain, true,
     "<r><x/>\n\n  <b/></r>"},
    {"RemoveNode takes the element's markup alone", "<r>\n  <a/>\n  <b/>\n</r>",
     MainOnFirstChild,
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, true,
     "<r>\n  \n  <b/>\n</r>"},
};

TEST(FitLineBreaks, RemovalTakesTheElementsOwnLine) {
  for (const EditCase& c : RemovalCases) {
    MarkupDocument doc;
    doc.SetOptions(FitLineBreaks);
    RunEditCase(c, doc, zarvo_test::CompareAlways);
  }
}

// Without the option a removal takes the element and every blank behind it
// up to the next tag, as before.
TEST(FitLineBreaks, OffRemovalTakesTheBlanksBehind) {
  const EditCase cases[] = {
      {"a last child", MimeType, ChildOnLast, RemoveChild, true,
       "<mime-info>\n  <mime-type type=\"application/pdf\">\n"
       "    <comment>PDF document</comment>\n    </mime-type>\n</mime-info>\n"},
      {"the blank line behind", FontsConf, MainOnDir, RemoveMain, true,
       "<fontconfig>\n\t<!-- Accept deprecated 'mono' alias -->\n\t<match/>\n"
       "</fontconfig>\n"},
  };
  for (const EditCase& c : cases) {
    MarkupDocument doc;
    RunEditCase(c, doc, zarvo_test::CompareAlways);
  }
}

// Removal undoes a placement behind an element under the option: adding an
// element behind each element of the first two levels and removing it
// again gives back the text.
TEST(FitLineBreaks, RemovalUndoesPlacement) {
  const char* const texts[] = {Book, MimeType, FontsConf,
                               "<r>\r\n\t<a/>\r\n\t<b/>\r\n</r>\r\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    MarkupDocument doc;
    doc.SetOptions(FitLineBreaks);
    doc.SetDocumentText(text);
    for (int level = 0; level < 2; ++level) {
      doc.RewindAll();
      if (level == 1) {
        doc.NextElement(nullptr);
        doc.Descend();
      }
      for (int index = 0;; ++index) {
        doc.RewindMain();
        bool have = true;
        for (int i = 0; i <= index && have; ++i)
          have = doc.NextElement(nullptr);
        if (!have) break;
        ASSERT_TRUE(Insertion(doc).PlaceElement("n", nullptr, 0));
        ASSERT_TRUE(Removal(doc).RemoveElement(Target::Main));
        EXPECT_EQ(doc.GetDocumentText(), text) << "behind element " << index;
        ASSERT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
      }
    }
  }
}

}  // namespace
}  // namespace zarvo
