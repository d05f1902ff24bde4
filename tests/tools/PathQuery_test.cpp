// tests/tools/PathQuery_test.cpp
// The path language of zarvo-xml: what each path matches, in document
// order and once per element; what it refuses, by name; and what it says
// when nothing matches.
#include <gtest/gtest.h>

#include <string>

#include "PathQuery.h"
#include "zarvo/document.hpp"

namespace zarvo_tool {
namespace {

// Every element carries i="..." so a match shows which element it is.
const char* const Sample =
    "<r i='r'>\n"
    "  <a i='a1' k='x'><b i='b1'>one</b><b i='b2'>two</b></a>\n"
    "  <a i='a2'><c i='c1'/><b i='b3' k=''>three</b></a>\n"
    "  <p:n i='n1'><a i='a3'><b i='b4'>one</b></a></p:n>\n"
    "  <a i='a4' k='y'>text</a>\n"
    "</r>\n";
// An outer element whose own match comes after one inside it.
const char* const Nested = "<a i='o'><a i='in'><b i='ib'/></a><b i='ob'/></a>";

class PathQueryTest : public testing::Test {
 protected:
  zarvo::Module Module = zarvo::Module::Linked();
  zarvo::Document Doc = Module.NewDocument();

  // The matches of path in document order: the element's i, or the value
  // for an attribute or text() path, separated by blanks.
  std::string Matches(const char* markup, const char* path) {
    Doc.Parse(markup);
    PathQuery query;
    std::string error;
    if (!PathQuery::Parse(path, query, error)) return "refused: " + error;
    std::string shown;
    query.ForEach(Doc.Get(), [&](zarvo::IXmlDocument*) {
      const std::string value = query.Target() == PathTarget::Element
                                    ? Doc.Attribute("i")
                                    : MatchValue(Doc.Get(), query);
      shown += (shown.empty() ? "" : " ") + (value.empty() ? "''" : value);
      return true;
    });
    return shown;
  }
};

TEST_F(PathQueryTest, MatchesInDocumentOrder) {
  struct Case {
    const char* Markup;
    const char* Path;
    const char* Expected;
  };
  const Case cases[] = {
      {Sample, "r", "r"},
      {Sample, "/r/a", "a1 a2 a4"},
      {Sample, "r/a[2]", "a2"},
      {Sample, "r/a[last()]", "a4"},
      {Sample, "r/*", "a1 a2 n1 a4"},
      {Sample, "r/*[3]", "n1"},
      {Sample, "r/*/b",
       "b1 b2 b3"},  // every * that has a b, not only the first
      {Sample, "r/*/b[1]", "b1 b3"},
      {Sample, "r/*/c", "c1"},  // found past the first *, which has none
      {Sample, "//b", "b1 b2 b3 b4"},
      {Sample, "//a//b", "b1 b2 b3 b4"},
      {Sample, "//a[1]", "a1 a3"},  // the first a of each parent
      {Sample, "//*[last()]", "r b2 b3 a3 b4 a4"},
      {Sample, "//b[.='one']", "b1 b4"},
      {Sample, "//a[b='two']", "a1"},
      {Sample, "r/a[c]", "a2"},
      {Sample, "r/a[@k]", "a1 a4"},
      {Sample, "r/a[@k='y']", "a4"},
      {Sample, "r/a[ @k = \"y\" ]", "a4"},
      {Sample, "//b[@k='']", "b3"},  // present and empty, not missing
      {Sample, "r/a[@k and b]", "a1"},
      {Sample, "r/a[@k][2]", "a4"},  // the second of those with k
      {Sample, "r/a[2][@k]", ""},    // the second a, which has no k
      {Sample, "r/p:n/a", "a3"},     // a prefix is part of the name
      {Sample, "r/n", ""},
      {Sample, "r/a/@k", "x y"},
      {Sample, "//@k", "x '' y"},
      {Sample, "r/a[1]//@i", "a1 b1 b2"},  // "//" takes in the element itself
      {Sample, "//b/text()", "one two three one"},
      {Sample, "r/a/text()", "text"},  // the a with data alone
      {Sample, "r/a[.='']", ""},       // one with child elements has no data
      {Nested, "//a/b", "ib ob"},
      {Nested, "//a//b", "ib ob"},  // reached along two ways, listed once
      {Nested, "a/a/b", "ib"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(Matches(c.Markup, c.Path), c.Expected);
  }
}

TEST_F(PathQueryTest, NamesFollowIgnoreNameCase) {
  Doc->SetDocumentOptions(zarvo::IgnoreNameCase);
  EXPECT_EQ(Matches(Sample, "R/A[@K='x']"), "a1");
  EXPECT_EQ(Matches(Sample, "//B"), "b1 b2 b3 b4");
}

TEST_F(PathQueryTest, StopsOnTheMatchItWasAskedFor) {
  Doc.Parse(Sample);
  PathQuery query;
  std::string error;
  ASSERT_TRUE(PathQuery::Parse("//b[.='one']", query, error));
  ASSERT_TRUE(query.First(Doc.Get()));
  EXPECT_EQ(Doc.Attribute("i"), "b1");
  long second =
      query.ForEach(Doc.Get(), [](zarvo::IXmlDocument*) { return true; });
  EXPECT_EQ(second, 2);
  int visits = 0;
  query.ForEach(Doc.Get(), [&](zarvo::IXmlDocument*) { return ++visits < 2; });
  EXPECT_EQ(Doc.Attribute("i"), "b4");
  EXPECT_EQ(Doc.ElementName(), "b");
  // The cursor at the match is an ordinary one: its parent is there.
  EXPECT_TRUE(Doc->Ascend());
  EXPECT_EQ(Doc.Attribute("i"), "a3");
}

TEST_F(PathQueryTest, RefusesWhatIsOutsideTheSubsetByName) {
  struct Case {
    const char* Path;
    const char* Reason;
  };
  const Case cases[] = {
      {"", "the path is empty"},
      {"/", "\"/\" alone is the document"},
      {"a/", "an empty step"},
      {"a/../b", "the parent step \"..\""},
      {"./a", "the self step \".\""},
      {"ancestor::a", "the axis \"ancestor::\""},
      {"a/node()", "the node test \"node()\""},
      {"a[text()='x']", "the node test \"text()\""},
      {"a[contains(b,'x')]", "the function \"contains()\""},
      {"a[position()=1]", "the function \"position()\""},
      {"a[not(@x)]", "the function \"not()\""},
      {"a|b", "a union \"|\""},
      {"a[@x or @y]", "\"or\""},
      {"a[@x!='1']", "the operator \"!=\""},
      {"a[@x<'1']", "the operator \"<\""},
      {"a[@n=3]", "write the value in quotes"},
      {"a[0]", "positions count from 1"},
      {"a[1+1]", "arithmetic"},
      {"a[last()-1]", "arithmetic on last()"},
      {"a[b/c='x']", "a path inside a predicate"},
      {"a/@*", "any attribute \"@*\""},
      {"a/@x/b", "\"@x\" stands last"},
      {"a/text()[1]", "a predicate on \"text()\""},
      {"$v/a", "a variable"},
      {"a[@x='1'", "not closed"},
      {"a[@x='1]", "a quoted text is not closed"},
      {"a b", "unexpected \" \" at offset 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    PathQuery query;
    std::string error;
    EXPECT_FALSE(PathQuery::Parse(c.Path, query, error));
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
  }
}

TEST_F(PathQueryTest, SaysWhichStepFoundNothing) {
  struct Case {
    const char* Path;
    const char* Why;
  };
  const Case cases[] = {
      {"a",
       "no a at the top of the document; its root element is r; did you mean "
       "r/a?"},
      {"zz", "no zz at the top of the document; its root element is r"},
      {"r/p:m", "no p:m under /r; its children are a, p:n; did you mean p:n?"},
      {"r/a/bb", "no bb under /r/a; its children are b, c; did you mean b?"},
      {"//zz",
       "no zz anywhere in the document; the names there are r, a, b, c, p:n"},
      {"r/a[@k='z']",
       "no a[@k='z'] under /r: 3 a elements are there, none passes [@k='z']"},
      {"r/a[@k][3]",
       "no a[@k][3] under /r: 3 a elements are there, none passes [3]"},
      {"r/a/c/d", "no d under /r/a/c: /r/a/c has no child elements"},
      {"r/a/@q", "no attribute @q on /r/a; its attributes are i, k"},
      {"r/a/@kk",
       "no attribute @kk on /r/a; its attributes are i, k; did you mean @k?"},
      {"r/a[2]/text()", "/r/a[2] has no text: it has child elements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    Doc.Parse(Sample);
    PathQuery query;
    std::string error;
    ASSERT_TRUE(PathQuery::Parse(c.Path, query, error)) << error;
    ASSERT_FALSE(query.First(Doc.Get()));
    EXPECT_EQ(query.WhyNoMatch(Doc.Get()), c.Why);
  }
}

}  // namespace
}  // namespace zarvo_tool
