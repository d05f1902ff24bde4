// tools/PathQuery.h
// Paths that search a document: a subset of the abbreviated location paths
// of XPath 1.0, evaluated through the slots of IXmlDocument alone.
//
//   path       := ["/" | "//"] step (("/" | "//") step)*
//   step       := ("*" | NAME) predicate*        an element
//               | "@" NAME | "text()"            last step only
//   predicate  := "[" (NUMBER | "last()" | test ("and" test)*) "]"
//   test       := "@" NAME ["=" LITERAL] | NAME ["=" LITERAL] | "." "=" LITERAL
//
// A relative path starts at the document, as "/" does. Names match exactly
// as written, a prefix included ("c:include" is <c:include>); IgnoreNameCase
// applies as it does to NextElement. Texts compare with an element's data as
// GetElementText reads it, so an element with child elements has no data
// and equals no text. Everything outside the subset is refused by name.
//
//   zarvo_tool::PathQuery query;
//   std::string error;
//   if (!zarvo_tool::PathQuery::Parse("/r/a[@id='2']/b", query, error)) ...;
//   if (query.First(doc)) { /* main is the first match */ }
//   query.ForEach(doc, [&](zarvo::IXmlDocument* d) { ...; return true; });
//   std::string why = query.WhyNoMatch(doc, "file.xml");
#ifndef ZARVO_TOOLS_PATHQUERY_H
#define ZARVO_TOOLS_PATHQUERY_H

#include <functional>
#include <string>
#include <vector>

#include "zarvo/zarvo_xml.h"

namespace zarvo_tool {

// What a match of the whole path is.
enum class PathTarget {
  Element,    // the element at main
  Attribute,  // AttributeName() of the element at main
  Text        // the data of the element at main (text()); it has some
};

class PathQuery {
 public:
  // Reads text into query. False with error saying what is wrong, naming
  // a construct outside the subset ("the parent step \"..\""); query is
  // then unchanged.
  static bool Parse(const std::string& text, PathQuery& query,
                    std::string& error);

  const std::string& Text() const { return Source; }
  PathTarget Target() const { return Tail; }
  // The attribute of an Attribute path; "" for the others.
  const std::string& AttributeName() const { return Attribute; }

  // Calls visit for every match in document order, with the cursor on it:
  // main is the matched element (the owner of the attribute, the holder of
  // the data), the parent its parent, child none. visit may read through
  // any slot but must leave main, parent and child as it found them;
  // returning false stops the search with the cursor on that match.
  // Answers the number of matches visited. A search that ran to its end
  // leaves the cursor rewound (RewindAll).
  long ForEach(zarvo::IXmlDocument* d,
               const std::function<bool(zarvo::IXmlDocument*)>& visit) const;

  // As ForEach, but each match is visited when the search leaves it, after
  // the matches inside it, so that visit may edit there. The matches are
  // those the document held before the visits: a visit may change the
  // match and what lies inside it and beside it, and must leave main on
  // the element behind which the search goes on (the match, what replaced
  // it, the element before a removed one, or an element placed behind it;
  // none for a removed first child), parent as it was. Nothing a visit
  // places in front of main is searched.
  long ForEachLeaving(
      zarvo::IXmlDocument* d,
      const std::function<bool(zarvo::IXmlDocument*)>& visit) const;

  // Moves the cursor to the first match (as ForEach's visit sees it). False
  // when there is none; the cursor is then rewound.
  bool First(zarvo::IXmlDocument* d) const;

  // Why the path matches nothing in d: the step that failed, what stands
  // there, the nearest name when one is close ("no confg under
  // /fontconfig; its children are description, dir, ...; did you mean
  // config?"). Moves the cursor; leaves it rewound.
  std::string WhyNoMatch(zarvo::IXmlDocument* d) const;

  struct Test {
    enum Kind { HasAttribute, AttributeIs, HasChild, ChildIs, SelfIs } What;
    std::string Name;   // the attribute's or child's name
    std::string Value;  // for AttributeIs, ChildIs, SelfIs
  };
  struct Predicate {
    enum Kind { Position, Last, AllOf } What;
    long Number = 0;          // Position: from 1
    std::vector<Test> Tests;  // AllOf: every one must hold
    std::string Shown;        // as written, "[...]"
  };
  struct Step {
    bool Descendant = false;  // "//" before it
    bool OrSelf = false;      // a "//" before a last @name or text(): the
                              // element the path reached counts as well
    std::string Name;         // "" for "*"
    std::vector<Predicate> Predicates;
    std::string Shown;  // as written, without the slashes
  };

 private:
  friend class PathSearch;
  std::string Source;
  std::vector<Step> Steps;  // element steps
  PathTarget Tail = PathTarget::Element;
  std::string Attribute;
  std::string TailShown;  // "@name" or "text()"
};

// The value a match stands for: an Attribute path's attribute value, else
// the element's data (GetElementText), with the cursor as ForEach leaves it.
std::string MatchValue(zarvo::IXmlDocument* d, const PathQuery& query);

// Whether the element at main has child elements. Moves child only.
bool HasChildElements(zarvo::IXmlDocument* d);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_PATHQUERY_H
