// tests/unit/core/Scanner_test.cpp
// The markup scanner: node kinds and lengths for every rule and error path,
// tiling of every prefix, end-tag tokens, words and name matching.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "markup/core/MarkupScanner.h"

namespace zarvo {
namespace {

struct ScannedNode {
  int32_t kind;
  int32_t start;
  int32_t length;
  uint32_t flags;
  std::string name;  // start tag name, or end tag token
};

// Every node from offset 0 up to NodeEnd.
std::vector<ScannedNode> ScanAll(const std::string& text, int32_t options = 0) {
  MarkupScanner scanner(text.c_str(), 0, options);
  MarkupNode node;
  std::vector<ScannedNode> nodes;
  for (;;) {
    int32_t kind = ScanNode(scanner, node);
    if (kind == NodeEnd) break;
    EXPECT_EQ(node.Kind, kind);
    std::string name;
    if (kind == NodeElement) name = node.Text;
    if (kind == NodeEndTag) name = TokenText(scanner);
    nodes.push_back({kind, node.Start, node.Length, node.Flags, name});
    if (nodes.size() > text.size()) {
      ADD_FAILURE() << "scanner does not advance";
      break;
    }
  }
  return nodes;
}

struct FirstNodeCase {
  const char* text;
  int32_t kind;
  int32_t length;
  bool empty;  // EmptyElementTag
};

// The first node of each text; the rest of the text is not looked at.
const FirstNodeCase FirstNodeCases[] = {
    // Text and blanks.
    {"   <a/>", NodeBlank, 3, false},
    {" \t\r\n", NodeBlank, 4, false},
    {"  x <b>", NodeText, 4, false},
    {"a > b<c/>", NodeText, 5, false},
    {"  >", NodeText, 3, false},
    {"x", NodeText, 1, false},
    // Start tags and the empty-element test.
    {"<a/>", NodeElement, 4, true},
    {"<a />", NodeElement, 5, true},
    {"<a b=1/>", NodeElement, 8, false},
    {"<a / >", NodeElement, 6, false},
    {"<a b='1'/>", NodeElement, 10, true},
    {"<a b=\"1\"/>", NodeElement, 10, true},
    {"<a b=\"x>y\" c='it\"s'/>x", NodeElement, 21, true},
    {"<a b='>'>", NodeElement, 9, false},
    {"<a\n/>", NodeElement, 5, true},
    {"<a>", NodeElement, 3, false},
    {"<a<b>", NodeElement, 5, false},
    {"<\xC3\xA9>", NodeElement, 4, false},
    {"<\x80/>", NodeElement, 4, true},
    {"<_a>", NodeElement, 4, false},
    {"<:a>", NodeElement, 4, false},
    {"<{>", NodeElement, 3, false},
    {"<~>", NodeElement, 3, false},
    {"<Z>", NodeElement, 3, false},
    // End tags.
    {"</a>", NodeEndTag, 4, false},
    {"</a >", NodeEndTag, 5, false},
    {"</>", NodeEndTag, 3, false},
    {"</a '>'", NodeEndTag, 6, false},
    {"</a <b>", NodeEndTag, 7, false},
    // Comments.
    {"<!---->", NodeComment, 7, false},
    {"<!-->", NodeComment, 5, false},
    {"<!--a>b-->c", NodeComment, 10, false},
    {"<!-- '-->", NodeComment, 9, false},
    // Processing instructions.
    {"<?>?>", NodeProcessingInstruction, 5, false},
    {"<?x a='?>'?>", NodeProcessingInstruction, 9, false},
    {"<?"
     "?>",
     NodeProcessingInstruction, 4, false},
    // CDATA sections: only the "C" is examined.
    {"<![CDATA[a]]>", NodeCData, 13, false},
    {"<![Cx]]>", NodeCData, 8, false},
    {"<![C]>]]>", NodeCData, 9, false},
    {"<![C<a>]]>", NodeCData, 10, false},
    // Declarations.
    {"<!ELEMENT a (b)>", NodeDeclaration, 16, false},
    {"<!ATTLIST a b CDATA '>'>", NodeDeclaration, 24, false},
    {"<!NOTATION n>", NodeDeclaration, 13, false},
    {"<!Ex\"<\">", NodeDeclaration, 8, false},
    {"<!DOCTYPE a>", NodeDeclaration, 12, false},
    {"<!DOCTYPE a SYSTEM 'x>y'>", NodeDeclaration, 22, false},
    {"<!DOCTYPE a [<!ENTITY e 'x>y'><!-- c > d -->]>z", NodeDeclaration, 46,
     false},
    {"<!DOCTYPE a [<?p x>y?>]>", NodeDeclaration, 24, false},
    {"<!DOCTYPE a [<b>]>", NodeDeclaration, 18, false},
    {"<!DOCTYPE a [<b/>]>", NodeDeclaration, 19, true},
    {"<!DOCTYPE a [</b>]>", NodeDeclaration, 19, false},
    {"<!DOCTYPE a [<![CDATA[x]]>]>", NodeDeclaration, 28, false},
    {"<!D>", NodeDeclaration, 4, false},
    // Errors inside a document type declaration that is then closed.
    {"<!DOCTYPE a [<!DOCTYPE b>]>", NodeDeclaration, 27, false},
    {"<!DOCTYPE a [<![x]>]>", NodeDeclaration, 21, false},
    {"<!DOCTYPE a [<1>]>", NodeDeclaration, 18, false},
    // An error inside a declaration that meets "<" ends the whole node.
    {"<!DOCTYPE a [<1 <b>]>", NodeError, 16, false},
    {"<!DOCTYPE a [<!x '<'>]>", NodeError, 18, false},
    // Errors: bad opening characters.
    {"<1a>", NodeError, 4, false},
    {"< a>", NodeError, 4, false},
    {"<=x>", NodeError, 4, false},
    {"<`>", NodeError, 3, false},
    {"<!x>", NodeError, 4, false},
    {"<!-x>", NodeError, 5, false},
    {"<![x>", NodeError, 5, false},
    {"<!d>", NodeError, 4, false},
    {"<!e>", NodeError, 4, false},
    // The offending character is consumed: "<>" ends at a later ">".
    {"<>x>", NodeError, 4, false},
    {"<>x<a>", NodeError, 3, false},
    {"<!>", NodeError, 3, false},
    {"<!->>", NodeError, 5, false},
    // An error node passes over quoted ">", but not over "<".
    {"<1 '>' x>y", NodeError, 9, false},
    {"<1 \">\" '<'>", NodeError, 8, false},
    {"<1 x<a>", NodeError, 4, false},
    // Errors: the text ends inside a node.
    {"<", NodeError, 1, false},
    {"<a", NodeError, 2, false},
    {"<a b='>", NodeError, 7, false},
    {"<a b='x'", NodeError, 8, false},
    {"</a", NodeError, 3, false},
    {"</", NodeError, 2, false},
    {"<!", NodeError, 2, false},
    {"<!-", NodeError, 3, false},
    {"<!--", NodeError, 4, false},
    {"<!-- x --", NodeError, 9, false},
    {"<![", NodeError, 3, false},
    {"<![CDATA[x]]", NodeError, 12, false},
    {"<?x", NodeError, 3, false},
    {"<?>", NodeError, 3, false},
    {"<!ENTITY e 'x'", NodeError, 14, false},
    {"<!DOCTYPE a [", NodeError, 13, false},
    {"<!DOCTYPE a [<!-- x", NodeError, 19, false},
    {"<1", NodeError, 2, false},
    {"<1 '>", NodeError, 5, false},
};

TEST(MarkupScanner, FirstNodeKindLengthAndEmptyTag) {
  for (const FirstNodeCase& c : FirstNodeCases) {
    SCOPED_TRACE(c.text);
    MarkupScanner scanner(c.text, 0, 0);
    MarkupNode node;
    int32_t kind = ScanNode(scanner, node);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(node.Kind, c.kind);
    EXPECT_EQ(node.Start, 0);
    EXPECT_EQ(node.Length, c.length);
    EXPECT_EQ(scanner.NextOffset, c.length);
    EXPECT_EQ((node.Flags & EmptyElementTag) != 0, c.empty);
    EXPECT_EQ(node.Flags & ~EmptyElementTag, 0u);
  }
}

TEST(MarkupScanner, ProcessingInstructionAtLaterOffsetEndsAtOwnGt) {
  // "<?>" is complete only where its "?" is not at offset 1 of the text.
  std::vector<ScannedNode> nodes = ScanAll("x<?>y?>");
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[1].kind, NodeProcessingInstruction);
  EXPECT_EQ(nodes[1].start, 1);
  EXPECT_EQ(nodes[1].length, 3);
  EXPECT_EQ(nodes[2].kind, NodeText);

  nodes = ScanAll("<?>y?>");
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].length, 6);
}

struct SequenceCase {
  const char* text;
  std::vector<ScannedNode> nodes;
};

TEST(MarkupScanner, NodeSequencesWithNamesAndTokens) {
  const SequenceCase cases[] = {
      {"   <a/>",
       {{NodeBlank, 0, 3, 0, ""}, {NodeElement, 3, 4, EmptyElementTag, "a"}}},
      {"<root a='1'>\r\n <x>t</x></root >",
       {{NodeElement, 0, 12, 0, "root"},
        {NodeBlank, 12, 3, 0, ""},
        {NodeElement, 15, 3, 0, "x"},
        {NodeText, 18, 1, 0, ""},
        {NodeEndTag, 19, 4, 0, "x"},
        {NodeEndTag, 23, 8, 0, "root"}}},
      {"<a\tb/><c\n><d/e>",
       {{NodeElement, 0, 6, 0, "a"},  // "/" follows the attribute b
        {NodeElement, 6, 4, 0, "c"},
        {NodeElement, 10, 5, 0, "d"}}},
      {"</a\r\n>x</ab/>",
       {{NodeEndTag, 0, 6, 0, "a"},
        {NodeText, 6, 1, 0, ""},
        {NodeEndTag, 7, 6, 0, "ab"}}},
      {"t<1a>u<",
       {{NodeText, 0, 1, 0, ""},
        {NodeError, 1, 4, 0, ""},
        {NodeText, 5, 1, 0, ""},
        {NodeError, 6, 1, 0, ""}}},
      // A NUL ends the text: nothing behind it is scanned.
      {"<a/>\0<b/>", {{NodeElement, 0, 4, EmptyElementTag, "a"}}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScannedNode> nodes = ScanAll(c.text);
    ASSERT_EQ(nodes.size(), c.nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(nodes[i].kind, c.nodes[i].kind);
      EXPECT_EQ(nodes[i].start, c.nodes[i].start);
      EXPECT_EQ(nodes[i].length, c.nodes[i].length);
      EXPECT_EQ(nodes[i].flags, c.nodes[i].flags);
      if (c.nodes[i].kind == NodeElement || c.nodes[i].kind == NodeEndTag) {
        EXPECT_EQ(nodes[i].name, c.nodes[i].name);
      }
    }
  }
}

TEST(MarkupScanner, EndOfTextAnswersNodeEndAndKeepsOffset) {
  MarkupScanner scanner("<a/>", 4, 0);
  MarkupNode node;
  node.Kind = 5;
  node.Length = 9;
  EXPECT_EQ(ScanNode(scanner, node), NodeEnd);
  EXPECT_EQ(scanner.NextOffset, 4);
  EXPECT_EQ(node.Kind, 0);
  EXPECT_EQ(node.Length, 0);
  EXPECT_EQ(node.Start, 4);
  EXPECT_EQ(ScanNode(scanner, node), NodeEnd);

  MarkupScanner empty(nullptr, 0, 0);  // null text: the empty text
  EXPECT_EQ(ScanNode(empty, node), NodeEnd);
}

TEST(MarkupScanner, ScanStartsAtNextOffset) {
  MarkupScanner scanner("xx<b c='d'/>yy", 2, 0);
  MarkupNode node;
  EXPECT_EQ(ScanNode(scanner, node), NodeElement);
  EXPECT_EQ(node.Start, 2);
  EXPECT_EQ(node.Length, 10);
  EXPECT_EQ(node.Text, "b");
  EXPECT_EQ(scanner.NextOffset, 12);
}

// Inputs whose every prefix is scanned from offset 0: each must be cut into
// nodes of length >= 1 that follow each other without gap or overlap and
// end exactly at the end of the prefix.
const char* const TilingInputs[] = {
    "<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [<!ENTITY e 'v>w'><!-- c > -->]>"
    "<r a='1' b=\"x'y\"><x/> t &amp; <![CDATA[ <z> ]]><y k=v/></r>",
    "<a><b></a></b>< 1><!-x><![y<!-></><<>>",
    "  text > more <!---->\t<?>?><?p?>  </a >\n",
    "<a b='>' c=\"<\"/><d / ><e/ ><!DOCTYPE [<x><1]>>",
    "<\xC3\xA9l\xC3\xA9ment "
    "attr='\xE2\x82\xAC'>\xE2\x82\xAC</\xC3\xA9l\xC3\xA9ment>",
};

TEST(MarkupScanner, NodesTileEveryPrefix) {
  for (const char* input : TilingInputs) {
    const std::string full(input);
    for (size_t n = 0; n <= full.size(); ++n) {
      const std::string prefix = full.substr(0, n);
      SCOPED_TRACE(prefix);
      int32_t expected = 0;
      for (const ScannedNode& node : ScanAll(prefix)) {
        ASSERT_EQ(node.start, expected);
        ASSERT_GE(node.length, 1);
        expected += node.length;
      }
      EXPECT_EQ(expected, static_cast<int32_t>(n));
    }
  }
}

// MARK: Words and names

TEST(MarkupScanner, SkipBlanks) {
  int32_t offset = 0;
  EXPECT_TRUE(SkipBlanks(" \t\r\nx", offset));
  EXPECT_EQ(offset, 4);
  offset = 1;
  EXPECT_FALSE(SkipBlanks("a  ", offset));
  EXPECT_EQ(offset, 3);
  offset = 0;
  EXPECT_TRUE(SkipBlanks("<", offset));
  EXPECT_EQ(offset, 0);
}

// The blanks in front of a tag or the end of the text belong to the markup
// before them; blanks in front of other text do not.
TEST(MarkupScanner, BlanksToNextTag) {
  struct Case {
    const char* text;
    int32_t from, expected;
  };
  const Case cases[] = {
      {"<a/>\r\n  <b/>", 4, 8},  // line break and indentation of <b/>
      {"<a/>\r\n", 4, 6},        // the end of the text follows
      {"<a/>  x<b/>", 4, 4},     // text follows: the blanks stay
      {"<a/><b/>", 4, 4},        // no blanks
      {"<a/>", 4, 4},            // at the end already
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(BlanksToNextTag(k.text, k.from), k.expected);
  }
}

TEST(MarkupScanner, NextWordSplitsAtDelimiters) {
  struct WordCase {
    const char* text;
    std::vector<std::string> words;
  };
  const WordCase cases[] = {
      {"  a=b", {"a", "=", "b"}},
      {"name  = \"v w\" />", {"name", "=", "\"v", "w\"", "/", ">"}},
      {"a\\b?c!d<e>f",
       {"a", "\\", "b", "?", "c", "!", "d", "<", "e", ">", "f"}},
      {"x'y'", {"x'y'"}},
      {" \t\r\n", {}},
      {"", {}},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.text);
    MarkupScanner scanner(c.text, 0, 0);
    std::vector<std::string> words;
    while (NextWord(scanner)) {
      words.push_back(TokenText(scanner));
      EXPECT_EQ(scanner.NextOffset, scanner.TokenEnd + 1);
    }
    EXPECT_EQ(words, c.words);
    // The exhausted scanner holds an empty token at the end of the text.
    EXPECT_EQ(scanner.TokenEnd, scanner.TokenStart - 1);
    EXPECT_EQ(scanner.NextOffset, scanner.TokenStart);
    EXPECT_EQ(TokenText(scanner), "");
    EXPECT_EQ(c.text[scanner.NextOffset], '\0');
  }
}

// A scanner whose token is the whole of `token`.
MarkupScanner TokenScanner(const char* token, int32_t options) {
  MarkupScanner scanner(token, 0, options);
  scanner.TokenStart = 0;
  scanner.TokenEnd = static_cast<int32_t>(strlen(token)) - 1;
  return scanner;
}

TEST(MarkupScanner, MatchesNameAndItsFollowers) {
  struct MatchCase {
    const char* token;
    const char* name;
    bool exact;    // without IgnoreNameCase
    bool anyCase;  // with IgnoreNameCase
  };
  const MatchCase cases[] = {
      {"item", "item", true, true},
      {"item", "item[2]", true, true},
      {"item", "item=x", true, true},
      {"item", "item/sub", true, true},
      {"item", "item x", true, true},
      {"item", "item]", true, true},
      {"item", "items", false, false},
      {"item", "ite", false, false},
      {"item", "", false, false},
      {"item", "item.x", false, false},
      {"item", "item\tx", false, false},
      {"ITEM", "item", false, true},
      {"iTeM", "ItEm/x", false, true},
      {"a[", "A[", false, true},  // only letters fold
      {"@", "`", false, false},   // 0x40 vs 0x60: not letters
      {"[", "{", false, false},
      {"\xC3\xA9", "\xC3\x89", false, false},  // non-ASCII is compared exactly
      {"", "", true, true},
      {"", "[x", true, true},
      {"", "=", true, true},
      {"", "x", false, false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.token) + " / " + c.name);
    EXPECT_EQ(MatchesName(TokenScanner(c.token, 0), c.name), c.exact);
    EXPECT_EQ(MatchesName(TokenScanner(c.token, IgnoreNameCase), c.name),
              c.anyCase);
    // Other option bits change nothing.
    EXPECT_EQ(MatchesName(TokenScanner(c.token, ~IgnoreNameCase), c.name),
              c.exact);
    // A name that stands in a text, bounded by its length (as the parser
    // compares end tags with open elements), matches alike; what follows
    // its end is not read.
    const std::string bounded = std::string(c.name) + "x";
    const int32_t n = static_cast<int32_t>(strlen(c.token));
    const int32_t length = static_cast<int32_t>(strlen(c.name));
    EXPECT_EQ(NameMatches(c.token, n, bounded.c_str(), false, length), c.exact);
    EXPECT_EQ(NameMatches(c.token, n, bounded.c_str(), true, length),
              c.anyCase);
  }
}

// Every class of the table holds exactly its characters, as the rules spell
// them out one by one here.
TEST(MarkupScanner, CharacterClassesHoldTheirSets) {
  struct ClassCase {
    uint16_t mask;
    const char* members;  // NUL is listed by withNul
    bool withNul;
  };
  const ClassCase cases[] = {
      {ClassBlank, " \t\n\r", false},
      {ClassNameEnd, " \t\n\r/>", true},
      {ClassWordEnd, " \t\n\r<>=\\/?!", true},
      {ClassBeforeSlash, " \t\n\r'\"", false},
      {ClassNameFollower, " =/[]", true},
      {ClassLt, "<", false},
      {ClassGt, ">", false},
      {ClassDQuote, "\"", false},
      {ClassSQuote, "'", false},
      {ClassNul, "", true},
  };
  for (const ClassCase& c : cases) {
    for (int ch = 0; ch < 256; ++ch) {
      const bool member =
          ch == 0 ? c.withNul : strchr(c.members, ch) != nullptr;
      EXPECT_EQ(HasClass(static_cast<unsigned char>(ch), c.mask), member)
          << "class " << c.mask << ", byte " << ch;
    }
  }
  for (int ch = 0; ch < 256; ++ch) {
    const bool nameStart =
        (ch >= 'A' && ch <= 'Z') || ch == '_' || ch == ':' || ch >= 0x61;
    EXPECT_EQ(IsNameStart(static_cast<char>(ch)), nameStart) << ch;
  }
}

// "/" right before ">" closes a start tag when it follows the name at once
// or a blank or a quote.
TEST(MarkupScanner, EmptyElementTagRule) {
  struct TagCase {
    const char* tag;
    bool empty;
  };
  const TagCase cases[] = {
      {"<a/>", true},         {"<a />", true},  {"<a b='1'/>", true},
      {"<a b=\"1\"/>", true}, {"<a\n/>", true}, {"<a b=1/>", false},
      {"<a / >", false},      {"<a>", false},   {"<a//>", false},
  };
  for (const TagCase& c : cases) {
    const int32_t gt = static_cast<int32_t>(strlen(c.tag)) - 1;
    int32_t nameEnd = 1;
    while (!IsNameEnd(c.tag[nameEnd])) ++nameEnd;
    EXPECT_EQ(IsEmptyElementTag(c.tag, nameEnd, gt), c.empty) << c.tag;
    MarkupScanner scanner(c.tag, 0, 0);
    MarkupNode node;
    ASSERT_EQ(ScanNode(scanner, node), NodeElement) << c.tag;
    EXPECT_EQ((node.Flags & EmptyElementTag) != 0, c.empty) << c.tag;
  }
}

TEST(MarkupScanner, EndTagNameBecomesTokenForMatching) {
  MarkupScanner scanner("</ITEM >", 0, 0);
  MarkupNode node;
  ASSERT_EQ(ScanNode(scanner, node), NodeEndTag);
  EXPECT_EQ(TokenText(scanner), "ITEM");
  EXPECT_FALSE(MatchesName(scanner, "item"));
  scanner.Options = IgnoreNameCase;
  EXPECT_TRUE(MatchesName(scanner, "item"));
}

TEST(MarkupScanner, StartTagLeavesTokenAlone) {
  MarkupScanner scanner("<abc d='e'>", 0, 0);
  scanner.TokenStart = 3;
  scanner.TokenEnd = 5;
  MarkupNode node;
  ASSERT_EQ(ScanNode(scanner, node), NodeElement);
  EXPECT_EQ(scanner.TokenStart, 3);
  EXPECT_EQ(scanner.TokenEnd, 5);
}

}  // namespace
}  // namespace zarvo
