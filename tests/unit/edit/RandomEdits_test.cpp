// tests/unit/edit/RandomEdits_test.cpp
// Thousands of mixed navigation steps and edits at every depth, from fixed
// seeds, with the index oracle after every step; the index must equal a
// fresh parse of the text even where the text is not well formed. A
// refused edit must leave the text as it was. A failure prints the steps
// that led to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/IndexOracle.h"

namespace zarvo {
namespace {

// A fixed generator, so every platform runs the same steps.
class Steps {
 public:
  // The seed must not be 0: shifts and exclusive ors keep a zero state at zero, so every draw
  // would be 0.
  explicit Steps(uint64_t seed) : State(seed) {}
  // Three shift-and-xor rounds advance the state, and the low eleven bits are dropped from the
  // answer. From state 1 the rounds give 0x40822041, so the answer is 0x81044.
  uint32_t Next() {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return static_cast<uint32_t>(State >> 11);
  }
  // Draws from 0 to n - 1. n must not be 0, since it is the divisor.
  uint32_t Below(uint32_t n) { return Next() % n; }
  template <size_t N>
  const char* Pick(const char* const (&items)[N]) {
    return items[Below(N)];
  }

 private:
  uint64_t State;
};

// RunSteps takes these in order and starts over after the last. Well-formed texts stand beside an
// empty one, unclosed elements, stray end tags and several elements at the top level. Their
// element and attribute names recur in the tables below, so that searches and attribute edits can
// hit something.
const char* const Seeds[] = {
    "<r><a x='1'>t<b/></a><!--c--><c>d</c></r>",
    "",
    "<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [<!ENTITY e 'v'>]>\r\n<r>\r\n  "
    "<a/>\r\n  <b k=\"v\">x &amp; y</b>\r\n</r>\r\n",
    "<r><a><b></a></r>",
    "<x><y><z/>",
    "<a/><b/>t",
    "<r><x a=1/><y></r>",
    "<r></b><1><a></a></r>",
    "<d><d><d><d><d><d><d><d>deep</d></d></d></d></d></d></d></d>",
    "<r>\n\t<a hidden b = 'q' c=\"w\" />\n\t<![CDATA[z]]><?pi v=1?>\n</r>",
    "  <r><a/></r>  ",
};

// Names for searches, new elements and stored positions alike. Some cannot be element names, such
// as the empty one or the one with a blank, so refusals get exercised too.
const char* const Names[] = {"a", "b",    "c",    "d",   "n", "r",   "x",
                             "y", "item", "1bad", "a b", "",  "ns:e"};
const char* const Data[] = {"",      "v",    "a<b",    "x]]>y", "&amp;",
                            "1 & 2", "\"q'", " \r\n ", "-->",   "?>"};
// Drawn independently of the node kind, so a text often meets a kind it does not suit: "--><x/>"
// holds the end of a comment, "x]]>" the end of a CDATA section.
const char* const NodeTexts[] = {"c",
                                 "a&b",
                                 " ",
                                 "pi x=1",
                                 "e a='1'",
                                 "a><b",
                                 "<!DOCTYPE q>",
                                 "<!ENTITY a 'b'>",
                                 "--><x/>",
                                 "x]]>",
                                 ">z",
                                 "e/"};
// Used both as sub-documents and as new element content. Many do not balance: "</r>" or "t</a>u"
// could close an element around the place of insertion, while "<a" or "<a/><!--" could run on into
// the text behind.
const char* const Fragments[] = {"<a/>",
                                 "  <a><b/></a>  ",
                                 "<a/><b/>",
                                 "<a>",
                                 "hello",
                                 "t<c>1</c>u",
                                 "<a><1></a>",
                                 "</r>",
                                 "<a/><!--",
                                 "<!--c-->",
                                 "<x k='v'>&lt;</x>",
                                 "",
                                 "<?><a/>?>",
                                 "<a",
                                 "<b></b></a>",
                                 "<d><e/></d>",
                                 "<?><a/>?><1>",
                                 "<x><y>",
                                 "</b>",
                                 "<c></X></c>",
                                 "t</a>u",
                                 "<n></d>"};
const char* const AttributeNames[] = {"a", "x", "k", "hidden", "n", "a>b", ""};
const int32_t Kinds[] = {NodeElement,
                         NodeText,
                         NodeBlank,
                         NodeCData,
                         NodeProcessingInstruction,
                         NodeComment,
                         NodeDeclaration,
                         NodeStrayEndTag,
                         256,
                         0};
const uint32_t FlagBits[] = {AsCData,        NoLineBreak, SpacedEmptyTag,
                             KeepReferences, NoEndTag,    EscapeQuotes,
                             InsertBefore,   AsChild};

// Each bit is set with a chance of one in four, independently of the others, so about two of the
// eight are set on average and conflicting flags can meet.
uint32_t SomeFlags(Steps& s) {
  uint32_t flags = 0;
  for (uint32_t bit : FlagBits)
    if (s.Below(4) == 0) flags |= bit;
  return flags;
}

// One step; answers its description. changesOnFalse: a false answer may
// still have changed the document.
std::string Step(MarkupDocument& doc, Steps& s, bool& answer,
                 bool& changesOnFalse) {
  changesOnFalse = false;
  // The numbers of cases are the weights: 0 to 7 walk or store positions, 8 to 23 edit, so about
  // two steps in three try an edit.
  uint32_t choice = s.Below(24);
  switch (choice) {
    case 0: {
      const char* name = s.Below(2) ? nullptr : s.Pick(Names);
      answer = doc.NextElement(name);
      return "NextElement";
    }
    case 1:
      answer = doc.NextChildElement(s.Below(2) ? nullptr : s.Pick(Names));
      return "NextChildElement";
    case 2:
    case 3:
      answer = doc.Descend();
      return "Descend";
    case 4:
      answer = doc.Ascend();
      return "Ascend";
    // The rewinds are given no answer of their own here, so the step counts as accepted.
    case 5: {
      uint32_t which = s.Below(3);
      if (which == 0) doc.RewindChildren();
      if (which == 1) doc.RewindMain();
      if (which == 2) doc.RewindAll();
      answer = true;
      return "Rewind";
    }
    // A third of the draws use mask 0. The others keep only bits 1 to 7 and bit 15 of a random
    // number, so several kinds can be asked for at once.
    case 6: {
      int32_t mask =
          s.Below(3) == 0 ? 0 : static_cast<int32_t>(s.Next() & 0x80FE);
      answer = doc.NextNode(mask) != 0;
      return "NextNode " + std::to_string(mask);
    }
    case 7: {
      const char* name = s.Pick(Names);
      answer = s.Below(2) ? doc.StorePosition(name) : doc.RecallPosition(name);
      return std::string("Store/RecallPosition ") + name;
    }
    case 8:
    case 9:
    case 10: {
      const char* name = s.Pick(Names);
      // Null and the empty string are separate inputs, and the description keeps them apart as
      // [null] and [].
      const char* data = s.Below(3) == 0 ? nullptr : s.Pick(Data);
      uint32_t flags = SomeFlags(s);
      answer = Insertion(doc).PlaceElement(name, data, flags);
      return std::string("PlaceElement ") + name + " [" +
             (data ? data : "null") + "] " + std::to_string(flags);
    }
    case 11:
    case 12: {
      int32_t kind = Kinds[s.Below(sizeof Kinds / sizeof Kinds[0])];
      const char* text = s.Pick(NodeTexts);
      uint32_t flags = s.Below(2) ? InsertBefore : 0;
      answer = Insertion(doc).PlaceNode(kind, text, flags);
      return "PlaceNode " + std::to_string(kind) + " [" + text + "] " +
             std::to_string(flags);
    }
    case 13:
    case 14: {
      const Target t = s.Below(2) ? Target::Main : Target::Child;
      // Read before the edit, so the description names the element the cursor pointed to when the
      // step began.
      const ElementIndex e = DocumentView(doc).Cursor().ElementOf(t);
      const char* name = s.Pick(AttributeNames);
      const char* value = s.Pick(Data);
      answer = AttributeDataEdit(doc).SetAttributeValue(t, name, value);
      return std::string("SetAttributeValue ") + std::to_string(e) + " " +
             name + " [" + value + "]";
    }
    case 15:
    case 16: {
      const Target t = s.Below(2) ? Target::Main : Target::Child;
      const ElementIndex e = DocumentView(doc).Cursor().ElementOf(t);
      const char* data = s.Pick(Data);
      // Exactly one of the two flags is passed, never both and never neither.
      uint32_t flags = s.Below(2) ? AsCData : KeepReferences;
      answer = AttributeDataEdit(doc).SetElementData(t, data, flags);
      return std::string("SetElementData ") + std::to_string(e) + " [" + data +
             "] " + std::to_string(flags);
    }
    case 17:
    case 18: {
      const char* text = s.Pick(Fragments);
      uint32_t flags =
          (s.Below(2) ? InsertBefore : 0) | (s.Below(2) ? AsChild : 0);
      // Lifts the check for unchanged text on a false answer; the index is still compared
      // afterwards.
      changesOnFalse = true;
      answer = SubDocumentEdit(doc).PlaceSubDocument(text, flags);
      return std::string("PlaceSubDocument [") + text + "] " +
             std::to_string(flags);
    }
    case 19: {
      const char* text = s.Pick(Fragments);
      changesOnFalse = true;
      answer = SubDocumentEdit(doc).ReplaceElementContent(text);
      return std::string("ReplaceElementContent [") + text + "]";
    }
    case 20:
      answer = Removal(doc).RemoveElement(Target::Main);
      return "RemoveElement";
    case 21:
      answer = Removal(doc).RemoveElement(Target::Child);
      return "RemoveChildElement";
    // Takes both 22 and 23, so removing the current node is twice as likely as either element
    // removal.
    default:
      answer = Removal(doc).RemoveCurrentNode();
      return "RemoveCurrentNode";
  }
}

// Control characters made visible for the failure report.
std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// Runs count steps on one document object, reloading its text now and then, and stops at the first
// problem. The generator is not restarted on a reload, so a failure late in the run is repeated by
// running the same seed from the start.
void RunSteps(uint64_t seed, int count, zarvo_test::OracleMode mode) {
  Steps s(seed);
  MarkupDocument doc;
  size_t seedIndex = 0;
  std::vector<std::string> log;
  // Counts steps that changed the text, not steps that answered true. The check at the end wants
  // more than a fifth of count: over 800 for 4000 steps.
  int edits = 0;
  for (int i = 0; i < count; ++i) {
    // Loads the next text at step 0, every 400 steps after that, and whenever the text has grown
    // past 6000 characters. The limit matters because edits can keep adding markup, and each step
    // copies and checks the whole text.
    if (i % 400 == 0 || doc.GetDocumentText().size() > 6000) {
      const char* text = Seeds[seedIndex++ % (sizeof Seeds / sizeof Seeds[0])];
      // The options are set before the text, so the new text is loaded with them in force.
      doc.SetOptions((s.Below(4) == 0 ? IgnoreNameCase : 0) |
                     (s.Below(2) == 0 ? FitLineBreaks : 0));
      doc.SetDocumentText(text);
      // Drops the steps of the previous text, so a failure report begins with the load its steps
      // build on.
      log.assign(1, std::string("SetDocumentText [") + text + "]");
    }
    // A copy of its own, since the step may change the document's text.
    std::string before(doc.GetDocumentText());
    bool answer = false, changesOnFalse = false;
    std::string problem;
    // Taken before the step, so each log line shows where the cursor stood when the step was
    // chosen, followed by what was done.
    std::string cursor =
        "(" + std::to_string(DocumentView(doc).Cursor().ParentPosition()) +
        "," + std::to_string(DocumentView(doc).Cursor().MainPosition()) + "," +
        std::to_string(DocumentView(doc).Cursor().ChildPosition()) + " kind " +
        std::to_string(DocumentView(doc).Cursor().NodeKind()) + " at " +
        std::to_string(DocumentView(doc).Cursor().NodeOffset()) + "+" +
        std::to_string(DocumentView(doc).Cursor().NodeLength()) + ") ";
    try {
      log.push_back(cursor + Visible(Step(doc, s, answer, changesOnFalse)));
    } catch (const std::exception& e) {
      // A step that throws returns no description, so this entry stands in for it. The index check
      // is then skipped, and the exception is what gets reported.
      log.push_back("(threw)");
      problem = std::string("exception: ") + e.what();
    }
    if (doc.GetDocumentText() != before) ++edits;
    if (problem.empty()) problem = zarvo_test::CheckIndex(doc, mode);
    // Looked at only when the index check found nothing, so an index problem is reported first.
    // Navigation steps fall under this rule too: a search that finds nothing must leave the text
    // alone.
    if (problem.empty() && !answer && !changesOnFalse &&
        doc.GetDocumentText() != before)
      problem = "a refused step changed the text";
    if (!problem.empty()) {
      std::string steps;
      for (const std::string& line : log) steps += "  " + line + "\n";
      // FAIL returns from this function only, not from the test that called it; the caller has to
      // look for the failure itself if it wants to stop.
      FAIL() << "step " << i << ": " << problem << "\nsteps:\n"
             << steps << "text before the last step:\n"
             << Visible(before) << "\ntext after:\n"
             << Visible(doc.GetDocumentText());
    }
  }
  // The run must have edited, not just walked.
  EXPECT_GT(edits, count / 5);
}

// A longer run over many seeds, for soaking by hand:
//   ZARVO_SOAK_SEEDS=200 zarvo_unit_tests --gtest_also_run_disabled_tests \
//     --gtest_filter=RandomEdits.DISABLED_Soak
TEST(RandomEdits, DISABLED_Soak) {
  const char* env = getenv("ZARVO_SOAK_SEEDS");
  // Without the variable 50 seeds run. A value that does not start with a number gives 0, and the
  // loop then runs no seed.
  int seeds = env ? atoi(env) : 50;
  for (int seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE(seed);
    // Spreads the small seed numbers over all 64 bits. The factor is odd, so different seeds give
    // different states, and none from 1 upwards gives the zero state the generator cannot leave.
    RunSteps(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull, 4000,
             zarvo_test::CompareAlways);
    // Ends the soak at the first failing seed, so its report is the last thing printed.
    if (HasFatalFailure()) return;
  }
}

TEST(RandomEdits, OracleHoldsAfterEveryStep) {
  // Each seed starts with a fresh document. A failure under one does not keep the others from
  // running, and the trace tells which seed a report belongs to.
  for (uint64_t seed : {0x5EEDu, 0xC0FFEEu, 0xB16B00B5u}) {
    SCOPED_TRACE(seed);
    RunSteps(seed, 4000, zarvo_test::CompareAlways);
  }
}

}  // namespace
}  // namespace zarvo
