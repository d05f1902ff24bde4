// The tool's well-formedness checker: each fatal error it must find, with
// its line, column and reason; documents it must accept; encodings.
#include "WellFormed.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

using zarvo_tool::CheckWellFormed;
using zarvo_tool::XmlVerdict;

namespace {

// One faulty document and the place where the checker must put its first fault. Line and Column
// count from 1, and Column may lie one past the last character when the fault is that the text ran
// out.
struct Broken {
  const char* Kind;
  std::string Document;
  size_t Line;
  size_t Column;
  const char* Reason;  // a part of the reason
};

// The text before the subset is 13 characters long, so the subset starts at column 14 and the body
// at column 16 plus the length of the subset. With an empty subset, "<r>&nope;</r>" starts at 16
// and its '&' stands at 19. Changing this prefix shifts the expected columns of the cases built
// with it.
std::string DocType(const std::string& subset, const std::string& body) {
  return "<!DOCTYPE r [" + subset + "]>" + body;
}

// Each document is checked by itself and only the verdict's own line, column and reason are
// compared. A document may therefore lead to further problems without failing here; the complete
// list is tested separately below.
TEST(WellFormed, FindsEachFaultWhereItStands) {
  // The column names the start of the offending construct: in the duplicate attribute case it is
  // 16, the second "a", not the tag. A construct that never closes is reported at the end of the
  // text, so "<a><b/>" with its 7 characters gives 8. A fault met while expanding an entity is
  // placed at the reference in the document: the two declarations of the recursive entity take 34
  // characters, the body starts at 50, and "&a;" behind "<r>" stands at 53.
  const Broken cases[] = {
      {"a bare ampersand", "<r>salt & pepper</r>", 1, 9,
       "'&' must start a reference"},
      {"a reference without ';'", "<r>&amp</r>", 1, 4, "must end with ';'"},
      {"a duplicate attribute", "<r a=\"1\" b=\"2\" a=\"3\"/>", 1, 16,
       "\"a\" is given twice"},
      {"an unquoted value", "<r a=1/>", 1, 6, "must be in quotes"},
      {"an attribute without value", "<r>\n  <input checked/>\n</r>", 2, 10,
       "has no value"},
      {"'<' in a value", "<r a=\"x<y\"/>", 1, 8,
       "'<' is not allowed in an attribute value"},
      {"a control character", "<r>\n bell \x07</r>", 2, 7,
       "U+0007 is not allowed"},
      {"'--' in a comment", "<r><!-- a -- b --></r>", 1, 11,
       "\"--\" is not allowed inside a comment"},
      {"a comment ending in '--->'", "<r><!-- a ---></r>", 1, 11, "\"--\""},
      {"']]>' in text", "<r>a ]]> b</r>", 1, 6,
       "\"]]>\" is not allowed in text"},
      {"text after the root", "<r/>\ntrailing", 2, 1,
       "text after the root element"},
      {"a second root", "<r/><s/>", 1, 5, "a second top-level element"},
      {"invalid UTF-8", "<r>caf\xC3\x28</r>", 1, 7, "invalid UTF-8"},
      {"an encoded surrogate", "<r>\xED\xA0\x80</r>", 1, 4, "invalid UTF-8"},
      {"a late XML declaration", "\n<?xml version=\"1.0\"?><r/>", 2, 1,
       "the XML declaration is allowed only at the very start"},
      {"a mismatched end tag", "<a>\n<b></a>", 2, 4,
       "</a> does not match the start tag <b>"},
      {"an element not ended", "<a><b/>", 1, 8, "element <a> not ended"},
      {"an empty document", "", 1, 1, "the document is empty"},
      {"blanks only", " \n ", 2, 2, "no root element"},
      {"a name starting with a digit", "<1a/>", 1, 2,
       "a name cannot start with '1'"},
      {"a reserved target", "<r><?XML x?></r>", 1, 4, "\"XML\" is reserved"},
      {"an unclosed CDATA section", "<r><![CDATA[x</r>", 1, 18, "not closed"},
      {"a character reference to NUL", "<r>&#0;</r>", 1, 4, "U+0000"},
      {"a bad version", "<?xml version=\"2.0\"?><r/>", 1, 16,
       "not an XML 1.x version"},
      {"declaration parts out of order",
       "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><r/>", 1,
       38, "in that order"},
      {"a bad encoding name", "<?xml version=\"1.0\" encoding=\"UTF 8\"?><r/>",
       1, 31, "not an encoding name"},
      {"an undeclared entity", "<r>&nope;</r>", 1, 4, "&nope; is not declared"},
      {"an undeclared entity with an internal subset",
       DocType("", "<r>&nope;</r>"), 1, 19, "&nope; is not declared"},
      {"a recursive entity",
       DocType("<!ENTITY a '&b;'><!ENTITY b '&a;'>", "<r>&a;</r>"), 1, 53,
       "refers to itself"},
      {"an entity closing an outer element",
       DocType("<!ENTITY e '</r>'>", "<r>&e;"), 1, 37,
       "began outside the entity"},
      {"an entity with a bare ampersand (double escaping)",
       DocType("<!ENTITY e '&#38;'>", "<r>&e;</r>"), 1, 38,
       "in the replacement text of &e;"},
      {"an unparsed entity in content",
       DocType("<!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n>",
               "<r>&u;</r>"),
       1, 73, "unparsed entity"},
      {"an external entity in a value",
       DocType("<!ENTITY x SYSTEM 'x.xml'>", "<r a='&x;'/>"), 1, 48,
       "external entity"},
      {"'<' through an entity in a value",
       DocType("<!ENTITY l '<'>", "<r a='&l;'/>"), 1, 37, "'<' is not allowed"},
      {"a PE reference inside a declaration",
       DocType("<!ENTITY % p 'x'><!ENTITY e '%p;'>", "<r/>"), 1, 43,
       "parameter entity reference"},
      {"a conditional section in the internal subset",
       DocType("<![INCLUDE[<!ELEMENT r ANY>]]>", "<r/>"), 1, 14,
       "conditional section"},
      {"a mixed content model without '*'",
       DocType("<!ELEMENT r (#PCDATA|a)>", "<r/>"), 1, 36, ")*"},
      {"a content model mixing '|' and ','",
       DocType("<!ELEMENT r (a,b|c)>", "<r/>"), 1, 30, "cannot mix"},
      {"an unknown attribute type",
       DocType("<!ATTLIST r a STRING #IMPLIED>", "<r/>"), 1, 28,
       "\"STRING\" is not an attribute type"},
      {"a parameter entity with NDATA",
       DocType("<!ENTITY % p SYSTEM 'p' NDATA n>", "<r/>"), 1, 38,
       "cannot be unparsed"},
      {"a doctype after the root", "<r/><!DOCTYPE r>", 1, 5,
       "must come before the root"},
      {"an entity declared after the default that refers to it",
       "<!DOCTYPE r SYSTEM 'r.dtd' [<!ATTLIST r a CDATA '&e;'><!ENTITY e "
       "'x'>]><r/>",
       1, 50, "declared after the attribute default"},
      {"an undeclared entity when standalone, behind an external PE",
       "<?xml version='1.0' standalone='yes'?><!DOCTYPE r [<!ENTITY % x SYSTEM "
       "'x.ent'>%x;"
       "<!ENTITY e 'v'>]><r>&e;&u;</r>",
       1, 106, "&u; is not declared"},
      {"an undeclared PE when standalone",
       "<?xml version='1.0' standalone='yes'?><!DOCTYPE r [%p;]><r/>", 1, 52,
       "%p; is not declared"},
  };
  for (const Broken& c : cases) {
    // Names the case in the failure output, as the cases share the same expectations.
    SCOPED_TRACE(c.Kind);
    const XmlVerdict v = CheckWellFormed(c.Document);
    EXPECT_FALSE(v.WellFormed);
    EXPECT_EQ(v.Line, c.Line);
    EXPECT_EQ(v.Column, c.Column);
    // Only a part of the reason is searched for, so the wording around it can change without
    // touching the table. The full reason is printed when the part is missing.
    EXPECT_NE(v.Reason.find(c.Reason), std::string::npos) << v.Reason;
  }
}

// Guards the recovery after a fault: if the checker skipped too much or too little after one of
// them, the columns or the number of the later ones would no longer fit.
TEST(WellFormed, ReportsEveryFaultItCanReadOnAfter) {
  // Local faults, each read on after as if mended, up to the first fault
  // that leaves the structure unknown; a fault in an entity's text once,
  // at its first reference.
  const std::string document =
      DocType("<!ENTITY e 'a &#38; b'>",
              "<r a=\"1\" a=\"2\" b=\"<\">x & y ]]> \x01 &#0; &undef; "
              "&e;&e;<!-- a -- b --><?XML x?></r>\n"
              "<s/>");
  const XmlVerdict v = CheckWellFormed(document);
  const std::pair<size_t, const char*> expected[] = {
      {48, "\"a\" is given twice"},
      {57, "'<' is not allowed in an attribute value"},
      {62, "'&' must start a reference"},
      {66, "\"]]>\" is not allowed in text"},
      {70, "U+0001 is not allowed"},
      {72, "names U+0000"},
      {77, "&undef; is not declared"},
      {85, "in the replacement text of &e;: '&' must start a reference"},
      {98, "\"--\" is not allowed inside a comment"},
      {106, "\"XML\" is reserved"},
  };
  ASSERT_EQ(v.Problems.size(), std::size(expected) + 1);
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].second);
    EXPECT_EQ(v.Problems[i].Line, 1u);
    EXPECT_EQ(v.Problems[i].Column, expected[i].first);
    EXPECT_NE(v.Problems[i].Reason.find(expected[i].second), std::string::npos)
        << v.Problems[i].Reason;
  }
  // The second root is the last problem, since nothing is reported behind it.
  EXPECT_EQ(v.Problems.back().Line, 2u);
  EXPECT_NE(v.Problems.back().Reason.find("a second top-level element"),
            std::string::npos);
  EXPECT_FALSE(v.WellFormed);
  // The verdict's single reason repeats the first entry of the list, so a caller that shows one
  // fault shows the earliest.
  EXPECT_EQ(v.Reason, v.Problems[0].Reason);
}

// The list of problems is capped, while the faults beyond the cap are still counted. This bounds
// the size of a verdict on a badly broken document without hiding how much is wrong.
TEST(WellFormed, KeepsAThousandFaultsAndCountsTheRest) {
  std::string document = "<r>";
  // A '&' followed by a blank cannot start a reference, so each round adds exactly one fault and
  // two columns.
  for (int i = 0; i < 1500; ++i) document += "& ";
  document += "</r>";
  const XmlVerdict v = CheckWellFormed(document);
  EXPECT_FALSE(v.WellFormed);
  EXPECT_EQ(v.Problems.size(), 1000u);
  EXPECT_EQ(v.MoreProblems, 500u);
  // The first thousand are kept, not the last: the '&' number i, counted from 0, stands at column
  // 4 + 2 * i behind "<r>", so the last one kept is at 2002.
  EXPECT_EQ(v.Problems.back().Column, 4u + 2 * 999);
}

// The counterpart to the fault table: a rule made too strict fails here. Several documents differ
// from a refused one in a single point, such as an undeclared entity, which is accepted once an
// external subset or an unread external parameter entity might have declared it.
TEST(WellFormed, AcceptsWhatXmlAllows) {
  // Some cases hold text that would be a fault if it were used. In "the first declaration binds"
  // the second text of e is '<', which an attribute value may not take in, so acceptance proves
  // that the first text was used. Behind an unread external parameter entity the declaration of e
  // is skipped, so its bare '&' does no harm. In the doubling case e grows through 2, 4, 16 and 64
  // to 512 characters, which must stay within what the checker accepts.
  const std::pair<const char*, std::string> cases[] = {
      {"the smallest document", "<r/>"},
      {"a declaration, misc and references",
       "<?xml version=\"1.0\" encoding=\"utf-8\" standalone='no'?>\n<!-- c "
       "-->\n<?pi data?>\n"
       "<r a=\"&lt;&#60;&#x3C;\" "
       "b='\"'>&amp;&apos;<![CDATA[<&]]>]]&gt;</r>\n<!--end-->"},
      {"names of the fifth edition",
       "<\xC3\xA9l\xE2\x81\xB0ment\xE2\x80\xBF/>"},
      {"entities with markup",
       DocType("<!ENTITY e '<a x=\"1\">t&f;</a>'><!ENTITY f 'text'>",
               "<r>&e;&e;</r>")},
      {"a declared entity behind a PE",
       DocType("<!ENTITY % p '<!ENTITY e \"x\">'>%p;", "<r>&e;</r>")},
      {"an undeclared entity with an external subset",
       "<!DOCTYPE r SYSTEM 'r.dtd'><r>&ext;</r>"},
      {"an undeclared entity behind an external PE",
       DocType("<!ENTITY % x SYSTEM 'x.ent'>%x;", "<r a='&v;'>&v;</r>")},
      {"a default naming an entity the external subset may declare",
       "<!DOCTYPE r SYSTEM 'r.dtd' [<!ATTLIST r a CDATA '&e;'>]><r/>"},
      {"declarations behind an external PE, not processed",
       DocType("<!ENTITY % x SYSTEM 'x.ent'>%x;<!ENTITY e '&#38;'>",
               "<r>&e;&u;</r>")},
      {"an external entity in content",
       DocType("<!ENTITY x SYSTEM 'x.xml'>", "<r>&x;</r>")},
      {"the first declaration binds",
       DocType("<!ENTITY e 'ok'><!ENTITY e '<'>", "<r a='&e;'/>")},
      {"full markup declarations",
       DocType("<!ELEMENT r (a|b)*><!ELEMENT a (#PCDATA|b)*><!ELEMENT b "
               "(x,(y|z)+,w?)>"
               "<!ELEMENT x EMPTY><!ELEMENT y ANY>"
               "<!ATTLIST r id ID #REQUIRED k (a|b.c|1) 'a' n NOTATION (n) "
               "#IMPLIED f CDATA #FIXED 'v'>"
               "<!NOTATION n PUBLIC 'p'><!NOTATION m SYSTEM 's'>"
               "<!ENTITY u SYSTEM 'u' NDATA n><!ENTITY % p PUBLIC '-//x//y' "
               "'p.ent'>",
               "<r id='i'/>")},
      {"a conditional section in a PE",
       DocType("<!ENTITY % c '<![IGNORE[ <![ x ]]> ]]><![INCLUDE[<!ELEMENT r "
               "ANY>]]>'>%c;",
               "<r/>")},
      {"CR line ends and a tab", "<r\r\n\ta='1'\r/>\r\n"},
      {"an expansion that doubles ten times",
       DocType(
           "<!ENTITY a 'xx'><!ENTITY b '&a;&a;'><!ENTITY c '&b;&b;&b;&b;'>"
           "<!ENTITY d '&c;&c;&c;&c;'><!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;'>",
           "<r a='&e;&e;'>&e;&e;&e;</r>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const XmlVerdict v = CheckWellFormed(c.second);
    // On failure the position and reason of the unexpected fault are printed, which tells which
    // construct of a long document was refused.
    EXPECT_TRUE(v.WellFormed) << v.Line << ":" << v.Column << ": " << v.Reason;
  }
}

// Two inputs whose cost could grow far faster than their length: many attributes on one tag, if
// each were compared with the others, and nested parameter entities. No time is measured; a slow
// checker shows as a test that takes very long.
TEST(WellFormed, ManyAttributesAndExpansionsCostTheirLengthOnly) {
  // A duplicate behind 20000 attributes is found by its hash.
  std::string tag = "<r";
  for (int i = 0; i < 20000; ++i) tag += " a" + std::to_string(i) + "=''";
  // Taken before the duplicates are appended: the next character is a blank at size + 1, and the
  // name "a7" begins at size + 2.
  const size_t column = tag.size() + 2;
  tag += " a7='' a19999=''/>";
  XmlVerdict v = CheckWellFormed(tag);
  // Exactly two problems: one name repeated from near the start and one from the very end of the
  // 20000, and no two different names mistaken for each other.
  ASSERT_EQ(v.Problems.size(), 2u);
  EXPECT_EQ(v.Problems[0].Column, column);
  EXPECT_NE(v.Problems[1].Reason.find("\"a19999\" is given twice"),
            std::string::npos);
  // Parameter entities that expand tenfold at each of nine levels (their
  // texts hold "%" as a character reference) stop at a bound, with the
  // reason.
  std::string subset = "<!ENTITY % p0 '<!ENTITY x \"y\">'>";
  // Builds p1 to p9, each naming the level below ten times, so p9 stands for 10^9 copies of the
  // declaration in p0. The '%' has to be written as "&#37;" because a parameter entity reference
  // inside a declaration is itself refused in the internal subset; as a character reference it
  // turns into '%' in the stored text and acts only when that text is included.
  for (int level = 1; level < 10; ++level) {
    subset += "<!ENTITY % p" + std::to_string(level) + " '";
    for (int i = 0; i < 10; ++i)
      subset += "&#37;p" + std::to_string(level - 1) + ";";
    subset += "'>";
  }
  // The declarations alone expand nothing; "%p9;" sets off the expansion.
  v = CheckWellFormed(DocType(subset + "%p9;", "<r/>"));
  EXPECT_FALSE(v.WellFormed);
  EXPECT_NE(v.Reason.find("the parameter entities expand to more than"),
            std::string::npos)
      << v.Reason;
}

// A checker that called itself once per open element could run out of stack at this depth, so the
// open elements have to be tracked in a way that does not depend on it.
TEST(WellFormed, NestingIsBoundedByMemoryOnly) {
  const size_t depth = 200000;
  std::string document;
  for (size_t i = 0; i < depth; ++i) document += "<a>";
  for (size_t i = 0; i < depth; ++i) document += "</a>";
  EXPECT_TRUE(CheckWellFormed(document).WellFormed);
  // Takes the '>' off the outermost end tag, which shows that the checker really follows the
  // nesting down to the last level and does not give up on the way with a good verdict.
  document.pop_back();
  EXPECT_FALSE(CheckWellFormed(document).WellFormed);
}

// Widens each character to two bytes with a zero high byte, which is right for ASCII only. 'r'
// becomes 72 00 in little-endian order and 00 72 in big-endian order.
std::string Utf16(const std::string& ascii, bool little, bool bom) {
  std::string out = bom ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char c : ascii) {
    // The braces build a string of exactly two characters, so the zero byte is kept; a string
    // literal holding it would be cut there.
    out += little ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

// Checks how the encoding is settled and what is reported about it, also for documents that are
// refused: the name and evidence must be right even when the content cannot be read.
TEST(WellFormed, ReadsTheEncodingFromTheBytesAndTheDeclaration) {
  struct Case {
    const char* Kind;
    std::string Bytes;
    bool WellFormed;
    const char* Name;
    // What the decision rests on: the byte order mark, the pattern of the first bytes, the
    // declaration, or the default when none of these settles it.
    const char* Evidence;
    // Independent of WellFormed: a sound UTF-16 document has false here, while the Shift_JIS one,
    // which the checker refuses, has true.
    bool ModuleReadsIt;
    const char* Reason;
  };
  // A byte order mark outranks the declaration, so UTF-16 that declares UTF-8 is still named
  // UTF-16LE and the contradiction is the fault. The UTF-32 bytes are given with their length, as
  // they contain zeros that would otherwise end the string.
  const Case cases[] = {
      {"UTF-16LE with BOM", Utf16("<r>x</r>", true, true), true, "UTF-16LE",
       "BOM FF FE", false, ""},
      {"UTF-16BE with BOM and declaration",
       Utf16("<?xml version='1.0' encoding='UTF-16'?><r/>", false, true), true,
       "UTF-16BE", "BOM FE FF", false, ""},
      {"UTF-16 declared as UTF-8",
       Utf16("<?xml version='1.0' encoding='UTF-8'?><r/>", true, true), false,
       "UTF-16LE", "BOM FF FE", false, "its declaration says UTF-8"},
      {"UTF-16 without BOM nor declaration",
       Utf16("<?xml version='1.0'?><r/>", true, false), false, "UTF-16LE",
       "no BOM, from the bytes of \"<?\"", false, "without a byte order mark"},
      {"a cut UTF-16 character", Utf16("<r/>", true, true) + "x", false,
       "UTF-16LE", "BOM FF FE", false, "in the middle of a UTF-16 character"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF<r/>", true, "UTF-8", "BOM EF BB BF",
       true, ""},
      {"UTF-8 declared UTF-16", "<?xml version='1.0' encoding='UTF-16'?><r/>",
       false, "UTF-8", "default", true, "it has no byte order mark"},
      {"ISO-8859-1",
       "<?xml version='1.0' encoding='ISO-8859-1'?><r>caf\xE9</r>", true,
       "ISO-8859-1", "declared", true, ""},
      {"US-ASCII with a high byte",
       "<?xml version='1.0' encoding='US-ASCII'?><r>\xE9</r>", false,
       "US-ASCII", "declared", true, "byte 0xE9 is not US-ASCII"},
      {"an encoding the checker cannot read",
       "<?xml version='1.0' encoding='Shift_JIS'?><r/>", false, "Shift_JIS",
       "declared", true, "cannot read the encoding Shift_JIS"},
      {"UTF-32", std::string("\x3C\x00\x00\x00", 4), false, "UTF-32",
       "no BOM, from the bytes of \"<\"", false, "UTF-32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    const XmlVerdict v = CheckWellFormed(c.Bytes);
    EXPECT_EQ(v.WellFormed, c.WellFormed) << v.Reason;
    EXPECT_EQ(v.Encoding.Name, c.Name);
    EXPECT_EQ(v.Encoding.Evidence, c.Evidence);
    EXPECT_EQ(v.Encoding.ModuleReadsIt, c.ModuleReadsIt);
    // The accepted cases give an empty part, which is found in any reason, so this line checks the
    // refused ones.
    EXPECT_NE(v.Reason.find(c.Reason), std::string::npos) << v.Reason;
  }
}

TEST(WellFormed, CountsLinesAndColumnsInCharacters) {
  // CR LF, CR and LF each end one line; a character of several bytes (or
  // of two UTF-16 units) is one column.
  const std::pair<std::string, std::pair<size_t, size_t>> cases[] = {
      {"<r>\r\n\r\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80&</r>", {3, 4}},
      {Utf16("<r>\n\n  &</r>", true, true), {3, 3}},
  };
  for (const auto& c : cases) {
    const XmlVerdict v = CheckWellFormed(c.first);
    EXPECT_FALSE(v.WellFormed);
    EXPECT_EQ(v.Line, c.second.first);
    EXPECT_EQ(v.Column, c.second.second);
  }
}

}  // namespace
