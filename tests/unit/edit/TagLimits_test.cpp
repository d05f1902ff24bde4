// tests/unit/edit/TagLimits_test.cpp
// One limit of tag lengths for the parser and every edit that writes a tag:
// a start tag of ElementRecord::MaxStartTagLength characters and an end
// tag of MaxEndTagLength are indexed, one character more is not. An edit
// that would write a longer tag is refused with nothing changed; content
// replaced by markup holding one is parsed as the parser reads it:
// malformed, not indexed (a fragment that adds elements with such a tag is
// refused).
#include <gtest/gtest.h>

#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/IndexOracle.h"
#include "tests/support/ReadAsText.h"

namespace zarvo {
namespace {

const int64_t StartLimit = ElementRecord::MaxStartTagLength;
const int64_t EndLimit = ElementRecord::MaxEndTagLength;

std::string Repeat(char c, int64_t n) {
  return std::string(static_cast<size_t>(n), c);
}

struct LimitCase {
  const char* label;
  // The document and the edit for a tag `excess` characters longer than
  // the limit (0 or 1).
  std::string (*document)(int64_t excess);
  bool (*edit)(MarkupDocument&, int64_t excess);
  bool endTag;  // the end tag's limit, else the start tag's
  // Past the limit the markup is placed all the same, the long tag as the
  // parser reads it: malformed, not indexed. Else the edit is refused.
  bool placed;
};

void OnRoot(MarkupDocument& d) {
  d.NextElement(nullptr);
}

const LimitCase Cases[] = {
    {"AddChildElement <n/>", [](int64_t) { return std::string("<r></r>"); },
     [](MarkupDocument& d, int64_t x) {
       OnRoot(d);
       return Insertion(d).PlaceElement(Repeat('n', StartLimit - 3 + x).c_str(),
                                        nullptr, AsChild | NoLineBreak);
     },
     false, false},
    {"AddChildElement <n />", [](int64_t) { return std::string("<r></r>"); },
     [](MarkupDocument& d, int64_t x) {
       OnRoot(d);
       return Insertion(d).PlaceElement(Repeat('n', StartLimit - 4 + x).c_str(),
                                        "", AsChild | SpacedEmptyTag);
     },
     false, false},
    {"AddChildElement <n> without end tag",
     [](int64_t) { return std::string("<r></r>"); },
     [](MarkupDocument& d, int64_t x) {
       OnRoot(d);
       return Insertion(d).PlaceElement(Repeat('n', StartLimit - 2 + x).c_str(),
                                        nullptr, AsChild | NoEndTag);
     },
     false, false},
    {"AddChildElement with data: </n>",
     [](int64_t) { return std::string("<r></r>"); },
     [](MarkupDocument& d, int64_t x) {
       OnRoot(d);
       return Insertion(d).PlaceElement(Repeat('n', EndLimit - 3 + x).c_str(),
                                        "v", AsChild);
     },
     true, false},
    {"AddNode of an element", [](int64_t) { return std::string("<r></r>"); },
     [](MarkupDocument& d, int64_t x) {
       OnRoot(d);
       d.Descend();
       // "<" + "e" and blanks + "/>"
       return Insertion(d).PlaceNode(
           NodeElement, ("e" + Repeat(' ', StartLimit - 4 + x)).c_str(), 0);
     },
     false, false},
    {"SetChildAttribute", [](int64_t) { return std::string("<r><e/></r>"); },
     [](MarkupDocument& d, int64_t x) {
       d.NextChildElement(nullptr);
       // <e a="value"/>: 9 characters and the value
       return AttributeDataEdit(d).SetAttributeValue(
           Target::Child, "a", Repeat('v', StartLimit - 9 + x).c_str());
     },
     false, false},
    {"an empty parent opened by AddChildElement",
     [](int64_t x) { return "<" + Repeat('p', EndLimit - 3 + x) + "/>"; },
     [](MarkupDocument& d, int64_t) {
       OnRoot(d);
       return Insertion(d).PlaceElement("c", nullptr, AsChild);
     },
     true, false},
    {"an empty element opened by SetElementText",
     [](int64_t x) { return "<" + Repeat('p', EndLimit - 3 + x) + "/>"; },
     [](MarkupDocument& d, int64_t) {
       OnRoot(d);
       return AttributeDataEdit(d).SetElementData(Target::Main, "v", 0);
     },
     true, false},
    {"AddChildSubDocument", [](int64_t) { return std::string("<r></r>"); },
     [](MarkupDocument& d, int64_t x) {
       OnRoot(d);
       return SubDocumentEdit(d).PlaceSubDocument(
           ("<e" + Repeat(' ', StartLimit - 4 + x) + "/>").c_str(),
           AsChild | NoLineBreak);
     },
     false, false},
    {"ReplaceElementContent", [](int64_t) { return std::string("<r>x</r>"); },
     [](MarkupDocument& d, int64_t x) {
       OnRoot(d);
       return SubDocumentEdit(d).ReplaceElementContent(
           ("<e></e" + Repeat(' ', EndLimit - 4 + x) + ">").c_str());
     },
     true, true},
};

TEST(TagLimits, EveryEditThatWritesATagAgreesWithTheParser) {
  for (const LimitCase& c : Cases) {
    for (int64_t excess : {0, 1}) {
      SCOPED_TRACE(std::string(c.label) +
                   (excess == 0 ? ", at the limit" : ", one past it"));
      MarkupDocument doc;
      const std::string text = c.document(excess);
      doc.SetDocumentText(text.c_str());
      const bool done = c.edit(doc, excess);
      EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
      // The longest tag the index holds afterwards.
      uint32_t longest = 0;
      for (ElementIndex e = 1; e < DocumentView(doc).Elements().RecordsUsed();
           ++e) {
        const ElementRecord& r = DocumentView(doc).Elements().Record(e);
        if (r.IsReleased()) continue;
        longest =
            std::max(longest, c.endTag ? r.EndTagLength() : r.StartTagLength());
      }
      if (excess == 0) {
        EXPECT_TRUE(done);
        EXPECT_EQ(longest, c.endTag ? EndLimit : StartLimit);
      } else {
        EXPECT_FALSE(done);
        EXPECT_LT(longest, c.endTag ? EndLimit : StartLimit);
        if (c.placed) {
          EXPECT_GT(DocumentView(doc).Text().Size(),
                    static_cast<int32_t>(text.size()));
        } else {
          EXPECT_EQ(doc.GetDocumentText(), text);
        }
      }
    }
  }
}

// NextNode reports a start tag too long for its record as malformed markup,
// as the parser reads it, and walks on behind it.
TEST(TagLimits, NextNodeReportsATagPastTheLimitAsMalformed) {
  for (int64_t excess : {0, 1}) {
    SCOPED_TRACE(excess);
    const std::string tag = "<e" + Repeat(' ', StartLimit - 4 + excess) + "/>";
    MarkupDocument doc;
    doc.SetDocumentText(("<r>" + tag + "t<b/></r>").c_str());
    doc.NextElement(nullptr);
    doc.Descend();
    const int32_t first = doc.NextNode(0);
    EXPECT_EQ(first, excess == 0 ? NodeElement : NodeMalformed);
    if (excess != 0) {
      EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), 3);
      EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(),
                static_cast<int32_t>(tag.size()));
    }
    EXPECT_EQ(doc.NextNode(0), NodeText);
    EXPECT_EQ(doc.NextNode(0), NodeElement);
    EXPECT_EQ(zarvo_test::NodeName(doc), "b");
    EXPECT_EQ(doc.NextNode(0), 0);
    // Under a mask the malformed tag is passed over, not taken for b.
    doc.RewindMain();
    EXPECT_EQ(doc.NextNode(NodeMalformed | NodeText),
              excess == 0 ? NodeText : NodeMalformed);
    // Removing the text behind it leaves it current, as the scanner reads it.
    doc.RewindMain();
    doc.NextNode(NodeText);
    EXPECT_TRUE(Removal(doc).RemoveCurrentNode());
    EXPECT_EQ(doc.GetNodeType(), excess == 0 ? NodeElement : NodeError);
    EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
  }
}

}  // namespace
}  // namespace zarvo
