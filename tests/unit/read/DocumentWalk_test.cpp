// tests/unit/read/DocumentWalk_test.cpp
// A host's walk of a whole document through the interface: every node in
// order, every element's name, attributes and data, and back up again.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ComponentTestSupport.h"

namespace zarvo {
namespace {

using zarvo_test::XmlComponent;

// One line per node, indented by depth: elements as name, attributes and
// data; other nodes as kind, name and content.
void WalkLevel(XmlComponent& doc, int depth, std::string& out) {
  for (int32_t kind = doc->NextNode(0); kind != 0; kind = doc->NextNode(0)) {
    EXPECT_EQ(doc->GetNodeType(), kind);
    out += std::string(2 * depth, ' ');
    if (kind != NodeElement) {
      out += std::to_string(kind) + " " +
             doc.Read(&IXmlDocument::GetElementName) + " [" +
             doc.Read(&IXmlDocument::GetElementText) + "]\n";
      continue;
    }
    out += doc.Read(&IXmlDocument::GetElementName);
    for (int32_t i = 0;; ++i) {
      std::string name = doc.Read(&IXmlDocument::GetAttributeNameAt, i);
      if (name.empty()) break;
      out += " " + name + "=" +
             doc.Read(&IXmlDocument::GetElementAttribute, name.c_str());
    }
    out += " [" + doc.Read(&IXmlDocument::GetElementText) + "]\n";
    ASSERT_TRUE(doc->Descend());
    WalkLevel(doc, depth + 1, out);
    ASSERT_TRUE(doc->Ascend());
    EXPECT_EQ(doc->GetNodeType(), NodeElement);
  }
}

TEST(DocumentWalk, ReadsEveryNodeInOrder) {
  XmlComponent doc(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE list>\n"
      "<list kind=\"a &amp; b\">\n"
      "  <item id='1' done>Milk &lt;2l&gt;</item>\n"
      "  <!-- later -->\n"
      "  <item id=2><![CDATA[<eggs>]]></item>\n"
      "  <group><item/>tail</group>\n"
      "</list>\n");
  ASSERT_TRUE(doc->IsDocumentWellFormed());
  std::string out;
  WalkLevel(doc, 0, out);
  EXPECT_EQ(out,
            "16 xml [xml version=\"1.0\"]\n"
            "4 #text [\n]\n"
            "64 list [<!DOCTYPE list>]\n"
            "4 #text [\n]\n"
            "list kind=a & b []\n"
            "  4 #text [\n  ]\n"
            "  item id=1 done=done [Milk <2l>]\n"
            "    2 #text [Milk <2l>]\n"
            "  4 #text [\n  ]\n"
            "  32 #comment [ later ]\n"
            "  4 #text [\n  ]\n"
            "  item id=2 [<eggs>]\n"
            "    8 #cdata-section [<eggs>]\n"
            "  4 #text [\n  ]\n"
            "  group []\n"
            "    item []\n"
            "    2 #text [tail]\n"
            "  4 #text [\n]\n"
            "4 #text [\n]\n");
}

TEST(DocumentWalk, RepairedMarkupIsWalkedAsIndexed) {
  // b is never ended: it covers its start tag alone and c follows it.
  XmlComponent doc("<a><b><c/></x></a>");
  EXPECT_FALSE(doc->IsDocumentWellFormed());
  std::string out;
  WalkLevel(doc, 0, out);
  EXPECT_EQ(out,
            "a []\n"
            "  b []\n"
            "  c []\n"
            "  128 x [x]\n");
}

}  // namespace
}  // namespace zarvo
