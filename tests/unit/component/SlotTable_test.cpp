// tests/unit/component/SlotTable_test.cpp
// The document slots of a component made by CreateComponent: document
// text, well-formedness, options and node type, and the rule by which text
// results reach the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "component/XmlDocumentComponent.h"
#include "tests/support/ComponentTestSupport.h"
#include "zarvo/zarvo_xml.h"

namespace zarvo {
namespace {

class SlotTable : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Doc); }

  // GetDocumentText into a buffer of `size` characters (all '#'), called
  // with `length`; the buffer's content afterwards.
  std::string DocumentTextWith(int32_t size, int32_t length) {
    std::string buffer(static_cast<size_t>(size), '#');
    Doc->GetDocumentText(size > 0 ? &buffer[0] : nullptr, length);
    return buffer;
  }

  zarvo_test::XmlComponent Doc;
};

TEST_F(SlotTable, NewComponentHasAnEmptyDocument) {
  EXPECT_EQ(Doc->IsDocumentWellFormed(), 0);
  EXPECT_EQ(Doc->GetDocumentOptions(), 0);
  EXPECT_EQ(Doc->GetNodeType(), 0);
  EXPECT_EQ(DocumentTextWith(3, 3), std::string("\0##", 3));
}

TEST_F(SlotTable, SetDocumentTextAnswersWellFormedness) {
  EXPECT_EQ(Doc->SetDocumentText("<a>x</a>"), 1);
  EXPECT_EQ(Doc->IsDocumentWellFormed(), 1);
  EXPECT_EQ(Doc->GetNodeType(), 0);
  EXPECT_EQ(Doc->SetDocumentText("<a><b></a>"), 0);
  EXPECT_EQ(Doc->IsDocumentWellFormed(), 0);
  EXPECT_EQ(DocumentTextWith(11, 11), std::string("<a><b></a>\0", 11));
  EXPECT_EQ(Doc->SetDocumentText(nullptr), 0);
  EXPECT_EQ(DocumentTextWith(2, 2), std::string("\0#", 2));
}

TEST_F(SlotTable, OptionsAreStoredWholeAndReachTheParse) {
  Doc->SetDocumentOptions(-1);
  EXPECT_EQ(Doc->GetDocumentOptions(), -1);
  EXPECT_EQ(Doc->SetDocumentText("<A></a>"), 1);
  Doc->SetDocumentOptions(~IgnoreNameCase);
  EXPECT_EQ(Doc->SetDocumentText("<A></a>"), 0);
}

TEST_F(SlotTable, DocumentTextFitsOrLeavesTheBufferAlone) {
  ASSERT_EQ(Doc->SetDocumentText("<a/>x"), 1);  // 5 characters
  struct BufferCase {
    int32_t size, length;
    std::string after;
  };
  const BufferCase cases[] = {
      {6, 6, std::string("<a/>x\0", 6)},  // exact: text and terminator
      {8, 8, std::string("<a/>x\0##", 8)},
      {6, 5, "######"},  // one short: untouched
      {6, 1, "######"},
      {6, 0, "######"},   // zero
      {6, -6, "######"},  // negative
      {0, 6, ""},         // null buffer
  };
  for (const BufferCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.length));
    EXPECT_EQ(DocumentTextWith(c.size, c.length), c.after);
  }
}

TEST_F(SlotTable, EmptyTextResultAnswersOneIntoABufferOfOne) {
  char buffer[2] = {'#', '#'};
  // Nothing is current on a new document: the element name is empty.
  EXPECT_EQ(Doc->GetElementName(buffer, 1), 1);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '#');
  EXPECT_EQ(Doc->GetElementName(buffer, 0), 0);
  EXPECT_EQ(Doc->GetElementName(nullptr, 2), 0);
}

TEST(CopyTextResult, AnswersWhetherTheBufferWasUsable) {
  struct CopyCase {
    const char* text;
    size_t size;     // characters handed over (may run past a NUL)
    int32_t length;  // buffer length given
    bool nullBuffer;
    int32_t answer;
    std::string after;  // 8-character buffer afterwards
  };
  const CopyCase cases[] = {
      {"hello", 5, 6, false, 1, std::string("hello\0##", 8)},
      {"hello", 5, 5, false, 1, "########"},
      {"hello", 5, 0, false, 0, "########"},
      {"hello", 5, -1, false, 0, "########"},
      {"hello", 5, 6, true, 0, "########"},
      {"", 0, 1, false, 1, std::string("\0#######", 8)},
      {"", 0, 0, false, 0, "########"},
      // The text ends at its first NUL.
      {"ab\0cd", 5, 3, false, 1, std::string("ab\0#####", 8)},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " into " + std::to_string(c.length));
    std::string buffer(8, '#');
    EXPECT_EQ(CopyTextResult(c.text, c.size,
                             c.nullBuffer ? nullptr : &buffer[0], c.length),
              c.answer);
    EXPECT_EQ(buffer, c.after);
  }
}

// Every size on both sides of the copy's forms (1-3, 4-7, 8-16
// characters, 16-byte blocks up to 128, then longer): the answer's
// characters and its terminator land in place, and not one byte around
// them changes; a text one longer than the room leaves the buffer alone.
TEST(CopyTextResult, CopiesEverySizeExactly) {
  std::string source;
  for (int i = 0; i < 160; ++i) source += static_cast<char>('a' + i % 26);
  for (size_t size = 0; size <= 150; ++size) {
    SCOPED_TRACE(size);
    const std::string text = source.substr(3, size);  // not word aligned
    std::string buffer(size + 8, '#');
    EXPECT_EQ(CopyMeasuredText(text.data(), size, &buffer[2],
                               static_cast<int32_t>(size + 1)),
              1);
    EXPECT_EQ(buffer, "##" + text + std::string(1, '\0') + std::string(5, '#'));
    std::string untouched(size + 8, '#');
    EXPECT_EQ(CopyMeasuredText(text.data(), size, &untouched[2],
                               static_cast<int32_t>(size)),
              size == 0 ? 0 : 1);
    EXPECT_EQ(untouched, std::string(size + 8, '#'));
  }
}

}  // namespace
}  // namespace zarvo
