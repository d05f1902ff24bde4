// tests/unit/edit/NulText_test.cpp
// A text loaded from a file may hold a NUL. The markup ends there: every
// edit acts as it acts on the text cut at the NUL (same answer, same
// markup, same index), and the NUL and everything behind it stay behind
// the edit, to be saved again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/IndexOracle.h"
#include "tests/unit/edit/EditCase.h"

namespace zarvo {
namespace {

struct NulCase {
  const char* label;
  const char* markup;  // in front of the NUL
  const char* tail;    // behind it
  int32_t options;
  void (*position)(MarkupDocument&);
  bool (*edit)(MarkupDocument&);
  bool answer;
  const char* result;  // the markup afterwards; nullptr: unchanged
};

void NextNodeOnce(MarkupDocument& d) {
  d.NextNode(0);
}
void OnSecondNode(MarkupDocument& d) {
  d.NextNode(0);
  d.NextNode(0);
}
void MainOnSecondElement(MarkupDocument& d) {
  d.NextElement(nullptr);
  d.NextElement(nullptr);
}
void ChildOfRoot(MarkupDocument& d) {
  d.NextChildElement(nullptr);
}

const NulCase Cases[] = {
    // Placements that the end of the text would take land in front of the
    // NUL, where the markup ends.
    {"an element appended at the document level", "<r/>", "", 0, nullptr,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("e", "", NoLineBreak);
     },
     true, "<r/><e/>"},
    {"an element with a line break, text behind the NUL", "<r/>", "<x/>\r\n", 0,
     nullptr,
     [](MarkupDocument& d) { return Insertion(d).PlaceElement("e", "v", 0); },
     true, "<r/><e>v</e>\r\n"},
    {"into markup that is empty in front of the NUL", "", "<r/>", 0, nullptr,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("e", nullptr, 0);
     },
     true, "<e/>\r\n"},
    {"an element node behind the last element", "<r/>  ", "tail", 0, MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeElement, "e", 0);
     },
     true, "<r/><e/>  "},
    {"a comment at the document level", "<r/>", "", 0, nullptr,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeComment, "c", 0);
     },
     true, "<r/><!--c-->\r\n"},
    // Markup the NUL cut off swallows what would be placed behind it: the
    // placement is refused, as at the end of a text.
    {"behind a start tag the NUL cut off", "<A", "", 0, NextNodeOnce,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeElement, "p", 0);
     },
     false, nullptr},
    {"behind an attribute the NUL cut off", "<o x='1'", ">", 0, NextNodeOnce,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeElement, "p", 0);
     },
     false, nullptr},
    {"behind a comment the NUL cut off", "<!--", "-->", 0, NextNodeOnce,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeElement, "p", 0);
     },
     false, nullptr},
    {"an element behind a cut-off comment", "<r/><!--", "-->", 0, nullptr,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("e", nullptr, 0);
     },
     false, nullptr},
    {"a fragment behind a cut-off tag", "<r/><a", "/>", 0, nullptr,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("<s/>", 0);
     },
     false, nullptr},
    // Sub-documents and content.
    {"a fragment at the document level", "<r/>", "<x/>", 0, nullptr,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("<s><t/></s>", 0);
     },
     true, "<r/><s><t/></s>\r\n"},
    {"a fragment as the first child", "<r></r>", "", 0, MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument("<s/>",
                                                  AsChild | InsertBefore);
     },
     true, "<r>\r\n<s/>\r\n</r>"},
    {"content replaced next to the NUL", "<r>x</r>", "y", 0, MainOnRoot,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent("<a/>b");
     },
     true, "<r><a/>b</r>"},
    // Data and attributes of markup next to the NUL.
    {"data of an element left open by the NUL", "<r>", "</r>", 0, MainOnRoot,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "v", 0);
     },
     true, "<r>v</r>"},
    {"text of the node the NUL ends", "<r/>abc", "def", 0, OnSecondNode,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main, "x&y", 0);
     },
     true, "<r/>x&amp;y"},
    {"an attribute of the last element", "<r a=\"1\"/>", "<x/>", 0, MainOnRoot,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "b", "2");
     },
     true, "<r a=\"1\" b=\"2\"/>"},
    {"an attribute of an instruction the NUL cut off", "<r/><?pi a=1", "?>", 0,
     OnSecondNode,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "a", "2");
     },
     false, nullptr},
    // Removal of what stands in front of the NUL.
    {"the last element and the blanks behind it", "<r/><a/>  ", "x", 0,
     MainOnSecondElement,
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Main); },
     true, "<r/>"},
    {"a child element", "<r><a/></r>", "", 0, ChildOfRoot,
     [](MarkupDocument& d) { return Removal(d).RemoveElement(Target::Child); },
     true, "<r></r>"},
    {"the node the NUL ends", "<r/>abc", "<x/>", 0, OnSecondNode,
     [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }, true,
     "<r/>"},
    // The layout of new markup follows the markup alone.
    {"line breaks and indentation of the markup, not of the tail",
     "<r>\n  <a/>\n</r>", "\r\n\t<z/>", FitLineBreaks, MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("b", nullptr, AsChild);
     },
     true, "<r>\n  <a/>\n  <b/>\n</r>"},
    {"no line break in the markup: CR LF", "<r><a/></r>", "\n", FitLineBreaks,
     MainOnRoot,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("b", nullptr, AsChild);
     },
     true, "<r><a/>\r\n<b/></r>"},
};

TEST(NulText, EditsActAsOnTheMarkupInFrontOfTheNul) {
  for (const NulCase& c : Cases) {
    SCOPED_TRACE(c.label);
    const std::string tail = std::string(1, '\0') + c.tail;
    // The document a loaded file gives, and its twin without the NUL.
    MarkupDocument loaded, cut;
    loaded.SetOptions(c.options);
    cut.SetOptions(c.options);
    loaded.TextForTest().Assign(c.markup + tail);
    loaded.ParseDocument();
    cut.SetDocumentText(c.markup);
    ASSERT_EQ(DocumentView(loaded).Text().MarkupEnd(),
              static_cast<int32_t>(strlen(c.markup)));
    if (c.position != nullptr) {
      c.position(loaded);
      c.position(cut);
    }
    const Cursor before = Cursor::Of(loaded);

    EXPECT_EQ(c.edit(loaded), c.answer);
    EXPECT_EQ(c.edit(cut), c.answer);
    const std::string result = c.result != nullptr ? c.result : c.markup;
    EXPECT_EQ(loaded.GetDocumentText(), result + tail);
    EXPECT_EQ(cut.GetDocumentText(), result);
    EXPECT_EQ(DocumentView(loaded).Text().MarkupEnd(),
              static_cast<int32_t>(result.size()));
    EXPECT_TRUE(Cursor::Of(loaded) == Cursor::Of(cut));
    if (!c.answer) EXPECT_TRUE(Cursor::Of(loaded) == before);
    EXPECT_EQ(zarvo_test::CheckIndex(loaded, zarvo_test::CompareAlways), "");
    EXPECT_EQ(DocumentView(loaded).Elements().RecordsUsed(),
              DocumentView(cut).Elements().RecordsUsed());
    for (ElementIndex e = 1; e < DocumentView(loaded).Elements().RecordsUsed();
         ++e) {
      EXPECT_EQ(DocumentView(loaded).Elements().StartOf(e),
                DocumentView(cut).Elements().StartOf(e));
      EXPECT_EQ(DocumentView(loaded).Elements().Record(e).Length,
                DocumentView(cut).Elements().Record(e).Length);
    }
  }
}

// The place of the first NUL, kept with the text through every change: a
// change in front moves it, one behind it leaves it, a removal of it finds
// the next one, and new characters holding a NUL bring it forward.
TEST(NulText, TheFirstNulIsKeptThroughEveryChange) {
  struct Change {
    const char* label;
    int32_t offset, removed;
    std::string text;
    int32_t markupEnd;
  };
  const std::string start("ab\0cd\0ef", 8);
  const Change changes[] = {
      {"insert in front", 1, 0, "xyz", 5},
      {"remove in front", 0, 2, "", 0},
      {"change behind", 4, 2, "QQQ", 2},
      {"insert right at it", 2, 0, "x", 3},
      {"remove it", 2, 1, "", 4},
      {"remove both", 1, 5, "", 3},
      {"replace it by a NUL further on", 2, 2, std::string("xy\0", 3), 4},
      {"new characters with a NUL in front", 0, 0, std::string("\0", 1), 0},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.label);
    DocumentText text;
    text.Assign(start);
    EXPECT_EQ(text.MarkupEnd(), 2);
    // The gap elsewhere first, so that the change moves it.
    text.Replace(7, 0, "");
    text.Replace(c.offset, c.removed, c.text);
    std::string expected = start;
    expected.replace(static_cast<size_t>(c.offset),
                     static_cast<size_t>(c.removed), c.text);
    ASSERT_EQ(text.Whole(), expected);
    EXPECT_EQ(text.MarkupEnd(), c.markupEnd);
    EXPECT_EQ(static_cast<size_t>(text.MarkupEnd()),
              std::min(expected.find('\0'), expected.size()));
  }
  DocumentText none;
  none.Assign("<r/>");
  EXPECT_EQ(none.MarkupEnd(), 4);
  none.Replace(4, 0, "<s/>");
  EXPECT_EQ(none.MarkupEnd(), 8);
}

}  // namespace
}  // namespace zarvo
