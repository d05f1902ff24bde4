// tests/unit/read/WalkTiling_test.cpp
// Over generated markup, well formed or not: walking every level with
// NextNode, each element's content is covered by the nodes and elements met,
// in order, with no gap and no overlap, and every reader stays inside the
// text on every node it meets.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "tests/support/ReadAsText.h"

namespace zarvo {
namespace {

std::string GeneratedMarkup(std::mt19937& random) {
  static const char* const Pieces[] = {
      "<a>",
      "</a>",
      "<b x='1' y=\"2\">",
      "</b>",
      "<c/>",
      "<c />",
      "<d z=>",
      "</d>",
      "text",
      " ",
      "\r\n",
      "&amp;",
      "&#65;",
      "&",
      "<!--c-->",
      "<!-->",
      "<![CDATA[<a>]]>",
      "<![C]]>",
      "<?p q=\"v\"?>",
      "<?>",
      "<!DOCTYPE r [<!ENTITY e '>'>]>",
      "<!ELEMENT a ANY>",
      "<1>",
      "<",
      ">",
      "</>",
      "</x>",
      "<e a=1/>",
      "<f g>",
      "'",
      "\"",
      "<!-x>",
      "<a",
  };
  std::uniform_int_distribution<int> count(0, 24);
  std::uniform_int_distribution<int> pick(0,
                                          sizeof Pieces / sizeof Pieces[0] - 1);
  std::string text;
  for (int n = count(random); n > 0; --n) text += Pieces[pick(random)];
  return text;
}

// Exercises every reader on the current node; results only need to exist.
void ReadEverything(const MarkupDocument& doc) {
  std::string all =
      zarvo_test::NodeName(doc) + zarvo_test::ElementData(doc, Target::Main) +
      zarvo_test::ElementData(doc, Target::Child) +
      doc.ReadInnerMarkup(Target::Main) + doc.ReadSubDocument(Target::Main) +
      zarvo_test::Attribute(doc, Target::Main, "x") +
      zarvo_test::Attribute(doc, Target::Main, "q");
  for (int32_t i = -1; i < 4; ++i) all += zarvo_test::AttributeName(doc, i);
  EXPECT_LE(all.size(), 8 * doc.GetDocumentText().size() + 64);
}

// Walks the level under the parent position from its beginning; answers the
// offset the walk reached.
int32_t WalkLevel(MarkupDocument& doc, int32_t from) {
  int32_t at = from;
  for (int32_t kind = doc.NextNode(0); kind != 0; kind = doc.NextNode(0)) {
    ReadEverything(doc);
    if (kind != NodeElement) {
      EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), at);
      EXPECT_GT(DocumentView(doc).Cursor().NodeLength(), 0);
      at = DocumentView(doc).Cursor().NodeOffset() +
           DocumentView(doc).Cursor().NodeLength();
      continue;
    }
    const ElementIndex element = DocumentView(doc).Cursor().MainPosition();
    EXPECT_EQ(DocumentView(doc).Elements().StartOf(element), at);
    EXPECT_EQ(DocumentView(doc).Text().At(
                  DocumentView(doc).Elements().StartOf(element)),
              '<');
    int32_t end = DocumentView(doc).Elements().EndOf(element);
    if (!DocumentView(doc).Elements().Record(element).IsEmpty()) {
      int32_t contentEnd = DocumentView(doc).Elements().ContentEndOf(element);
      EXPECT_TRUE(doc.Descend());
      EXPECT_EQ(
          WalkLevel(doc, DocumentView(doc).Elements().ContentStartOf(element)),
          contentEnd);
      EXPECT_TRUE(doc.Ascend());
      EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), element);
    }
    at = end;
  }
  return at;
}

TEST(WalkTiling, NodesAndElementsCoverEveryLevel) {
  std::mt19937 random(1222);
  for (int i = 0; i < 3000; ++i) {
    std::string text = GeneratedMarkup(random);
    SCOPED_TRACE(text);
    for (int32_t options : {0, static_cast<int32_t>(IgnoreNameCase)}) {
      MarkupDocument doc;
      doc.SetOptions(options);
      doc.SetDocumentText(text.c_str());
      ASSERT_EQ(WalkLevel(doc, 0), static_cast<int32_t>(text.size()));
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace zarvo
