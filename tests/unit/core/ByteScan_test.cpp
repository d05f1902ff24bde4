// tests/unit/core/ByteScan_test.cpp
// The block scans against one-byte-at-a-time answers, with the stop byte,
// the NUL and "</" pairs at every place around 16-byte blocks and the text
// starting at every alignment.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "markup/core/ByteScan.h"

namespace zarvo {
namespace {

int32_t NaiveFirstOf(const char* text, int32_t p, const char* stops) {
  while (text[p] != '\0' && strchr(stops, text[p]) == nullptr) ++p;
  return p;
}

void ExpectMeasure(const char* text) {
  int64_t count = 0;
  for (const char* p = text; *p != '\0'; ++p)
    if (*p == '<' && p[1] != '/') ++count;
  const TextMeasure measure = MeasureText(text);
  ASSERT_EQ(measure.StartTagBound, count);
  ASSERT_EQ(measure.Length, static_cast<int64_t>(strlen(text)));
}

// Copies text to every alignment within a buffer, with bytes that would
// change the answer in front of it and behind its NUL.
template <typename Check>
void AtEveryAlignment(const std::string& text, Check check) {
  std::vector<char> buffer(text.size() + 64, '<');
  for (size_t lead = 0; lead < 32; ++lead) {
    memcpy(buffer.data() + lead, text.c_str(), text.size() + 1);
    check(buffer.data() + lead);
  }
}

TEST(ByteScan, FirstOfMatchesAByteByByteSearch) {
  const char fillers[] = {'x', '\xC3', ' ', '\x7F'};
  for (char filler : fillers) {
    for (size_t n = 0; n <= 70; ++n) {
      for (const char* end : {"", ">", "\"", "'x", "<"}) {
        const std::string text = std::string(n, filler) + end + "tail>";
        SCOPED_TRACE(text);
        AtEveryAlignment(text, [&](const char* t) {
          for (int32_t p = 0; p <= static_cast<int32_t>(text.size()); p += 3) {
            ASSERT_EQ((FirstOf<'>'>(t, p)), NaiveFirstOf(t, p, ">")) << p;
            ASSERT_EQ((FirstOf<'>', '"', '\''>(t, p)), NaiveFirstOf(t, p, ">\"'")) << p;
            ASSERT_EQ((FirstOfShort<' ', '/', '>'>(t, p)), NaiveFirstOf(t, p, " />")) << p;
          }
        });
      }
    }
  }
}

TEST(ByteScan, MeasureTextCountsOpeningsThatAreNoEndTags) {
  struct Case {
    const char* text;
    int32_t bound;
  };
  const Case cases[] = {
      {"", 0},
      {"<", 1},
      {"</", 0},
      {"<a></a><b/>", 2},
      {"<!--x--><?p?><![CDATA[<]]>", 4},  // an upper bound, not a count
      {"x < y", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MeasureText(c.text).StartTagBound, c.bound);
    EXPECT_EQ(MeasureText(c.text).Length, static_cast<int64_t>(strlen(c.text)));
  }
  // "<" and "/" on each side of every block boundary, and a NUL anywhere.
  for (size_t n = 0; n <= 70; ++n) {
    for (const char* piece : {"</", "<a", "<", "/"}) {
      std::string text = std::string(n, 'x') + piece + std::string(n % 17, 'y') + "</z>";
      SCOPED_TRACE(text);
      AtEveryAlignment(text, [&](const char* t) { ExpectMeasure(t); });
      text[n / 2] = '\0';
      AtEveryAlignment(text, [&](const char* t) { ExpectMeasure(t); });
    }
  }
  // Long enough for the block counters to be added up several times.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += i % 3 == 0 ? "<a></a>" : "<b/>x";
  AtEveryAlignment(many, [&](const char* t) { ExpectMeasure(t); });
}

}  // namespace
}  // namespace zarvo
