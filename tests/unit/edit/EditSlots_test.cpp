// tests/unit/edit/EditSlots_test.cpp
// The editing slots of a component as a host calls them: which variant
// each slot selects, the Int forms, caller flags (ReplaceAllContent never
// reaches the engine), and absent arguments answered 0.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ComponentTestSupport.h"
#include "zarvo/zarvo_xml.h"

namespace zarvo {
namespace {

class EditSlots : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Doc); }
  std::string Text() { return Doc.Text(); }
  void Load(const char* text) {
    Doc->SetDocumentText(text);
    Doc->NextElement(nullptr);  // main position on the root element
  }
  zarvo_test::XmlComponent Doc;
};

TEST_F(EditSlots, ElementSlotsSelectTheirVariant) {
  const uint32_t nl = NoLineBreak;
  Load("<r><m/></r>");
  ASSERT_EQ(Doc->NextChildElement("m"), 1);
  EXPECT_EQ(Doc->AddChildElement("c", "1", nl), 1);      // 34: after m
  EXPECT_EQ(Doc->InsertChildElement("b", "2", nl), 1);   // 36: before c
  EXPECT_EQ(Doc->AddChildElementInt("d", -3, nl), 1);    // 33: after b
  EXPECT_EQ(Doc->InsertChildElementInt("a", 4, nl), 1);  // 35: before d
  EXPECT_EQ(Text(), "<r><m/><b>2</b><a>4</a><d>-3</d><c>1</c></r>");
  ASSERT_EQ(Doc->Descend(), 1);  // r is the parent, main on a
  EXPECT_EQ(Doc->AddElement("e", nullptr, nl), 1);  // 30: after a
  EXPECT_EQ(Doc->InsertElement("f", "", nl), 1);    // 32: before e
  EXPECT_EQ(Doc->AddElementInt("g", 0, nl), 1);     // 29: after f
  EXPECT_EQ(Doc->InsertElementInt("h", 5, nl), 1);  // 31: before g
  EXPECT_EQ(
      Text(),
      "<r><m/><b>2</b><a>4</a><f/><h>5</h><g>0</g><e/><d>-3</d><c>1</c></r>");
  // Mode bits in caller flags select a variant on any slot: before h.
  EXPECT_EQ(Doc->AddElement("i", nullptr, nl | InsertBefore), 1);
  EXPECT_EQ(Text(),
            "<r><m/><b>2</b><a>4</a><f/><i/><h>5</h><g>0</g><e/><d>-3</d>"
            "<c>1</c></r>");
}

TEST_F(EditSlots, CallerFlagsNeverReplaceContent) {
  Load("<x><a/>t</x>");
  EXPECT_EQ(Doc->AddChildElement("c", "v", ReplaceAllContent | NoLineBreak), 1);
  EXPECT_EQ(Text(), "<x><a/>t<c>v</c></x>");
  EXPECT_EQ(Doc->SetChildText("w", ReplaceAllContent), 1);
  EXPECT_EQ(Text(), "<x><a/>t<c>w</c></x>");
  // The released-records fault would leave a findable a behind.
  EXPECT_EQ(Doc->NextChildElement("a"), 0);
}

TEST_F(EditSlots, AttributeAndTextSlots) {
  Load("<r><c/></r>");
  ASSERT_EQ(Doc->NextChildElement("c"), 1);
  EXPECT_EQ(Doc->SetAttribute("a", "1"), 1);        // 38
  EXPECT_EQ(Doc->SetAttributeInt("b", -2), 1);      // 37
  EXPECT_EQ(Doc->PutAttribute("a", "x"), 1);        // 53
  EXPECT_EQ(Doc->PutAttributeInt("d", 3), 1);       // 52
  EXPECT_EQ(Doc->SetChildAttribute("k", "v"), 1);   // 40
  EXPECT_EQ(Doc->SetChildAttributeInt("n", 7), 1);  // 39
  EXPECT_EQ(Doc->PutChildAttribute("k", "w"), 1);   // 55
  EXPECT_EQ(Doc->PutChildAttributeInt("m", 8), 1);  // 54
  EXPECT_EQ(Text(),
            "<r a=\"x\" b=\"-2\" d=\"3\"><c k=\"w\" n=\"7\" m=\"8\"/></r>");
  EXPECT_EQ(Doc->SetChildTextInt(9), 1);      // 58
  EXPECT_EQ(Doc->SetElementTextInt(1), 0);    // 56: r has children
  EXPECT_EQ(Doc->SetChildText("a<b", 0), 1);  // 59
  EXPECT_EQ(
      Text(),
      "<r a=\"x\" b=\"-2\" d=\"3\"><c k=\"w\" n=\"7\" m=\"8\">a&lt;b</c></r>");
}

TEST_F(EditSlots, AbsentArgumentsAnswerZeroAndChangeNothing) {
  Load("<r><c>t</c></r>");
  ASSERT_EQ(Doc->NextChildElement("c"), 1);
  const std::string before = Text();
  EXPECT_EQ(Doc->AddElement(nullptr, "v", 0), 0);
  EXPECT_EQ(Doc->AddChildElement(nullptr, nullptr, 0), 0);
  EXPECT_EQ(Doc->SetAttribute(nullptr, "v"), 0);
  EXPECT_EQ(Doc->SetAttribute("a", nullptr), 0);
  EXPECT_EQ(Doc->SetChildAttribute(nullptr, "v"), 0);
  EXPECT_EQ(Doc->SetElementText(nullptr, 0), 0);
  EXPECT_EQ(Doc->SetChildText(nullptr, 0), 0);
  EXPECT_EQ(Doc->AddSubDocument(nullptr), 0);
  EXPECT_EQ(Doc->AddChildSubDocument(nullptr), 0);
  EXPECT_EQ(Doc->ReplaceElementContent(nullptr), 0);
  EXPECT_EQ(Doc->AddNode(NodeComment, nullptr), 0);
  EXPECT_EQ(Doc->InsertNode(NodeText, nullptr), 0);
  EXPECT_EQ(Text(), before);
}

TEST_F(EditSlots, SubDocumentNodeAndRemovalSlots) {
  Load("<r><b/></r>");
  ASSERT_EQ(Doc->NextChildElement("b"), 1);
  EXPECT_EQ(Doc->InsertChildSubDocument("<a/>"), 1);  // 45: before b
  EXPECT_EQ(Doc->AddChildSubDocument("<c/>"), 1);     // 44: after a
  EXPECT_EQ(Text(), "<r><a/>\r\n<c/>\r\n<b/></r>");
  ASSERT_EQ(Doc->Descend(), 1);                  // main on c
  EXPECT_EQ(Doc->AddSubDocument("<d/>"), 1);     // 41: after c
  EXPECT_EQ(Doc->InsertSubDocument("<e/>"), 1);  // 42: before d
  EXPECT_EQ(Text(), "<r><a/>\r\n<c/>\r\n<e/>\r\n<d/>\r\n<b/></r>");
  EXPECT_EQ(Doc->RemoveElement(), 1);               // 49: e; main c
  EXPECT_EQ(Doc->InsertNode(NodeComment, "k"), 1);  // 48: before c
  EXPECT_EQ(Doc->RemoveNode(), 1);                  // 51: the comment
  EXPECT_EQ(Doc->GetNodeType(), NodeBlank);         // the line break
  EXPECT_EQ(Doc->AddNode(NodeText, "t"), 1);        // 47: after it
  EXPECT_EQ(Doc->SetElementText("u", 0), 1);        // 57: the new node
  EXPECT_EQ(Text(), "<r><a/>\r\nu\r\n<c/>\r\n<d/>\r\n<b/></r>");
  ASSERT_EQ(Doc->Ascend(), 1);  // main r
  ASSERT_EQ(Doc->NextChildElement("d"), 1);
  EXPECT_EQ(Doc->RemoveChildElement(), 1);           // 50: d
  EXPECT_EQ(Doc->ReplaceElementContent("<z/>"), 1);  // 60
  EXPECT_EQ(Text(), "<r><z/></r>");
}

// With main and child both none and a node current, the child editors
// rewrite that node as the main ones do; behind an element they refuse.
TEST_F(EditSlots, ChildEditorsActOnTheNodeOnlyWithMainNone) {
  Doc->SetDocumentText("<?p a='1'?><r/>");
  ASSERT_EQ(Doc->NextNode(NodeProcessingInstruction),
            NodeProcessingInstruction);
  EXPECT_EQ(Doc->SetChildAttribute("a", "2"), 1);
  EXPECT_EQ(Text(), "<?p a=\"2\"?><r/>");
  EXPECT_EQ(Doc->SetChildText("q", 0), 1);
  EXPECT_EQ(Text(), "<?q?><r/>");

  Doc->SetDocumentText("<r/><?p a='1'?>");
  ASSERT_EQ(Doc->NextNode(NodeProcessingInstruction),
            NodeProcessingInstruction);
  EXPECT_EQ(Doc->SetChildAttribute("a", "2"), 0);
  EXPECT_EQ(Doc->SetChildText("q", 0), 0);
  EXPECT_EQ(Text(), "<r/><?p a='1'?>");
  EXPECT_EQ(Doc->SetAttribute("a", "2"), 1);  // the main editor does
  EXPECT_EQ(Text(), "<r/><?p a=\"2\"?>");
}

}  // namespace
}  // namespace zarvo
