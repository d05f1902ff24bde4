// tests/unit/core/ByteScan_test.cpp
// The block scans and counts against one-byte-at-a-time answers, with the
// stop byte, the NUL and "</" pairs at every place around 16-byte blocks
// and the text starting at every alignment; the estimate of start tags
// that sizes a parse's index.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "markup/core/ByteScan.h"
#include "markup/core/StartTagScan.h"

namespace zarvo {
namespace {

int32_t NaiveFirstOf(const char* text, int32_t p, const char* stops) {
  while (text[p] != '\0' && strchr(stops, text[p]) == nullptr) ++p;
  return p;
}

// The start tag read one byte at a time: the name to its first name end,
// then the first ">" outside quotes; the NUL where the text ends first.
int32_t NaiveStartTagEnd(const char* text, int32_t lt, int32_t& nameEnd) {
  int32_t p = lt + 1;
  while (strchr(" \t\n\r/>", text[p]) == nullptr) ++p;  // NUL included
  nameEnd = p;
  char quote = 0;
  for (; text[p] != '\0'; ++p) {
    if (quote != 0) {
      if (text[p] == quote) quote = 0;
    } else if (text[p] == '"' || text[p] == '\'') {
      quote = text[p];
    } else if (text[p] == '>') {
      break;
    }
  }
  return p;
}

// The length and the count of start tag openings against a loop over
// bytes; `bound` is that count as the caller expects it, -1 to skip.
void ExpectLengthAndCount(const char* text, int64_t bound = -1) {
  int64_t count = 0;
  for (const char* p = text; *p != '\0'; ++p)
    if (*p == '<' && p[1] != '/') ++count;
  if (bound >= 0) ASSERT_EQ(count, bound);
  const int64_t length = static_cast<int64_t>(strlen(text));
  ASSERT_EQ(TextLength(text), strlen(text));
  ASSERT_EQ(CountStartTagOpenings(text, length), count);
  // Counted in two spans split anywhere: a "<" that ends the first is
  // judged by the byte behind the span.
  for (int64_t split = 0; split <= length; split += 1 + length / 7)
    ASSERT_EQ(CountStartTagOpenings(text, split) +
                  CountStartTagOpenings(text + split, length - split),
              count)
        << split;
  // A text too short for a sample is counted whole.
  if (length < 16384) ASSERT_EQ(EstimateStartTags(text, length), count);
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
            ASSERT_EQ((FirstOf<'>', '"', '\''>(t, p)),
                      NaiveFirstOf(t, p, ">\"'"))
                << p;
            ASSERT_EQ((FirstOfShort<' ', '/', '>'>(t, p)),
                      NaiveFirstOf(t, p, " />"))
                << p;
          }
        });
      }
    }
  }
}

// Names and quoted values of every length across block boundaries, quotes
// of the other kind and ">" inside values, and the text ending at every
// place of the tag (in the name, between attributes, inside a value): the
// ">" taken straight behind quotes of one kind, behind "'" inside '"'
// values, and the quote-by-quote reading where those do not tell.
TEST(ByteScan, StartTagEndMatchesAByteByByteReading) {
  const char* const bodies[] = {
      ">",
      "/>",
      " a='@'>",
      " a=\"@\" b='@'/>",
      " a=\"'@>\">",
      "\t@ x='\"'>",
      "\n@=\"x\"\r/>",
      " a=\"@\" b=\"@\" c=\"@\"/>",
      " t=\"a = '@' or '@'\">",
      " a=\"'@'>'@'\" b='@'>",
      " a='\"@\"' b=\"@\">",
      " a='\"' b=\"@>\"'>",
      " a='@>' b='@'>",
      " a=\"@\" b='@>@' c=\"@\">"};
  for (size_t n = 0; n <= 40; n += n < 20 ? 1 : 3) {
    const std::string run(n, n % 2 == 0 ? 'x' : '\xC3');
    for (const char* body : bodies) {
      std::string tag = "<e" + run;
      for (const char* c = body; *c != '\0'; ++c)
        tag += *c == '@' ? run : std::string(1, *c);
      for (size_t cut = 2; cut <= tag.size(); ++cut) {
        const std::string text =
            cut == tag.size() ? tag + "<z>" : tag.substr(0, cut);
        SCOPED_TRACE(text);
        AtEveryAlignment(text, [&](const char* t) {
          int32_t nameEnd = -1;
          int32_t naiveNameEnd = -2;
          ASSERT_EQ(StartTagEnd(t, 0, nameEnd),
                    NaiveStartTagEnd(t, 0, naiveNameEnd));
          ASSERT_EQ(nameEnd, naiveNameEnd);
          ASSERT_EQ(NameEndFrom(t, 1), naiveNameEnd);
        });
      }
    }
  }
}

TEST(ByteScan, LengthAndCountOfOpeningsThatAreNoEndTags) {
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
    ExpectLengthAndCount(c.text, c.bound);
  }
  // "<" and "/" on each side of every block boundary, and a NUL anywhere.
  for (size_t n = 0; n <= 70; ++n) {
    for (const char* piece : {"</", "<a", "<", "/"}) {
      std::string text =
          std::string(n, 'x') + piece + std::string(n % 17, 'y') + "</z>";
      SCOPED_TRACE(text);
      AtEveryAlignment(text, [&](const char* t) { ExpectLengthAndCount(t); });
      text[n / 2] = '\0';
      AtEveryAlignment(text, [&](const char* t) { ExpectLengthAndCount(t); });
    }
  }
  // Long enough for the block counters to be added up several times.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += i % 3 == 0 ? "<a></a>" : "<b/>x";
  AtEveryAlignment(many, [&](const char* t) { ExpectLengthAndCount(t); });
}

// On a long text the estimate reads a sample: for tags spread evenly it
// lands at or a little above the count (a sixteenth more, so that a parse
// rarely grows the index), and it counts nothing behind `length`.
TEST(ByteScan, EstimateOfEvenlySpreadStartTags) {
  for (const char* piece : {"<a>t</a>", "<item id='1'>value</item>\n",
                            "<p>some longer character data here</p>"}) {
    for (int repeats : {3000, 40000}) {
      std::string text;
      for (int i = 0; i < repeats; ++i) text += piece;
      SCOPED_TRACE(std::string(piece) + " x" + std::to_string(repeats));
      const int64_t length = static_cast<int64_t>(text.size());
      const int64_t estimate = EstimateStartTags(text.c_str(), length);
      EXPECT_GE(estimate, repeats);
      EXPECT_LE(estimate, repeats + repeats / 8 + 16);
      // Tags behind the length are no part of it.
      const std::string denser = text + std::string(length, '<');
      EXPECT_EQ(EstimateStartTags(denser.c_str(), length), estimate);
    }
  }
}

}  // namespace
}  // namespace zarvo
