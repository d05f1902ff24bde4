// tests/unit/read/ValueReading_test.cpp
// Readers per node kind through the interface slots, and the exact token
// results of the attribute finder that attribute editing builds on.
#include <gtest/gtest.h>

#include <string>

#include "markup/core/MarkupDocument.h"
#include "tests/support/ComponentTestSupport.h"

namespace zarvo {
namespace {

using zarvo_test::XmlComponent;

// The first element of the main level under the root.
void ToFirstChild(XmlComponent& doc) {
  ASSERT_TRUE(doc->NextElement(nullptr));
  ASSERT_TRUE(doc->Descend());
  ASSERT_TRUE(doc->NextElement(nullptr));
}

TEST(ElementData, JoinsTextAndCDataOnly) {
  struct Case {
    const char* text;
    const char* data;
    const char* inner;
  };
  const Case cases[] = {
      {"<a>x &amp; y</a>", "x & y", "x &amp; y"},
      {"<a>x<![CDATA[<y>&amp;]]>z</a>", "x<y>&amp;z", "x<![CDATA[<y>&amp;]]>z"},
      {"<a>x<!--c-->y</a>", "xy", "x<!--c-->y"},
      {"<a> <![CDATA[v]]> </a>", "v", " <![CDATA[v]]> "},
      {"<a>  </a>", "  ", "  "},
      {"<a>&#x41;<?p q?>&lt;</x>b</a>", "A<b", "&#x41;<?p q?>&lt;</x>b"},
      {"<a>t<![C]]>u</a>", "tu",
       "t<![C]]>u"},  // a section too short for its delimiters
      {"<a><b/>t</a>", "", "<b/>t"},
      {"<a/>", "", ""},
      {"<a></a>", "", ""},
      {"<a>", "", ""},
      {"<a>x<b>", "", ""},  // a and b never ended: start tags alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    XmlComponent doc(c.text);
    ASSERT_TRUE(doc->NextElement(nullptr));
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementText), c.data);
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementInnerMarkup), c.inner);
  }
}

TEST(ElementData, ChildReadersReadTheChildPosition) {
  XmlComponent doc("<r><a k='v'>1 &lt; 2</a><b>x<c/>y</b></r>");
  ASSERT_TRUE(doc->NextChildElement("a"));
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildName), "a");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildText), "1 < 2");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildAttribute, "k"), "v");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildSubDocument),
            "<a k='v'>1 &lt; 2</a>");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementName), "r");
  ASSERT_TRUE(doc->NextChildElement("b"));
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildText), "");  // has a child element

  doc->RewindChildren();
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildName), "");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildText), "");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildAttribute, "k"), "");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildSubDocument), "");
}

TEST(ElementData, NothingCurrentReadsEmpty) {
  const char* texts[] = {"<r>x</r>", "only &amp; text", ""};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    XmlComponent doc(text);
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementName), "");
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementText), "");
    EXPECT_EQ(doc.Read(&IXmlDocument::GetChildText), "");
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementInnerMarkup), "");
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "a"), "");
    EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 0), "");
    EXPECT_EQ(doc.Read(&IXmlDocument::GetSubDocument), "");
    EXPECT_EQ(doc.Text(), text);
  }
}

TEST(Attributes, ValuesAndNames) {
  XmlComponent doc("<e b=\"1 &lt; 2\" c='x' d=3 f>t</e>");
  ASSERT_TRUE(doc->NextElement(nullptr));
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"b", "1 < 2"}, {"c", "x"},    {"d", "3"},
      {"f", "f"},     {"g", ""},     {"e", ""},  // the tag name is no attribute
      {"B", ""},      {"c[1]", "x"}, {nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name == nullptr ? "(null)" : c.name);
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, c.name), c.value);
  }
  const char* names[] = {"b", "c", "d", "f", "", ""};
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, i), names[i]) << i;
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, -1), "");

  doc->SetDocumentOptions(IgnoreNameCase);
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "B"), "1 < 2");
}

// Tags with more attributes than are looked up one by one: the first of
// repeated names wins, names match up to " =/[]", letter case only under
// IgnoreNameCase, and what was read of a tag is forgotten when it changes.
TEST(Attributes, ManyAttributesOfOneTag) {
  std::string tag = "<e";
  for (int i = 0; i < 40; ++i)
    tag += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
  tag += " n7='again' N8='upper' m[1='bracket' v>";
  XmlComponent doc(("<r>" + tag + "<f n1='other'/></e></r>").c_str());
  ToFirstChild(doc);
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"n7", "7"}, {"n39", "39"},  {"n8", "8"},   {"N8", "upper"},
      {"n40", ""}, {"n1[2]", "1"}, {"n1=x", "1"}, {"m[1]", "bracket"},
      {"m", ""},   {"v", "v"},     {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, c.name), c.value);
  }
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 41), "N8");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 3), "n3");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 44), "");
  doc->SetDocumentOptions(IgnoreNameCase);
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "N7"), "7");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "n8"), "8");
  doc->SetDocumentOptions(0);
  // Another tag read between, then an edit of this one.
  ASSERT_TRUE(doc->NextChildElement(nullptr));
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildAttribute, "n1"), "other");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "n1"), "1");
  ASSERT_TRUE(doc->SetAttribute("n2", "changed & longer"));
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "n2"),
            "changed & longer");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "n3"), "3");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 39), "n39");
  ASSERT_TRUE(doc->SetDocumentText("<e k='new'/>"));
  ASSERT_TRUE(doc->NextElement(nullptr));
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 0), "k");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "n1"), "");
}

TEST(Attributes, ValueForms) {
  struct Case {
    const char* text;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"<e a = \"1\">", "a", "1"},
      {"<e a=1/>", "a", "1/"},
      {"<e\ta\r\n=\n'1'\t/>", "a", "1"},
      {"<e a=\"it's\" b='say \"x\"'/>", "b", "say \"x\""},
      {"<e a=\"x>y\" b=2 />", "b", "2"},
      {"<e a=\"\" b=2/>", "a", ""},
      {"<e a \"q\" b=2/>", "a", "a"},  // a quoted text without "="
      {"<e \"q\" a=1 />", "a", "1"},   // stray quoted texts are passed over
      {"<e a=1 a=2/>", "a", "1"},      // the first one counts
      // "a=" with nothing before the tag's end: empty, and the tag's end is
      // not read as the value.
      {"<e a=><c a=\"no\" x=\"y\"/></e>", "a", ""},
      {"<e a=><c a=\"no\" x=\"y\"/></e>", "x", ""},
      {"<e a= /><c x=\"y\"/>", "a", ""},
      {"<e a= /><c x=\"y\"/>", "x", ""},
      {"<e a=/>", "a", ""},
      // name="value" read in one step: references decoded in either quote,
      // the quote of the other kind kept, a reference as the last character.
      {"<e a=\"x &amp; y &lt; z\"/>", "a", "x & y < z"},
      {"<e a='&#65;&#x42;' b=\"&quot;'\"/>", "b", "\"'"},
      {"<e a='&#65;&#x42;' b=\"&quot;'\"/>", "a", "AB"},
      {"<e a=\"no refs\" b='t&amp;'/>", "b", "t&"},
      {"<e a=\"no refs\" b='t&amp;'/>", "a", "no refs"},
      {"<e a='' b=\"\"/>", "b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.name);
    XmlComponent doc(c.text);
    ASSERT_TRUE(doc->NextElement(nullptr));
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, c.name), c.value);
  }
  XmlComponent doc("<e a=><c x=\"y\"/></e>");
  ASSERT_TRUE(doc->NextElement(nullptr));
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 0), "a");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 1), "");
}

// MARK: Non-element nodes

struct NodeCase {
  const char* text;
  int32_t mask;      // NextNode from the top level to the node
  const char* name;  // GetElementName
  const char* data;  // GetElementText, and GetChildText with no main element
};

const NodeCase NodeCases[] = {
    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>",
     NodeProcessingInstruction, "xml",
     "xml version=\"1.0\" encoding=\"UTF-8\""},
    {"<!-- note --><r/>", NodeComment, "#comment", " note "},
    {"<r/><![CDATA[a&lt;<b>]]>", NodeCData, "#cdata-section", "a&lt;<b>"},
    {"a &amp; b<r/>", NodeText, "#text", "a & b"},
    {" \r\n<r/>", NodeBlank, "#text", " \r\n"},
    {"<!DOCTYPE note SYSTEM \"note.dtd\"><r/>", NodeDeclaration, "note",
     "<!DOCTYPE note SYSTEM \"note.dtd\">"},
    {"<!ENTITY x 'y'>", NodeDeclaration, "x", "<!ENTITY x 'y'>"},
    {"<r/></x>", NodeStrayEndTag, "x", "x"},
    {"<r/><1>", NodeMalformed, "", "<1>"},
    // Nodes shorter than their delimiters read nothing outside themselves.
    {"<!--><r/>", NodeComment, "#comment", ""},
    {"<r/><?>", NodeProcessingInstruction, ">", ""},
    {"<r/><![C]]>", NodeCData, "#cdata-section", ""},
    {"<r/><![Cx]]>", NodeCData, "#cdata-section", ""},
    {"<r/></>", NodeStrayEndTag, ">", ""},
};

TEST(NodeReaders, NameAndContentPerKind) {
  for (const NodeCase& c : NodeCases) {
    SCOPED_TRACE(c.text);
    XmlComponent doc(c.text);
    ASSERT_EQ(doc->NextNode(c.mask), c.mask);
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementName), c.name);
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementText), c.data);
    EXPECT_EQ(doc.Read(&IXmlDocument::GetElementInnerMarkup), "");
    EXPECT_EQ(doc.Read(&IXmlDocument::GetChildName), "");
    // Only with the main position 0 as well does the child reader read the
    // node.
    bool mainIsZero = std::string(c.text).compare(0, 4, "<r/>") != 0;
    EXPECT_EQ(doc.Read(&IXmlDocument::GetChildText), mainIsZero ? c.data : "");
  }
}

TEST(NodeReaders, ProcessingInstructionAttributes) {
  XmlComponent doc("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a='1'/>");
  ASSERT_EQ(doc->NextNode(0), NodeProcessingInstruction);
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "encoding"), "UTF-8");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "version"), "1.0");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildAttribute, "encoding"), "UTF-8");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 0), "version");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 1), "encoding");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 2), "");
  // Other nodes have no attributes.
  ASSERT_EQ(doc->NextNode(0), NodeBlank);
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "encoding"), "");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetAttributeNameAt, 0), "");
  ASSERT_EQ(doc->NextNode(0), NodeElement);
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementAttribute, "a"), "1");
  // A processing instruction behind an element is read only as the main
  // node, never through the child reader.
  XmlComponent after("<r/><?p a='1'?>");
  ASSERT_EQ(after->NextNode(NodeProcessingInstruction),
            NodeProcessingInstruction);
  EXPECT_EQ(after.Read(&IXmlDocument::GetElementAttribute, "a"), "1");
  EXPECT_EQ(after.Read(&IXmlDocument::GetChildAttribute, "a"), "");
  // Markup readers read the element before the node.
  EXPECT_EQ(after.Read(&IXmlDocument::GetSubDocument), "<r/>");
}

TEST(SubDocument, TakesTheBlanksBeforeTheNextTag) {
  struct Case {
    const char* text;
    const char* name;  // a child of the root, or "" for the root
    const char* markup;
  };
  const Case cases[] = {
      {"<r><a>1</a>\n  <b/></r>", "a", "<a>1</a>\n  "},
      {"<r><a>1</a> t</r>", "a", "<a>1</a>"},
      {"<r><a>1</a></r>", "a", "<a>1</a>"},
      {"<r/>\n", "", "<r/>\n"},
      {"<r/> \t\r\n", "", "<r/> \t\r\n"},
      {"<r/> x", "", "<r/>"},
      {"<r><a/><!--c--></r>", "a", "<a/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    XmlComponent doc(c.text);
    ASSERT_TRUE(doc->NextElement(nullptr));
    if (c.name[0] != '\0') {
      ASSERT_TRUE(doc->NextChildElement(c.name));
      EXPECT_EQ(doc.Read(&IXmlDocument::GetChildSubDocument), c.markup);
      ASSERT_TRUE(doc->Descend());
    }
    EXPECT_EQ(doc.Read(&IXmlDocument::GetSubDocument), c.markup);
  }
}

TEST(DocumentText, IsTheWholeText) {
  const char* text = "<?p?>\r\n<r a='1'>x<!--y--></r>\n";
  XmlComponent doc(text);
  EXPECT_EQ(doc.Text(), text);
}

// MARK: Attribute finder token results

struct FindCase {
  const char* tag;   // scanned from offset 1 (just behind "<")
  const char* name;  // null: by index
  int32_t index;
  bool found;
  const char* token;
  bool quoted;
  int32_t nextOffset;
  int32_t scanStart;  // checked when found with a name
  int32_t blankCount;
};

const FindCase FindCases[] = {
    // tag                        name   idx found token quoted next scan blanks
    {"<x a=\"1\" b='2'>", "a", 0, true, "1", true, 8, 2, 1},
    {"<x a=\"1\" b='2'>", "b", 0, true, "2", true, 14, 8, 1},
    {"<x  a = 1 >", "a", 0, true, "1", false, 9, 2, 2},
    {"<x a=1>", "a", 0, true, "1", false, 6, 2, 1},
    {"<x hidden>", "hidden", 0, true, "hidden", false, 9, 2, 1},
    {"<x hidden b=1>", "hidden", 0, true, "hidden", false, 9, 2, 1},
    {"<x a \"q\">", "a", 0, true, "a", false, 4, 2, 1},
    {"<x a=>", "a", 0, true, "", false, 5, 2, 1},
    {"<x a= />", "a", 0, true, "", false, 5, 2, 1},
    // Not found: NextOffset behind the last item, before the blanks.
    {"<x>", "a", 0, false, nullptr, false, 2, 0, 0},
    {"<x />", "a", 0, false, nullptr, false, 2, 0, 0},
    {"<x b=\"1\" >", "a", 0, false, nullptr, false, 8, 0, 0},
    {"<x b=1/>", "a", 0, false, nullptr, false, 7, 0, 0},
    {"<?xml version=\"1.0\"?>", "encoding", 0, false, nullptr, false, 19, 0, 0},
    {"<x", "a", 0, false, nullptr, false, 2, 0, 0},
    {"<x b= >", "a", 0, false, nullptr, false, 5, 0, 0},
    // By index: the token is the name.
    {"<x a=1 b='2' c>", nullptr, 1, true, "b", false, 8, 0, 0},
    {"<x a=1 b='2' c>", nullptr, 2, true, "c", false, 14, 0, 0},
    {"<x a=1 b='2' c>", nullptr, 3, false, nullptr, false, 14, 0, 0},
};

TEST(FindAttribute, TokenResults) {
  for (const FindCase& c : FindCases) {
    SCOPED_TRACE(std::string(c.tag) + " " + (c.name ? c.name : "#") +
                 std::to_string(c.index));
    int32_t start = c.tag[1] == '?' ? 2 : 1;
    MarkupScanner scanner(c.tag, start, 0);
    ASSERT_EQ(MarkupDocument::FindAttribute(scanner, c.name, c.index), c.found);
    EXPECT_EQ(scanner.NextOffset, c.nextOffset);
    if (!c.found) continue;
    EXPECT_EQ(TokenText(scanner), c.token);
    EXPECT_EQ((scanner.Options & QuotedToken) != 0, c.quoted);
    if (c.name != nullptr) {
      EXPECT_EQ(scanner.AttributeScanStart, c.scanStart);
      EXPECT_EQ(scanner.AttributeBlankCount, c.blankCount);
    }
  }
}

TEST(FindAttribute, EmptyValueTokenSitsBehindTheEquals) {
  // The empty value of "a=" before the tag's end is an empty token just
  // behind the "=": a value written there lands inside the tag.
  const char* tag = "<x a= />";
  MarkupScanner scanner(tag, 1, 0);
  ASSERT_TRUE(MarkupDocument::FindAttribute(scanner, "a", 0));
  EXPECT_EQ(scanner.TokenStart, 5);
  EXPECT_EQ(scanner.TokenEnd, 4);
}

TEST(FindAttribute, KeepsOtherOptionBits) {
  MarkupScanner scanner("<x A='1'>", 1, IgnoreNameCase | 0x40);
  ASSERT_TRUE(MarkupDocument::FindAttribute(scanner, "a", 0));
  EXPECT_EQ(scanner.Options, IgnoreNameCase | 0x40 | QuotedToken);
  MarkupScanner byIndex("<x A='1'>", 1, IgnoreNameCase | 0x40);
  ASSERT_TRUE(MarkupDocument::FindAttribute(byIndex, nullptr, 0));
  EXPECT_EQ(byIndex.Options, IgnoreNameCase | 0x40);
}

}  // namespace
}  // namespace zarvo
