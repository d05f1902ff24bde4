// tools/PathQuery.cpp
// The path language: its reader, which refuses every construct outside
// the subset by name, and its search, which walks the document through
// NextElement, Descend and Ascend in document order. The search keeps, for
// each level it enters, the steps that may match there and their position
// counters, so every element is visited at most once and a match reached
// along two ways is reported once.
#include "PathQuery.h"

#include <algorithm>
#include <cstring>

#include "SlotText.h"
#include "XmlRules.h"
#include "zarvo/document.hpp"

namespace zarvo_tool {

using zarvo::IXmlDocument;

// MARK: Reading a path

namespace {

// Reads a path by recursive descent: Read takes it step by step, Step takes a name or tail and its
// predicates, and Predicate takes its tests through TestOf and Literal. They share one position,
// Pos, which each method leaves behind what it read. A false answer ends the whole reading, so Pos
// is not put back after a failure.
class PathReader {
 public:
  explicit PathReader(const std::string& text) : Text(text) {}

  bool Read(std::vector<PathQuery::Step>& steps, PathTarget& tail,
            std::string& attribute, std::string& tailShown, std::string& error);

 private:
  // Keeps the reason and answers false, so a method can end with one return; Read hands Error on
  // when Step fails.
  bool Fail(const std::string& why) {
    Error = why;
    return false;
  }
  bool Refuse(const std::string& construct, const char* instead = nullptr) {
    return Fail(
        construct + " is not part of the paths zarvo-xml reads" +
        (instead != nullptr ? std::string("; ") + instead : std::string()));
  }
  bool AtEnd() const { return Pos >= Text.size(); }
  // Past the end this answers '\0', which equals none of the characters looked for, so callers can
  // test Peek(2) or Peek(3) without checking the length first.
  char Peek(size_t ahead = 0) const {
    return Pos + ahead < Text.size() ? Text[Pos + ahead] : '\0';
  }
  // compare throws when Pos lies behind the end of Text, though Pos equal to the size is fine. Pos
  // must therefore move only over characters already seen.
  bool StartsWith(const char* word) const {
    return Text.compare(Pos, strlen(word), word) == 0;
  }
  void SkipBlanks() {
    while (!AtEnd() && IsXmlSpace(static_cast<unsigned char>(Text[Pos]))) ++Pos;
  }
  // An XML name at Pos ("" when none starts there); Pos moves behind it.
  std::string Name();
  bool Literal(std::string& value);
  bool Step(PathQuery::Step& step, bool& isTail, PathTarget& tail,
            std::string& attribute);
  bool Predicate(PathQuery::Predicate& predicate);
  bool TestOf(PathQuery::Test& test);
  bool RefuseAfterName(const std::string& name, bool inPredicate);
  std::string Unexpected() const;

  // A reference, not a copy: the string given to the constructor must outlive the reader.
  const std::string& Text;
  size_t Pos = 0;

 public:
  std::string Error;
};

std::string PathReader::Name() {
  size_t end = Pos;
  while (end < Text.size()) {
    // The name is taken code point by code point, since the first one has a stricter rule than
    // those after it. An undecodable place has length 0 and ends the name; going on there would
    // loop without advancing.
    const Utf8Char c = DecodeUtf8(Text, end);
    if (c.Length == 0) break;
    if (end == Pos ? !IsNameStartChar(c.Code) : !IsNameChar(c.Code)) break;
    end += c.Length;
  }
  std::string name = Text.substr(Pos, end - Pos);
  Pos = end;
  return name;
}

std::string PathReader::Unexpected() const {
  if (AtEnd()) return "the path ends too early";
  // Takes the whole UTF-8 character so that the message does not cut one in half; bytes that do
  // not decode are shown one at a time. The offset counts bytes from 0.
  const Utf8Char c = DecodeUtf8(Text, Pos);
  const size_t length = c.Length == 0 ? 1 : c.Length;
  return "unexpected \"" + Text.substr(Pos, length) + "\" at offset " +
         std::to_string(Pos);
}

bool PathReader::Literal(std::string& value) {
  // Called behind "=" and its blanks. There are no escapes: the next quote of the same kind closes
  // the text, so a value holding ' has to be written in double quotes and the other way round.
  const char quote = Peek();
  if (quote != '\'' && quote != '"') {
    if (Peek() >= '0' && Peek() <= '9')
      return Fail(
          "a comparison with a number: write the value in quotes, as in "
          "[@n='3']");
    if (Peek() == '$') return Refuse("a variable");
    return Fail("a quoted text is wanted after \"=\"; " + Unexpected());
  }
  const size_t close = Text.find(quote, Pos + 1);
  if (close == std::string::npos) return Fail("a quoted text is not closed");
  value = Text.substr(Pos + 1, close - Pos - 1);
  Pos = close + 1;
  return true;
}

// A name followed by what makes it something other than a name test.
bool PathReader::RefuseAfterName(const std::string& name, bool inPredicate) {
  // A colon may stand inside a name, so Name takes "child::a" in one piece and the axis shows up
  // here, cut to "child::" for the message. True means that the name is acceptable as a name test.
  const size_t axis = name.find("::");
  if (axis != std::string::npos)
    return Refuse("the axis \"" + name.substr(0, axis + 2) + "\"");
  if (Peek() == '(') {
    if (name == "node" || name == "comment" ||
        name == "processing-instruction" || (inPredicate && name == "text"))
      return Refuse("the node test \"" + name + "()\"");
    return Refuse("the function \"" + name + "()\"");
  }
  return true;
}

// Reads one test and settles its kind in two stages: first as a presence test (HasAttribute,
// HasChild) or SelfIs, then, when "=" and a text follow, as the comparing kind. Pos ends behind
// the test and any blanks after it, or behind the closing quote.
bool PathReader::TestOf(PathQuery::Test& test) {
  if (Peek() == '@') {
    ++Pos;
    if (Peek() == '*') return Refuse("any attribute \"@*\"");
    test.Name = Name();
    if (test.Name.empty())
      return Fail("an attribute name is wanted after \"@\"; " + Unexpected());
    if (!RefuseAfterName(test.Name, true)) return false;
    test.What = PathQuery::Test::HasAttribute;
  } else if (Peek() == '.') {
    // Tested before Pos moves, as ".." would otherwise be read as "." followed by something
    // unexpected.
    if (Peek(1) == '.') return Refuse("the parent step \"..\"");
    ++Pos;
    if (Peek() == '/') return Refuse("a path inside a predicate");
    test.What = PathQuery::Test::SelfIs;
  } else {
    test.Name = Name();
    if (test.Name.empty()) {
      if (Peek() == '(') return Refuse("a parenthesised expression");
      if (Peek() == '$') return Refuse("a variable");
      if (Peek() == '*') return Refuse("\"*\" in a predicate");
      return Fail(Unexpected());
    }
    // Predicate handles a last() that stands first in the brackets, so one arriving here follows
    // an "and", as in [@a and last()]. Without this check it would be refused as an unknown
    // function, which says less.
    if (test.Name == "last" && Peek() == '(')
      return Refuse("last() combined with other tests");
    if (!RefuseAfterName(test.Name, true)) return false;
    if (Peek() == '/' || Peek() == '[')
      return Refuse("a path inside a predicate");
    test.What = PathQuery::Test::HasChild;
  }
  SkipBlanks();
  // These are looked for before "=", so that "<=" is named whole: two characters are shown for
  // "!=", "<=" and ">=", one for "<" and ">".
  if (StartsWith("!=") || StartsWith("<") || StartsWith(">")) {
    const size_t length =
        StartsWith("!=") || StartsWith("<=") || StartsWith(">=") ? 2 : 1;
    return Refuse("the operator \"" + Text.substr(Pos, length) + "\"");
  }
  if (Peek() != '=') {
    // A name without "=" asks for presence, but every element has itself, so a bare [.] would say
    // nothing and is refused.
    if (test.What == PathQuery::Test::SelfIs)
      return Fail("\".\" stands in a predicate only as [.='text']");
    return true;
  }
  ++Pos;
  SkipBlanks();
  if (!Literal(test.Value)) return false;
  // The value was read, so the presence test becomes a comparison: [@id] stays HasAttribute, while
  // [@id='2'] ends as AttributeIs with Value 2. SelfIs needs no change.
  if (test.What == PathQuery::Test::HasAttribute)
    test.What = PathQuery::Test::AttributeIs;
  if (test.What == PathQuery::Test::HasChild)
    test.What = PathQuery::Test::ChildIs;
  return true;
}

bool PathReader::Predicate(PathQuery::Predicate& predicate) {
  // The caller has seen "[" at Pos. Its place is kept so that Shown can quote the predicate with
  // both brackets.
  const size_t open = Pos;
  ++Pos;  // "["
  SkipBlanks();
  if (Peek() >= '0' && Peek() <= '9') {
    const size_t digits = Pos;
    while (Peek() >= '0' && Peek() <= '9') ++Pos;
    const std::string number = Text.substr(digits, Pos - digits);
    SkipBlanks();
    if (Peek() != ']') {
      if (Peek() == '.') return Refuse("a number with a fraction");
      return Refuse("arithmetic or a comparison with a number");
    }
    // The length is checked first: at most nine digits reach stol, and 999999999 fits even a
    // 32-bit long, so the conversion cannot overflow.
    if (number.size() > 9 || std::stol(number) == 0)
      return Fail("[" + number + "]: positions count from 1 up to 999999999");
    predicate.What = PathQuery::Predicate::Position;
    predicate.Number = std::stol(number);
  } else if (StartsWith("last()")) {
    Pos += 6;
    SkipBlanks();
    if (Peek() != ']')
      return Refuse("arithmetic on last() or last() combined with other tests");
    predicate.What = PathQuery::Predicate::Last;
  } else if (StartsWith("position()")) {
    return Refuse("the function \"position()\"", "[n] selects the n-th");
  } else {
    // One or more tests joined with "and". An empty [] fails as well, because TestOf wants a test
    // before "]" is looked for.
    predicate.What = PathQuery::Predicate::AllOf;
    while (true) {
      PathQuery::Test test;
      if (!TestOf(test)) return false;
      predicate.Tests.push_back(test);
      SkipBlanks();
      if (Peek() == ']') break;
      // The character behind "and" is checked so that a longer word beginning with these letters
      // is not split. A blank before it is not needed: [@a='1'and @b] reads as two tests.
      if (StartsWith("and") &&
          (Peek(3) == ' ' || Peek(3) == '@' || Peek(3) == '.')) {
        Pos += 3;
        SkipBlanks();
        continue;
      }
      if (StartsWith("or") && (Peek(2) == ' ' || Peek(2) == '@'))
        return Refuse("\"or\"");
      if (Peek() == '|') return Refuse("a union \"|\"");
      if (AtEnd()) return Fail("a predicate is not closed with \"]\"");
      return Fail(Unexpected() + "; tests are joined with \"and\"");
    }
  }
  ++Pos;  // "]"
  predicate.Shown = Text.substr(open, Pos - open);
  return true;
}

// Reads one step with its predicates. For "@name" or "text()" it sets isTail and tail, and for the
// former attribute too; Read then treats step as a carrier of Shown and does not add it to the
// steps.
bool PathReader::Step(PathQuery::Step& step, bool& isTail, PathTarget& tail,
                      std::string& attribute) {
  const size_t start = Pos;
  isTail = false;
  // Must come before the test for a single ".", which would match here too and name the wrong
  // construct.
  if (StartsWith("..")) return Refuse("the parent step \"..\"");
  if (Peek() == '.') return Refuse("the self step \".\"");
  if (Peek() == '$') return Refuse("a variable");
  if (Peek() == '(') return Refuse("a parenthesised expression");
  if (Peek() == '@') {
    ++Pos;
    if (Peek() == '*') return Refuse("any attribute \"@*\"");
    attribute = Name();
    if (attribute.empty())
      return Fail("an attribute name is wanted after \"@\"; " + Unexpected());
    if (!RefuseAfterName(attribute, false)) return false;
    isTail = true;
    tail = PathTarget::Attribute;
  } else if (Peek() == '*') {
    ++Pos;
  } else {
    step.Name = Name();
    if (step.Name.empty()) {
      if (AtEnd() || Peek() == '/')
        return Fail("an empty step: the path ends with \"/\" or holds \"///\"");
      return Fail(Unexpected());
    }
    // Looked for before RefuseAfterName, which would refuse the parenthesis. An element named text
    // is still reachable, since without "()" the word stays an ordinary name.
    if (step.Name == "text" && Text.compare(Pos, 2, "()") == 0) {
      Pos += 2;
      isTail = true;
      tail = PathTarget::Text;
      step.Name.clear();
    } else if (!RefuseAfterName(step.Name, false)) {
      return false;
    }
  }
  if (Peek() == '[') {
    if (isTail)
      return Refuse("a predicate on \"" + Text.substr(start, Pos - start) +
                    "\"");
    // Predicates keep their written order, which matters for the result: b[@x][2] and b[2][@x]
    // select different elements.
    while (Peek() == '[') {
      PathQuery::Predicate predicate;
      if (!Predicate(predicate)) return false;
      step.Predicates.push_back(predicate);
    }
  }
  step.Shown = Text.substr(start, Pos - start);
  return true;
}

bool PathReader::Read(std::vector<PathQuery::Step>& steps, PathTarget& tail,
                      std::string& attribute, std::string& tailShown,
                      std::string& error) {
  tail = PathTarget::Element;
  if (Text.empty()) {
    error = "the path is empty";
    return false;
  }
  if (Text == "/") {
    error =
        "\"/\" alone is the document, not an element; name its root element";
    return false;
  }
  // Whether "//" stood before the step about to be read. A path starting with neither slash begins
  // like one starting with "/", so "a/b" and "/a/b" give the same steps.
  bool descendant = false;
  if (StartsWith("//")) {
    Pos = 2;
    descendant = true;
  } else if (StartsWith("/")) {
    Pos = 1;
  }
  while (true) {
    PathQuery::Step step;
    bool isTail = false;
    if (!Step(step, isTail, tail, attribute)) {
      error = Error;
      return false;
    }
    // A tail is no step of its own: it qualifies the element reached by the steps before it.
    // "a/@id" gives the one step a, "a//@id" gives a and a descendant "*", and "/@id" leaves the
    // steps empty, which Run answers with 0 matches.
    if (isTail) {
      tailShown = step.Shown;
      if (descendant) {
        // "//@a", "a//text()": every element below counts, and the one
        // reached, as "//" means descendant-or-self.
        PathQuery::Step any;
        any.Descendant = true;
        any.OrSelf = !steps.empty();
        any.Shown = "*";
        steps.push_back(any);
      }
      if (!AtEnd()) {
        error = (Peek() == '/' ? "\"" + tailShown + "\" stands last in a path"
                               : Unexpected());
        if (Peek() == '|')
          error = "a union \"|\" is not part of the paths zarvo-xml reads";
        return false;
      }
      return true;
    }
    // The slashes read in the round before belong to this step, so the flag is stored before the
    // separator behind the step changes it.
    step.Descendant = descendant;
    steps.push_back(step);
    if (AtEnd()) return true;
    // "//" has to be tested before "/". A separator with nothing behind it, as in "a/" or "a///b",
    // goes round once more and is refused by Step as an empty step.
    if (StartsWith("//")) {
      Pos += 2;
      descendant = true;
    } else if (Peek() == '/') {
      Pos += 1;
      descendant = false;
    } else if (Peek() == '|') {
      error = "a union \"|\" is not part of the paths zarvo-xml reads";
      return false;
    } else {
      error = Unexpected();
      return false;
    }
  }
}

}  // namespace

bool PathQuery::Parse(const std::string& text, PathQuery& query,
                      std::string& error) {
  // The path is read into a local and moved over after success, so a path that fails halfway
  // leaves the caller's query as it was.
  PathQuery read;
  read.Source = text;
  PathReader reader(text);
  if (!reader.Read(read.Steps, read.Tail, read.Attribute, read.TailShown,
                   error))
    return false;
  query = std::move(read);
  return true;
}

// MARK: Reading through the slots

// The same into name, which keeps its room from call to call: most names
// fit a small buffer, which costs less to prepare than ReadText's.
static void ReadNameOfMain(IXmlDocument* d, std::string& name) {
  char buffer[64];
  // Marks the last byte before the call. If the mark is still there and no terminator stands
  // before it, the name was too long and is read again by ElementName. A 63-byte name puts its
  // terminator on the mark and is taken from the buffer.
  buffer[sizeof buffer - 1] = '\x01';
  d->GetElementName(buffer, static_cast<int32_t>(sizeof buffer));
  if (buffer[sizeof buffer - 1] == '\x01' &&
      memchr(buffer, '\0', sizeof buffer - 1) == nullptr) {
    name = ElementName(d);  // did not fit
  } else {
    name.assign(buffer);
  }
}

// Folds the letters A to Z alone; other bytes, those of UTF-8 sequences included, must be equal
// even when case is ignored. Folding keeps the length, so names of different length can be told
// apart at once.
static bool SameName(const std::string& a, const std::string& b,
                     bool ignoreCase) {
  if (!ignoreCase) return a == b;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Asks for presence, whatever the value: it walks the attribute names by index until an empty one
// marks the end.
static bool HasAttributeNamed(IXmlDocument* d, const std::string& name,
                              bool ignoreCase) {
  for (int32_t i = 0;; ++i) {
    const std::string present = AttributeNameAt(d, i);
    if (present.empty()) return false;
    if (SameName(present, name, ignoreCase)) return true;
  }
}

// Rewinds before looking, so the answer does not depend on where child stood, and again
// afterwards. A position the caller had among the children is lost.
bool HasChildElements(IXmlDocument* d) {
  d->RewindChildren();
  const bool has = d->NextChildElement(nullptr) != 0;
  d->RewindChildren();
  return has;
}

std::string MatchValue(IXmlDocument* d, const PathQuery& query) {
  return query.Target() == PathTarget::Attribute
             ? ElementAttribute(d, query.AttributeName())
             : ElementText(d);
}

// MARK: The search

// One step that may match at a level, with its counters there.
struct StepRun {
  // An index into the query's Steps.
  size_t Step;
  std::vector<long> Seen;   // per predicate: candidates that reached it
  std::vector<long> Sizes;  // per [last()]: candidates that will reach it
  bool Done = false;        // no later candidate can pass
};

// The children of one element (or the top level) being searched.
struct SearchLevel {
  std::vector<StepRun> Runs;
  // Points into the Name of a step of the query, so the query must stay unchanged while it is
  // searched.
  const char* Filter = nullptr;  // NextElement's name when one step alone looks
  bool NeedName = false;
  bool ParentMatched = false;  // leaving: the parent is a match to visit
  bool AtFirst = false;        // main is the level's first element already
  // True when no run can match any more. Run leaves a level early on this, provided no descendant
  // step is active there: such a step still has to be carried into the remaining elements.
  bool Finished() const {
    for (const StepRun& run : Runs) {
      if (!run.Done) return false;
    }
    return true;
  }
};

class PathSearch {
 public:
  // Keeps references to the query and its steps, so it must not outlive them. The case option is
  // read once, here, and holds for the whole search.
  PathSearch(const PathQuery& query, IXmlDocument* d)
      : Query(query),
        Steps(query.Steps),
        D(d),
        IgnoreCase((d->GetDocumentOptions() & zarvo::IgnoreNameCase) != 0) {}

  // leaving: each match is visited after the matches inside it.
  long Run(const std::function<bool(IXmlDocument*)>& visit, bool leaving,
           bool& stopped);

 private:
  void MakeLevel(SearchLevel& level, const std::vector<size_t>& steps);
  void Prepare(SearchLevel& level);
  bool Passes(StepRun& run, size_t limit);
  bool Holds(const PathQuery::Test& test);
  bool ChildHasChildren();
  bool TailHolds();

  const PathQuery& Query;
  const std::vector<PathQuery::Step>& Steps;
  IXmlDocument* D;
  bool IgnoreCase;
};

// Fills level for steps, reusing the room it has from an earlier level.
void PathSearch::MakeLevel(SearchLevel& level,
                           const std::vector<size_t>& steps) {
  // The runs kept by resize still hold the data of an earlier level, so each of their fields is
  // set again below. Reusing them saves allocating the counters on every descent.
  level.Runs.resize(steps.size());
  level.NeedName = false;
  level.Filter = nullptr;
  level.ParentMatched = false;
  level.AtFirst = false;
  for (size_t i = 0; i < steps.size(); ++i) {
    StepRun& run = level.Runs[i];
    run.Step = steps[i];
    run.Done = false;
    run.Seen.assign(Steps[steps[i]].Predicates.size(), 0);
    run.Sizes.assign(Steps[steps[i]].Predicates.size(), 0);
    if (!Steps[run.Step].Name.empty()) level.NeedName = true;
  }
  // Needs at least one step: Run starts with {0} and enters an element only when next is not
  // empty.
  const PathQuery::Step& only = Steps[level.Runs[0].Step];
  // A lone child step can let NextElement skip the other names, which makes reading names
  // needless. A descendant step cannot, as elements of other names may hold matches further down.
  if (level.Runs.size() == 1 && !only.Descendant && !only.Name.empty()) {
    level.Filter = only.Name.c_str();
    level.NeedName = false;
  }
}

// The sizes [last()] compares with: one pass over the level per [last()],
// counting the candidates that reach it; a level it walked is left rewound.
void PathSearch::Prepare(SearchLevel& level) {
  bool walked = false;
  for (StepRun& run : level.Runs) {
    const PathQuery::Step& step = Steps[run.Step];
    for (size_t j = 0; j < step.Predicates.size(); ++j) {
      if (step.Predicates[j].What != PathQuery::Predicate::Last) continue;
      // Counts on a copy, so that the positions and the Done mark of the real run stay untouched.
      // The copy already has the sizes of earlier [last()] predicates, which Passes needs to judge
      // this one.
      StepRun counting = run;
      std::fill(counting.Seen.begin(), counting.Seen.end(), 0);
      long reached = 0;
      D->RewindMain();
      while (D->NextElement(level.Filter)) {
        if (level.NeedName && !step.Name.empty() &&
            !SameName(ElementName(D), step.Name, IgnoreCase))
          continue;
        // Only the predicates before j are applied. For a[@x][last()] over five a, three of them
        // with x, this passes three times, so Sizes[1] becomes 3 and the third such a is the last.
        if (Passes(counting, j)) ++reached;
      }
      run.Sizes[j] = reached;
      // No candidate reaches this [last()], so none can pass it and the run is over before the
      // search starts.
      if (reached == 0) run.Done = true;
      walked = true;
    }
  }
  if (walked) {
    D->RewindMain();
    // The walk moved main away from the first child, so Run has to begin this level with
    // NextElement.
    level.AtFirst = false;
  }
}

// Whether the candidate at main passes the step's first limit predicates,
// counting it for the positions; marks the run done when no later
// candidate can pass.
bool PathSearch::Passes(StepRun& run, size_t limit) {
  // Predicates apply from left to right, and a position counts just the candidates that passed
  // those before it. Take three b, the last two with x: b[@x][2] counts the second b as 1 and the
  // third as 2, so the third passes; b[2][@x] passes the second.
  const PathQuery::Step& step = Steps[run.Step];
  for (size_t j = 0; j < limit; ++j) {
    const PathQuery::Predicate& p = step.Predicates[j];
    if (p.What == PathQuery::Predicate::AllOf) {
      for (const PathQuery::Test& test : p.Tests) {
        if (!Holds(test)) return false;
      }
      continue;
    }
    const long position = ++run.Seen[j];
    const long wanted =
        p.What == PathQuery::Predicate::Position ? p.Number : run.Sizes[j];
    // Positions grow, so once the wanted one is reached no later candidate can have it. This holds
    // even if the present candidate then fails a later predicate.
    if (position >= wanted) run.Done = true;
    if (position != wanted) return false;
  }
  return true;
}

// With main on the element and child on one of its children: whether that
// child has child elements. The cursor comes back as it was.
bool PathSearch::ChildHasChildren() {
  D->Descend();
  const bool has = D->NextChildElement(nullptr) != 0;
  D->Ascend();
  return has;
}

// Judges one test on the element at main. The tests share the child cursor, so those that use it
// rewind it before and after; the next test and the visit then find child on none.
bool PathSearch::Holds(const PathQuery::Test& test) {
  switch (test.What) {
    case PathQuery::Test::HasAttribute:
      return HasAttributeNamed(D, test.Name, IgnoreCase);
    case PathQuery::Test::AttributeIs:
      // For a value that is not empty, comparing is enough. [@a=''] must not accept an element
      // without the attribute, so there presence is asked for separately.
      if (!test.Value.empty())
        return ElementAttribute(D, test.Name) == test.Value;
      return HasAttributeNamed(D, test.Name, IgnoreCase) &&
             ElementAttribute(D, test.Name).empty();
    case PathQuery::Test::HasChild: {
      D->RewindChildren();
      const bool has = D->NextChildElement(test.Name.c_str()) != 0;
      D->RewindChildren();
      return has;
    }
    case PathQuery::Test::ChildIs: {
      D->RewindChildren();
      bool found = false;
      // One child of that name with the wanted text suffices, so the search goes on past those
      // that differ.
      while (!found && D->NextChildElement(test.Name.c_str())) {
        // An element with child elements has no data, so its text compares equal to ''. The extra
        // check keeps them apart: [b=''] accepts <b/> but not <b><c/></b>.
        found = ChildText(D) == test.Value &&
                (!test.Value.empty() || !ChildHasChildren());
      }
      D->RewindChildren();
      return found;
    }
    case PathQuery::Test::SelfIs:
      return ElementText(D) == test.Value &&
             (!test.Value.empty() || !HasChildElements(D));
  }
  return false;
}

// The last condition on an element that passed all steps: "a/@id" wants the attribute to be there,
// even if empty, while "a/text()" wants data that is not empty.
bool PathSearch::TailHolds() {
  switch (Query.Tail) {
    case PathTarget::Element:
      return true;
    case PathTarget::Attribute:
      return HasAttributeNamed(D, Query.Attribute, IgnoreCase);
    case PathTarget::Text:
      return !ElementText(D).empty();
  }
  return false;
}

// Keeps the step numbers ascending and free of duplicates, so two runs leading to the same step
// share one StepRun, with one set of counters, on the level below.
static void AddStep(std::vector<size_t>& steps, size_t step) {
  if (std::find(steps.begin(), steps.end(), step) == steps.end()) {
    steps.insert(std::upper_bound(steps.begin(), steps.end(), step), step);
  }
}

// Walks depth first without recursion: levels mirrors the cursor, with one entry pushed per
// Descend and one dropped per Ascend. For each element the active runs decide whether it matches
// and which steps look among its children. With "//a/b" on <a><a><b/></a></a>, both a pass on
// steps {0, 1}, and b is then matched by step 1.
long PathSearch::Run(const std::function<bool(IXmlDocument*)>& visit,
                     bool leaving, bool& stopped) {
  stopped = false;
  long count = 0;
  D->RewindAll();
  // A path made of nothing but "@name" or "text()" has no element to reach.
  if (Steps.empty()) return 0;
  // levels[0, depth) are the levels entered; deeper ones keep their room.
  std::vector<SearchLevel> levels(1);
  size_t depth = 1;
  MakeLevel(levels[0], {0});
  Prepare(levels[0]);
  const size_t last = Steps.size() - 1;
  std::vector<size_t> next;
  std::string name;
  while (depth > 0) {
    SearchLevel& level = levels[depth - 1];
    bool goesDeeper = false;
    // A level is left early when all its runs are done and none is a descendant step. For
    // "/r/a[1]/b" the siblings behind the first a are not read; for "//a[1]" they are, since each
    // may hold an a of its own.
    for (const StepRun& run : level.Runs)
      goesDeeper |= Steps[run.Step].Descendant;
    bool found = !(!goesDeeper && level.Finished());
    if (found && level.AtFirst) {
      // Descending left the first child at main: it is the first candidate
      // unless the level looks for another name.
      level.AtFirst = false;
      if (level.Filter != nullptr) {
        ReadNameOfMain(D, name);
        if (!SameName(name, level.Filter, IgnoreCase))
          found = D->NextElement(level.Filter) != 0;
      }
    } else if (found) {
      found = D->NextElement(level.Filter) != 0;
    }
    if (!found) {
      // Read before the level is given up: the mark tells whether the element that Ascend returns
      // to still waits for its visit.
      const bool visitParent = level.ParentMatched;
      // The top level has no parent to go back to, so the walk ends without an Ascend.
      if (--depth == 0) break;
      D->Ascend();
      if (visitParent) {
        ++count;
        // The visit comes after Ascend, with everything inside the match already searched. The
        // next NextElement goes on from wherever the visit leaves main.
        if (!visit(D)) {
          stopped = true;
          return count;
        }
      }
      continue;
    }
    if (level.NeedName) ReadNameOfMain(D, name);
    next.clear();
    // One flag for all runs, so an element reached in several ways is visited and counted once.
    bool matched = false;
    for (StepRun& run : level.Runs) {
      const PathQuery::Step& step = Steps[run.Step];
      // Added before the checks below, because an element that fails the name or a predicate may
      // still hold matches deeper down. The next level starts with fresh counters, so positions
      // count among the children of one parent: //b[2] is a b that is second among its siblings.
      if (step.Descendant) AddStep(next, run.Step);
      if (run.Done) continue;
      if (level.NeedName && !step.Name.empty() &&
          !SameName(name, step.Name, IgnoreCase))
        continue;
      // Must follow the name check: Passes counts the candidate, and an element of another name
      // would shift the positions.
      if (!Passes(run, step.Predicates.size())) continue;
      if (run.Step == last) {
        matched = true;
      } else {
        AddStep(next, run.Step + 1);
        // For "a//@id" the added "*" covers what lies below a; this lets a itself count as well.
        if (run.Step + 1 == last && Steps[last].OrSelf) matched = true;
      }
    }
    // Asked once per element, after all runs, since it reads from the document and does not depend
    // on which run matched.
    matched = matched && TailHolds();
    // Visits on the way in, before the children. The visit has to leave child on none, because the
    // NextChildElement below goes on from there to find the first child.
    if (matched && !leaving) {
      ++count;
      if (!visit(D)) {
        stopped = true;
        return count;
      }
    }
    // An element without child elements is not entered: one call instead
    // of Descend, NextElement and Ascend. One with children is entered
    // with its first child at main.
    if (!next.empty() && D->NextChildElement(nullptr) && D->Descend()) {
      // Growing the vector may move its elements, so the reference level is not to be used from
      // here on; the loop continues and takes a new one.
      if (levels.size() == depth) levels.emplace_back();
      SearchLevel& entered = levels[depth++];
      MakeLevel(entered, next);
      // Puts the visit off until this level is exhausted. An element that is not entered gets its
      // leaving visit at the end of the loop body instead, so no match is visited twice.
      entered.ParentMatched = matched && leaving;
      entered.AtFirst = true;
      Prepare(entered);
      continue;
    }
    if (matched && leaving) {
      ++count;
      if (!visit(D)) {
        stopped = true;
        return count;
      }
    }
  }
  D->RewindAll();
  return count;
}

long PathQuery::ForEach(IXmlDocument* d,
                        const std::function<bool(IXmlDocument*)>& visit) const {
  bool stopped = false;
  return PathSearch(*this, d).Run(visit, false, stopped);
}

long PathQuery::ForEachLeaving(
    IXmlDocument* d, const std::function<bool(IXmlDocument*)>& visit) const {
  bool stopped = false;
  return PathSearch(*this, d).Run(visit, true, stopped);
}

bool PathQuery::First(IXmlDocument* d) const {
  bool stopped = false;
  // The visit answers false at once, so the search stops on the first match with the cursor there,
  // and stopped tells whether there was one.
  PathSearch(*this, d).Run([](IXmlDocument*) { return false; }, false, stopped);
  return stopped;
}

// MARK: Why nothing matched

// Insertions, deletions, substitutions and swaps of two neighbours, each
// counting one ("dri" is one from "dir").
static size_t EditDistance(const std::string& a, const std::string& b) {
  const size_t width = b.size() + 1;
  std::vector<size_t> d((a.size() + 1) * width);
  for (size_t i = 0; i <= a.size(); ++i) d[i * width] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t best =
          std::min({d[(i - 1) * width + j] + 1, d[i * width + j - 1] + 1,
                    d[(i - 1) * width + j - 1] + (a[i - 1] != b[j - 1])});
      // Two neighbours that are swapped cost one instead of two substitutions. For "dri" and "dir"
      // at i = j = 3, this takes the distance of "d" to "d", which is 0, and adds 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        best = std::min(best, d[(i - 2) * width + j - 2] + 1);
      d[i * width + j] = best;
    }
  }
  return d[a.size() * width + b.size()];
}

// The closest of names to name when it is close enough to be a slip.
static std::string Nearest(const std::string& name,
                           const std::vector<std::string>& names) {
  std::string best;
  // Distances of 1 and 2 qualify, and on a tie the earlier name stays. The second condition guards
  // short names: "ab" and "cd" are 2 apart, and 4 is more than their length 2, so they are not
  // offered; "confg" and "config" are 1 apart and pass.
  size_t bestDistance = 3;
  for (const std::string& candidate : names) {
    const size_t distance = EditDistance(name, candidate);
    if (distance < bestDistance &&
        distance * 2 <= std::max(name.size(), candidate.size())) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

// Names the first eight and ends with ", ..." when there are more, which keeps the message
// readable.
static std::string Listed(const std::vector<std::string>& names) {
  const size_t shown = 8;
  std::string text;
  for (size_t i = 0; i < names.size() && i < shown; ++i) {
    text += (i == 0 ? "" : ", ") + names[i];
  }
  if (names.size() > shown) text += ", ...";
  return text;
}

// Keeps the names in the order they were met, which WhyNoMatch relies on when it takes names[0]
// for the root. The limit bounds the linear search for duplicates.
static void AddName(std::vector<std::string>& names, const std::string& name) {
  if (names.size() < 1000 &&
      std::find(names.begin(), names.end(), name) == names.end())
    names.push_back(name);
}

// The path written out by its first count steps ("" for none).
static std::string ShownPrefix(const std::vector<PathQuery::Step>& steps,
                               size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += (steps[i].Descendant ? "//" : "/") + steps[i].Shown;
  }
  return text;
}

// Finds the first step that matches nothing by searching for longer and longer prefixes, then
// searches once more from the part that did match to collect what stands there. Several of these
// searches stop on a match, so the cursor is rewound after them.
std::string PathQuery::WhyNoMatch(IXmlDocument* d) const {
  const bool ignoreCase =
      (d->GetDocumentOptions() & zarvo::IgnoreNameCase) != 0;
  // Leaves out the "*" that Read added for "a//@id": it was not written as a step and should not
  // be blamed as one.
  const size_t elementSteps =
      !Steps.empty() && Steps.back().OrSelf ? Steps.size() - 1 : Steps.size();
  // Its tail stays Element, so the prefixes test the steps alone and a missing attribute or text
  // does not count against them.
  PathQuery prefix;
  prefix.Source = Source;
  size_t failed = elementSteps;
  for (size_t k = 1; k <= elementSteps; ++k) {
    prefix.Steps.assign(Steps.begin(), Steps.begin() + static_cast<long>(k));
    if (!prefix.First(d)) {
      // The index of the failing step, which is also the number of steps that matched. For
      // "/r/x/b" with no x under r, k = 2 fails, failed is 1 and where becomes "/r".
      failed = k - 1;
      break;
    }
  }
  const std::string where = ShownPrefix(Steps, failed);
  prefix.Steps.assign(Steps.begin(), Steps.begin() + static_cast<long>(failed));
  // Limits on how many elements are looked at, so that explaining a failure in a large document
  // stays bounded.
  const long contextsShown = 1000;
  const long namesSeen = 100000;

  if (failed == elementSteps) {
    // Every element step matched; the last @name or text() did not.
    std::vector<std::string> names;
    bool children = false;
    long contexts = 0;
    // Gathers the attribute names of the elements the steps reached, and whether any of them has
    // child elements.
    prefix.ForEach(d, [&](IXmlDocument* e) {
      for (int32_t i = 0;; ++i) {
        std::string name = AttributeNameAt(e, i);
        if (name.empty()) break;
        AddName(names, name);
      }
      children = children || HasChildElements(e);
      return ++contexts < contextsShown;
    });
    d->RewindAll();
    const std::string on =
        where + (Steps.size() > elementSteps ? " or below it" : "");
    if (Tail == PathTarget::Text) {
      // The child elements are given as the reason when a single element was reached, as with
      // several the flag does not tell which of them has children.
      return where + " has no text" +
             (children && contexts == 1 ? ": it has child elements"
                                        : ": its data is empty");
    }
    std::string message = "no attribute @" + Attribute + " on " + on;
    if (names.empty()) return message + "; it has no attributes";
    message += "; its attributes are " + Listed(names);
    const std::string nearest = Nearest(Attribute, names);
    if (!nearest.empty()) message += "; did you mean @" + nearest + "?";
    return message;
  }

  // Step `failed` matched nothing: what stands where it looked.
  const Step& step = Steps[failed];
  std::vector<std::string> names;
  long sameName = 0, seen = 0;
  // Counts the elements with the step's name apart from its predicates. That separates a wrong
  // name from a right name whose predicates let nothing through.
  const auto look = [&](IXmlDocument* e) {
    const std::string name = ElementName(e);
    AddName(names, name);
    if (!step.Name.empty() && SameName(name, step.Name, ignoreCase)) ++sameName;
    return ++seen < namesSeen;
  };
  // The steps that matched, followed by "*" in place of the failing one and with the same slashes,
  // so it sees what that step had to choose from.
  PathQuery around;
  around.Steps = prefix.Steps;
  Step any;
  any.Descendant = step.Descendant;
  any.Shown = "*";
  around.Steps.push_back(any);
  around.ForEach(d, look);
  d->RewindAll();

  const std::string place =
      failed == 0 ? (step.Descendant ? "anywhere in the document"
                                     : "at the top of the document")
                  : (step.Descendant ? "below " : "under ") + where;
  if (!step.Name.empty() && sameName > 0) {
    // The name is there; a predicate let none through. Name the first
    // predicate after which nothing is left.
    PathQuery narrowed;
    narrowed.Steps = prefix.Steps;
    narrowed.Steps.push_back(step);
    narrowed.Steps.back().Predicates.clear();
    size_t p = 0;
    // Adds the predicates back one at a time. For b[@x][3] with two b that have x, [@x] still
    // leaves a match and [3] does not, so p is 1 and "[3]" is named.
    for (; p < step.Predicates.size(); ++p) {
      narrowed.Steps.back().Predicates.push_back(step.Predicates[p]);
      if (!narrowed.First(d)) break;
    }
    d->RewindAll();
    const std::string shownPredicate =
        p < step.Predicates.size() ? step.Predicates[p].Shown : "";
    return "no " + step.Shown + " " + place + ": " + std::to_string(sameName) +
           " " + step.Name + (sameName == 1 ? " element is" : " elements are") +
           " there, none passes " + shownPredicate;
  }
  if (names.empty()) {
    if (failed == 0) return "the document has no elements";
    return "no " + step.Shown + " " + place + ": " + where +
           " has no child elements";
  }
  std::string message;
  if (step.Name.empty()) {
    // "*" found elements, so a predicate stopped them.
    message = "no " + step.Shown + " " + place +
              ": none of its elements passes the predicates";
    return message;
  }
  if (failed == 0 && !step.Descendant) {
    message = "no " + step.Name +
              " at the top of the document; its root element is " + names[0];
    // The usual slip: the path left out the root element.
    PathQuery rooted;
    // Tries the path again with the root element in front, keeping predicates, tail and attribute.
    // The suggestion is made only if that path really matches.
    Step root;
    root.Name = names[0];
    root.Shown = names[0];
    rooted.Steps.push_back(root);
    rooted.Steps.insert(rooted.Steps.end(), Steps.begin(), Steps.end());
    rooted.Tail = Tail;
    rooted.Attribute = Attribute;
    if (rooted.First(d)) {
      // Drops the one leading slash, as the suggestion brings its own: "/a/b" under the root r
      // becomes "r/a/b". A leading "//" cannot occur here, since the first step is not a
      // descendant step.
      const size_t start = Source[0] == '/' ? 1 : 0;
      message +=
          "; did you mean " + names[0] + "/" + Source.substr(start) + "?";
    }
    d->RewindAll();
    return message;
  }
  message = "no " + step.Name + " " + place + "; " +
            (step.Descendant ? "the names there are " : "its children are ") +
            Listed(names);
  // The list above may be cut short, so a close name is looked for among all the names collected,
  // including those not shown.
  const std::string nearest = Nearest(step.Name, names);
  if (!nearest.empty()) message += "; did you mean " + nearest + "?";
  return message;
}

}  // namespace zarvo_tool
