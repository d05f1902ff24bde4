// tests/unit/edit/TagNames_test.cpp
// The two readings of a start tag's name (ClosingNameEnd and ReadNameEnd)
// as every caller gets them: the readers and the element steps use the
// read name, the parser and the editor the closing name.
#include <gtest/gtest.h>

#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/MarkupChecks.h"
#include "markup/edit/Insertion.h"
#include "markup/read/DocumentReader.h"
#include "tests/support/IndexOracle.h"
#include "tests/support/ReadAsText.h"

namespace zarvo {
namespace {

struct TagNameCase {
  const char* tag;      // the start tag's characters behind "<"
  const char* read;     // what the readers answer
  const char* closing;  // what an end tag repeats, and the editor writes
  bool readCloses;      // whether "</read>" closes it too
  bool closingFinds;    // whether NextElement(closing) finds it
};

const TagNameCase TagNameCases[] = {
    {"item", "item", "item", true, true}, {"a=b", "a", "a=b", true, true},
    {"a?b", "a", "a?b", false, false},    {"a!b", "a", "a!b", false, false},
    {"a\\b", "a", "a\\b", false, false},  {"a<b", "a", "a<b", false, false},
    {"a[1]", "a[1]", "a[1]", true, true},
};

TEST(TagNames, EveryCallerReadsTheNameItsRuleGives) {
  for (const TagNameCase& c : TagNameCases) {
    SCOPED_TRACE(c.tag);
    const std::string tag = std::string("<") + c.tag;
    MarkupDocument doc;

    // Readers and element steps: the read name.
    doc.SetDocumentText((tag + "/>").c_str());
    ASSERT_TRUE(doc.NextElement(nullptr));
    EXPECT_EQ(
        DocumentReader::TagName(doc, DocumentView(doc).Cursor().MainPosition()),
        c.read);
    EXPECT_EQ(zarvo_test::NodeName(doc), c.read);
    doc.RewindAll();
    EXPECT_TRUE(doc.NextElement(c.read));
    doc.RewindAll();
    EXPECT_EQ(doc.NextElement(c.closing), c.closingFinds);

    // The editor: the closing name.
    EXPECT_EQ(ClosingTagName(doc, 1), c.closing);
    doc.RewindAll();
    ASSERT_TRUE(doc.NextElement(nullptr));
    ASSERT_TRUE(
        Insertion(doc).PlaceElement("c", nullptr, AsChild | NoLineBreak));
    EXPECT_EQ(doc.GetDocumentText(), tag + "><c/></" + c.closing + ">");
    EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareWhenWellFormed),
              "");

    // The parser: the closing name closes it, the read name only before a
    // follower.
    EXPECT_TRUE(doc.SetDocumentText((tag + "></" + c.closing + ">").c_str()));
    EXPECT_EQ(doc.SetDocumentText((tag + "></" + c.read + ">").c_str()),
              c.readCloses);
  }
}

}  // namespace
}  // namespace zarvo
