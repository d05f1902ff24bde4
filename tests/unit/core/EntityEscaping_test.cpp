// tests/unit/core/EntityEscaping_test.cpp
// Escaping for writing and unescaping for reading: the reference table,
// numeric references, the length limit, and the round trip.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "markup/core/EntityEscaping.h"
#include "zarvo/zarvo_xml.h"

namespace zarvo {
namespace {

struct EscapeCase {
  const char* text;
  uint32_t flags;
  const char* expected;
};

const EscapeCase EscapeCases[] = {
    {"x<y & z>w", 0, "x&lt;y &amp; z&gt;w"},
    {"say \"hi\" & 'yo'", 0, "say \"hi\" &amp; 'yo'"},
    {"say \"hi\" & 'yo'", EscapeQuotes,
     "say &quot;hi&quot; &amp; &apos;yo&apos;"},
    {"&amp; &#65; &x &; AT&T", KeepReferences,
     "&amp; &#65; &amp;x &amp;; AT&amp;T"},
    {"&lt;", 0, "&amp;lt;"},
    {"", EscapeQuotes | KeepReferences, ""},
    // Reference shapes under KeepReferences: first character, body, end.
    {"&_a-b.c:d; &:x; &#x1F; &a1;", KeepReferences,
     "&_a-b.c:d; &:x; &#x1F; &a1;"},
    {"&1a; &-a; &a b; &a", KeepReferences,
     "&amp;1a; &amp;-a; &amp;a b; &amp;a"},
    {"&\xC3\xA9; &a\xC3\xA9;", KeepReferences,
     "&amp;\xC3\xA9; &amp;a\xC3\xA9;"},
    // Other flag bits change nothing; bytes above 0x7F are never escaped.
    {"<\xFF\x80>", AsCData | NoLineBreak | InsertBefore, "&lt;\xFF\x80&gt;"},
    {"'\"", KeepReferences, "'\""},
};

TEST(EscapeText, WorkedExamples) {
  for (const EscapeCase& c : EscapeCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeText(c.text, c.flags), c.expected);
  }
}

TEST(EscapeText, NullTextIsEmpty) {
  EXPECT_EQ(EscapeText(nullptr, 0), "");
}

struct UnescapeCase {
  const char* text;
  int32_t length;
  std::string expected;
};

const UnescapeCase UnescapeCases[] = {
    {"x &lt; y &amp;&amp; z", -1, "x < y && z"},
    {"&#65;&#x42;&#00067;", -1, "ABC"},
    {"&#233;", -1, "\xC3\xA9"},
    {"&#x20AC;", -1, "\xE2\x82\xAC"},
    {"&#x1F600;", -1, "\xF0\x9F\x98\x80"},
    {"&#65xy;", -1, "A"},
    {"&nbsp; &LT; &#X41; &lt", -1, "&nbsp; &LT; &#X41; &lt"},
    {"&#0; &#; &#12345678;", -1, "&#0; &#; &#12345678;"},
    {"&amp;lt;", -1, "&lt;"},
    {"&#65;", 4, "&#65"},
    {"", -1, ""},
    {"a&", -1, "a&"},
    {"&#1114111;", -1, "\xF4\x8F\xBF\xBF"},
    {"&gt;&apos;&quot;", -1, ">'\""},
    // The UTF-8 length boundaries.
    {"&#127;&#128;&#x7FF;&#x800;&#xFFFF;&#x10000;", -1,
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"},
    // strtol reading: blanks, a sign, a "0x" prefix in base 16.
    {"&# 65;&#+66;&#x0x43;&#x  44;", -1, "ABCD"},
    // Seven characters between "#" or "x" and ";", and one more.
    {"&#0000065;&#00000065;", -1, "A&#00000065;"},
    {"&#x0000041;&#x00000041;", -1, "A&#x00000041;"},
    // Values without a UTF-8 form stay as written.
    {"&#-1; &#x110000; &#9999999; &#-65;", -1,
     "&#-1; &#x110000; &#9999999; &#-65;"},
    // The length cuts references; a named one needs its ";" inside.
    {"&lt;", 3, "&lt"},
    {"&lt;", 4, "<"},
    {"&amp;x", 4, "&amp"},
    {"&#x41;", 5, "&#x41"},
    {"&#", 1, "&"},
    // A reference that does not count leaves its characters as text, and
    // the next "&" is read again.
    {"&#&lt;", -1, "&#<"},
    {"&&amp;", -1, "&&"},
    // Bytes above 0x7F and the rest pass through.
    {"\xFF&\x80;\x01", -1, "\xFF&\x80;\x01"},
};

TEST(UnescapeText, WorkedExamples) {
  for (const UnescapeCase& c : UnescapeCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.length));
    EXPECT_EQ(UnescapeText(c.text, c.length), c.expected);
  }
}

TEST(UnescapeText, ReadsOnlyTheGivenLength) {
  // A NUL inside the length is kept; nothing after the length is read.
  const char text[] = "a\0&lt;b&lt;";
  EXPECT_EQ(UnescapeText(text, 7), std::string("a\0<b", 4));
  EXPECT_EQ(UnescapeText(text, -1), "a");
  EXPECT_EQ(UnescapeText(nullptr, -1), "");
}

// Texts over an alphabet dense in the characters that escaping and
// references care about, plus every byte value.
std::string GeneratedText(std::mt19937& random) {
  static const char Alphabet[] = "<>&'\";#x0123456789abcdefXABZ_:-. \t\r\n";
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> pick(0, sizeof Alphabet - 2);
  std::uniform_int_distribution<int> anyByte(1, 255);
  std::uniform_int_distribution<int> coin(0, 9);
  std::string text;
  for (int n = length(random); n > 0; --n)
    text += coin(random) == 0 ? static_cast<char>(anyByte(random))
                              : Alphabet[pick(random)];
  return text;
}

TEST(EntityEscaping, UnescapeUndoesEscapeWithQuotes) {
  std::mt19937 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    std::string text = GeneratedText(random);
    std::string escaped = EscapeText(text.c_str(), EscapeQuotes);
    ASSERT_EQ(escaped.find_first_of("<>'\""), std::string::npos) << text;
    ASSERT_EQ(UnescapeText(escaped.c_str(), -1), text);
    // Without quotes escaped the quotes pass, and the text still returns.
    ASSERT_EQ(UnescapeText(EscapeText(text.c_str(), 0).c_str(), -1), text);
  }
}

TEST(EntityEscaping, KeptReferencesDecodeAsWritten) {
  // With KeepReferences a kept reference is decoded on reading, everything
  // else returns as written.
  EXPECT_EQ(UnescapeText(
                EscapeText("a &lt; b & c &#x41;", KeepReferences).c_str(), -1),
            "a < b & c A");
}

}  // namespace
}  // namespace zarvo
