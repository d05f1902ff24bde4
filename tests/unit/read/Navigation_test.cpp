// tests/unit/read/Navigation_test.cpp
// Cursor moves over one small document per behaviour. Element indexes are
// given in start-tag order, as a full parse hands them out (1 = first).
#include <gtest/gtest.h>

#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "tests/support/ComponentTestSupport.h"

namespace zarvo {
namespace {

// Snapshot of the six cursor values. The tests build it by aggregate initialization, so the braces
// rely on the order parent, main, child, kind, offset, length. An index of 0 means there is no
// element at that level. With an element current, kind is NodeElement and offset and length are 0;
// for other nodes they give the span in the document text.
struct Cursor {
  ElementIndex parent, main, child;
  int32_t kind, offset, length;
};

Cursor CursorOf(const MarkupDocument& doc) {
  return {DocumentView(doc).Cursor().ParentPosition(),
          DocumentView(doc).Cursor().MainPosition(),
          DocumentView(doc).Cursor().ChildPosition(),
          DocumentView(doc).Cursor().NodeKind(),
          DocumentView(doc).Cursor().NodeOffset(),
          DocumentView(doc).Cursor().NodeLength()};
}

// Compares field by field with EXPECT, so one run reports all the differing values rather than
// stopping at the first. A failure points into this helper, which is why the callers that loop add
// a SCOPED_TRACE.
void ExpectCursor(const MarkupDocument& doc, const Cursor& want) {
  Cursor got = CursorOf(doc);
  EXPECT_EQ(got.parent, want.parent);
  EXPECT_EQ(got.main, want.main);
  EXPECT_EQ(got.child, want.child);
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.offset, want.offset);
  EXPECT_EQ(got.length, want.length);
}

TEST(ElementSteps, ChildSearchVisitsMatchesInOrder) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a/><b/><a/></r>");  // r 1, a 2, b 3, a 4
  doc.RewindAll();
  ASSERT_TRUE(doc.NextElement(nullptr));
  ExpectCursor(doc, {0, 1, 0, NodeElement, 0, 0});
  ASSERT_TRUE(doc.NextChildElement("a"));
  ExpectCursor(doc, {0, 1, 2, NodeElement, 0, 0});
  ASSERT_TRUE(doc.NextChildElement("a"));
  ExpectCursor(doc, {0, 1, 4, NodeElement, 0, 0});
  // Both a elements are used up. The failed search leaves child at 4 instead of clearing it, so a
  // caller can still use the last match.
  EXPECT_FALSE(doc.NextChildElement("a"));
  ExpectCursor(doc, {0, 1, 4, NodeElement, 0, 0});
  EXPECT_FALSE(doc.NextElement(nullptr));  // r is the only top-level element
  ExpectCursor(doc, {0, 1, 4, NodeElement, 0, 0});
}

TEST(ElementSteps, NamesMatchTheWholeTagName) {
  // r 1, ab 2, a 3, A 4
  const char* text = "<r><ab/><a x='1'/><A/></r>";
  struct Case {
    const char* name;
    // Passed to SetOptions before the text is set; 0 means names compare case-sensitively.
    int32_t options;
    ElementIndex found;  // 0: none
  };
  // Null and "" match whatever element comes first, here ab at 2. Otherwise the name counts only
  // up to a delimiter such as [, /, a space, = or ]: "a[2]" finds element 3 although it is the
  // first a, so the index has no effect. What remains must equal the whole tag name, so "a" passes
  // over ab and "abc" finds nothing. With IgnoreNameCase "A" stops at a (3), which comes before A
  // (4).
  const Case cases[] = {
      {nullptr, 0, 2},
      {"", 0, 2},
      {"a", 0, 3},
      {"a[2]", 0, 3},
      {"a/b", 0, 3},
      {"a x", 0, 3},
      {"a=", 0, 3},
      {"a]", 0, 3},
      {"ab", 0, 2},
      {"abc", 0, 0},
      {"A", 0, 4},
      {"b", 0, 0},
      {"x", 0, 0},
      {"ab[1]", 0, 2},
      {"A", IgnoreNameCase, 3},
      {"AB", IgnoreNameCase, 2},
      {"a", IgnoreNameCase, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name == nullptr ? "(null)" : c.name) + " " +
                 std::to_string(c.options));
    // A new document per case makes the search start before the first child of r, not behind an
    // earlier match.
    MarkupDocument doc;
    doc.SetOptions(c.options);
    doc.SetDocumentText(text);
    ASSERT_TRUE(doc.NextElement(nullptr));
    ASSERT_TRUE(doc.Descend());
    EXPECT_EQ(doc.NextElement(c.name), c.found != 0);
    // Descend left the main position at 0 and a failed search does not move it, so found serves as
    // the expected index in both outcomes.
    EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), c.found);
    EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(),
              c.found != 0 ? NodeElement : 0);
    EXPECT_EQ(DocumentView(doc).Cursor().ParentPosition(), 1);
  }
}

TEST(ElementSteps, IgnoreNameCaseFindsTheRoot) {
  MarkupDocument doc;
  doc.SetDocumentText("<Root/>");
  EXPECT_FALSE(doc.NextElement("ROOT"));
  // The option takes effect on text that is already set. The failed search before it left no main
  // position, so this one starts from the top again.
  doc.SetOptions(IgnoreNameCase);
  EXPECT_TRUE(doc.NextElement("ROOT"));
  EXPECT_EQ(DocumentView(doc).Cursor().MainPosition(), 1);
}

TEST(ElementSteps, DescendAndAscendShiftOneLevel) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a><b/><c/></a><d/></r>");  // r 1 a 2 b 3 c 4 d 5
  ASSERT_TRUE(doc.NextElement(nullptr));
  // At the document level there is no parent to go up to, so Ascend refuses and the cursor stays
  // on r.
  EXPECT_FALSE(doc.Ascend());
  ExpectCursor(doc, {0, 1, 0, NodeElement, 0, 0});

  // Descend without a child: the main level starts over under r.
  ASSERT_TRUE(doc.Descend());
  ExpectCursor(doc, {1, 0, 0, 0, 0, 0});
  EXPECT_FALSE(doc.Descend());  // no main position
  ASSERT_TRUE(doc.NextElement(nullptr));
  ExpectCursor(doc, {1, 2, 0, NodeElement, 0, 0});

  // Ascend right after Descend restores all three positions.
  const Cursor states[] = {
      {1, 2, 4, NodeElement, 0, 0},
      {1, 2, 0, NodeElement, 0, 0},
      {0, 1, 5, NodeElement, 0, 0},
      {2, 4, 0, NodeElement, 0, 0},
  };
  // Traced for the first state: {1, 2, 4} descends to {2, 4, 0}, and Ascend has to find the parent
  // of element 2 again to get back to {1, 2, 4}. States without a child descend to a main position
  // of 0, where no node is current and the kind is 0.
  for (const Cursor& s : states) {
    SCOPED_TRACE(std::to_string(s.parent) + "/" + std::to_string(s.main) + "/" +
                 std::to_string(s.child));
    // Sets the positions directly instead of navigating to them. The three indexes must fit the
    // tree, as Ascend works out the outer parent from it.
    doc.CursorForTest().ResetPositions(s.parent, s.main, s.child);
    ASSERT_TRUE(doc.Descend());
    ExpectCursor(doc,
                 {s.main, s.child, 0, s.child != 0 ? NodeElement : 0, 0, 0});
    ASSERT_TRUE(doc.Ascend());
    ExpectCursor(doc, s);
  }
}

TEST(ElementSteps, ChildSearchFirstTakesTheMainPosition) {
  MarkupDocument doc;
  doc.SetDocumentText("x<r><a/><b/></r>");  // r 1, a 2, b 3
  doc.RewindAll();
  // No main position is set, so the search first takes r, stepping over the leading text x, and
  // then looks among its children.
  ASSERT_TRUE(doc.NextChildElement("b"));
  ExpectCursor(doc, {0, 1, 3, NodeElement, 0, 0});

  // The main position moved even though the search fails.
  doc.RewindAll();
  EXPECT_FALSE(doc.NextChildElement("z"));
  ExpectCursor(doc, {0, 1, 0, NodeElement, 0, 0});
}

// When there is no main position and none can be taken, the search has no element whose children
// it could visit. It must then leave the cursor alone, unlike the case where a main element is
// found but no child matches.
TEST(ElementSteps, ChildSearchWithoutAnyMainElementChangesNothing) {
  struct Case {
    const char* text;
    bool descend;  // into the first top-level element first
  };
  const Case cases[] = {
      {"<r/>", true},  // r has no child elements
      {"<r>text</r>", true},
      {"just text", false},  // no element at all
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MarkupDocument doc;
    doc.SetDocumentText(c.text);
    if (c.descend) {
      ASSERT_TRUE(doc.NextElement(nullptr));
      ASSERT_TRUE(doc.Descend());
    }
    // Taken at run time because the starting points differ: parent is 1 after descending into r
    // and 0 for the texts without elements.
    Cursor before = CursorOf(doc);
    EXPECT_FALSE(doc.NextChildElement(nullptr));
    EXPECT_FALSE(doc.NextChildElement("r"));
    ExpectCursor(doc, before);
  }
}

// Each rewind also clears the levels below it. After RewindChildren the main element is current,
// so the kind is still NodeElement; once main is cleared the kind drops to 0.
TEST(ElementSteps, RewindsClearFromTheChildUp) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a><b/></a></r>");  // r 1, a 2, b 3
  doc.CursorForTest().ResetPositions(1, 2, 3);
  doc.RewindChildren();
  ExpectCursor(doc, {1, 2, 0, NodeElement, 0, 0});
  doc.CursorForTest().ResetPositions(1, 2, 3);
  doc.RewindMain();
  ExpectCursor(doc, {1, 0, 0, 0, 0, 0});
  doc.CursorForTest().ResetPositions(1, 2, 3);
  doc.RewindAll();
  ExpectCursor(doc, {0, 0, 0, 0, 0, 0});
}

// MARK: NextNode

struct Step {
  int32_t mask;
  int32_t answer;
  Cursor after;
};

// The steps share one document and each continues where the one before stopped, so a wrong early
// step usually makes the later ones fail too. Look at the lowest failing step number first.
void Walk(MarkupDocument& doc, const Step* steps, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(doc.NextNode(steps[i].mask), steps[i].answer);
    ExpectCursor(doc, steps[i].after);
    // Compared with the cursor's kind, not with the answer: when NextNode returns 0 at the end,
    // the last node stays current and GetNodeType still reports it.
    EXPECT_EQ(doc.GetNodeType(), steps[i].after.kind);
  }
}

TEST(NextNode, WalksTheContentOfTheParent) {
  MarkupDocument doc;
  const std::string text = "<a>\n <b/>x<!--c--></a>";  // a 1, b 2
  // Guards the hand-counted offsets below: the blank is at 3, b at 5, x at 9, the comment at 10 to
  // 17 and the end tag at 18.
  ASSERT_EQ(text.size(), 22u);
  doc.SetDocumentText(text.c_str());
  ASSERT_TRUE(doc.NextElement(nullptr));
  ASSERT_TRUE(doc.Descend());
  // Mask 0 accepts all kinds. Main becomes 2 on reaching b and stays 2 on the text and comment
  // behind it, since it records the last element passed. Asking again at the end gives 0 without
  // moving.
  const Step steps[] = {
      {0, NodeBlank, {1, 0, 0, NodeBlank, 3, 2}},
      {0, NodeElement, {1, 2, 0, NodeElement, 0, 0}},
      {0, NodeText, {1, 2, 0, NodeText, 9, 1}},
      {0, NodeComment, {1, 2, 0, NodeComment, 10, 8}},
      {0, 0, {1, 2, 0, NodeComment, 10, 8}},
      {0, 0, {1, 2, 0, NodeComment, 10, 8}},
  };
  Walk(doc, steps, sizeof steps / sizeof steps[0]);
}

TEST(NextNode, WalksTheTopLevel) {
  MarkupDocument doc;
  doc.SetDocumentText("<?xml version=\"1.0\"?>\n<r/>");  // r 1
  doc.RewindAll();
  const Step steps[] = {
      {0,
       NodeProcessingInstruction,
       {0, 0, 0, NodeProcessingInstruction, 0, 21}},
      {0, NodeBlank, {0, 0, 0, NodeBlank, 21, 1}},
      {0, NodeElement, {0, 1, 0, NodeElement, 0, 0}},
      {0, 0, {0, 1, 0, NodeElement, 0, 0}},
  };
  Walk(doc, steps, sizeof steps / sizeof steps[0]);
}

// The text "in" at offset 7 belongs to b and is not reported; the walk goes from x at 3 to y at
// 13. Main still becomes 2, although b itself was skipped by the mask.
TEST(NextNode, MaskSkipsOtherKindsAndWholeElements) {
  MarkupDocument doc;
  doc.SetDocumentText("<a>x<b>in</b>y</a>");  // a 1, b 2
  ASSERT_TRUE(doc.NextElement(nullptr));
  ASSERT_TRUE(doc.Descend());
  const Step steps[] = {
      {NodeText, NodeText, {1, 0, 0, NodeText, 3, 1}},
      {NodeText, NodeText, {1, 2, 0, NodeText, 13, 1}},
      {NodeText, 0, {1, 2, 0, NodeText, 13, 1}},
  };
  Walk(doc, steps, sizeof steps / sizeof steps[0]);
}

TEST(NextNode, MasksCombineKinds) {
  // r 1, e 2, f 3
  const char* text =
      "<!DOCTYPE r><r><![CDATA[c]]><e/> <?p?><!--k--></q>t<1><f/></r>";
  struct Case {
    int32_t mask;
    // Kinds expected in document order; the loop below then asks once more and wants 0.
    std::vector<int32_t> answers;  // under r, then 0
  };
  const Case cases[] = {
      {0,
       {NodeCData, NodeElement, NodeBlank, NodeProcessingInstruction,
        NodeComment, NodeStrayEndTag, NodeText, NodeMalformed, NodeElement}},
      {NodeElement, {NodeElement, NodeElement}},
      {NodeComment | NodeStrayEndTag, {NodeComment, NodeStrayEndTag}},
      {NodeMalformed | NodeCData, {NodeCData, NodeMalformed}},
      {NodeDeclaration, {}},  // the declaration is not inside r
      {0x10000, {}},          // no kind has this bit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    MarkupDocument doc;
    doc.SetDocumentText(text);
    ASSERT_TRUE(doc.NextElement(nullptr));
    ASSERT_TRUE(doc.Descend());
    for (int32_t answer : c.answers) EXPECT_EQ(doc.NextNode(c.mask), answer);
    EXPECT_EQ(doc.NextNode(c.mask), 0);
  }
  // Without Descend the walk runs at the top level, where the declaration is the first node. It
  // spans the 12 characters before r.
  MarkupDocument doc;
  doc.SetDocumentText(text);
  EXPECT_EQ(doc.NextNode(NodeDeclaration), NodeDeclaration);
  ExpectCursor(doc, {0, 0, 0, NodeDeclaration, 0, 12});
}

TEST(NextNode, EndTagsOutsideTheParentAreStray) {
  MarkupDocument doc;
  doc.SetDocumentText("<r/></x>\n");  // r 1
  doc.RewindAll();
  const Step steps[] = {
      {0, NodeElement, {0, 1, 0, NodeElement, 0, 0}},
      {0, NodeStrayEndTag, {0, 1, 0, NodeStrayEndTag, 4, 4}},
      {0, NodeBlank, {0, 1, 0, NodeBlank, 8, 1}},
      {0, 0, {0, 1, 0, NodeBlank, 8, 1}},
  };
  Walk(doc, steps, sizeof steps / sizeof steps[0]);

  // Inside an element, only the parent's own end tag ends the walk.
  doc.SetDocumentText("<a></x></a>");
  ASSERT_TRUE(doc.NextElement(nullptr));
  ASSERT_TRUE(doc.Descend());
  EXPECT_EQ(doc.NextNode(0), NodeStrayEndTag);
  ExpectCursor(doc, {1, 0, 0, NodeStrayEndTag, 3, 4});
  EXPECT_EQ(doc.NextNode(0), 0);
}

TEST(NextNode, EmptyParentHasNoNodes) {
  const char* texts[] = {"<a/>", "<a>", "<a><b>x</a>"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    MarkupDocument doc;
    doc.SetDocumentText(text);
    ASSERT_TRUE(doc.NextElement(nullptr));
    ASSERT_TRUE(doc.Descend());
    if (std::string(text) == "<a><b>x</a>") {
      // b was never ended: it covers its start tag alone.
      ASSERT_TRUE(doc.NextElement(nullptr));
      ASSERT_TRUE(doc.Descend());
    }
    // The walk must fail without moving the cursor, whether the parent closes itself or has no end
    // tag.
    Cursor before = CursorOf(doc);
    EXPECT_EQ(doc.NextNode(0), 0);
    ExpectCursor(doc, before);
  }
}

TEST(NextNode, ContinuesFromTheCurrentNodeOrElement) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a>1</a>t<b/>u</r>");  // r 1, a 2, b 3
  ASSERT_TRUE(doc.NextElement(nullptr));
  ASSERT_TRUE(doc.Descend());
  ASSERT_TRUE(doc.NextElement("a"));
  // From an element: the node behind it.
  EXPECT_EQ(doc.NextNode(0), NodeText);
  // The "1" at offset 6 is inside a and is passed over, so the next node is the t at 11.
  ExpectCursor(doc, {1, 2, 0, NodeText, 11, 1});
  // From a non-element node, NextElement starts behind the element before
  // the node; Descend refuses; RewindChildren returns to that element.
  EXPECT_FALSE(doc.Descend());
  // Saved before RewindChildren drops the node, so that the text can be made current again below.
  Cursor onText = CursorOf(doc);
  doc.RewindChildren();
  ExpectCursor(doc, {1, 2, 0, NodeElement, 0, 0});
  doc.CursorForTest().ResetPositions(1, 2, 0);
  // Puts the cursor back on the text t with element 2 as the one before it, which is the state
  // NextElement has to continue from.
  doc.CursorForTest().OnNode(2, onText.kind,
                             TextSpan{onText.offset, onText.length});
  ASSERT_TRUE(doc.NextElement(nullptr));
  ExpectCursor(doc, {1, 3, 0, NodeElement, 0, 0});
  // Ascend from a node: the element before it becomes the child.
  EXPECT_EQ(doc.NextNode(0), NodeText);
  ExpectCursor(doc, {1, 3, 0, NodeText, 16, 1});
  ASSERT_TRUE(doc.Ascend());
  ExpectCursor(doc, {0, 1, 3, NodeElement, 0, 0});
}

TEST(NextNode, ContinuesBehindANodeOfTheScannersOwnKind) {
  // Node removal may leave an end tag (0) or malformed markup (-1) current.
  const int32_t kinds[] = {NodeEndTag, NodeError};
  for (int32_t kind : kinds) {
    SCOPED_TRACE(kind);
    MarkupDocument doc;
    doc.SetDocumentText("<r/></x><!--c-->");  // r 1
    doc.CursorForTest().ResetPositions(0, 1, 0);
    // The span covers the stray end tag, 4 characters from offset 4. The walk resumes at its end,
    // 4 + 4 = 8, where the comment starts.
    doc.CursorForTest().OnNode(1, kind, TextSpan{4, 4});
    EXPECT_EQ(doc.NextNode(0), NodeComment);
    ExpectCursor(doc, {0, 1, 0, NodeComment, 8, 8});
  }
}

// MARK: Named positions over a parsed document

TEST(NamedPositionsRecall, RestoresTheStoredLevel) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a><b/></a></r>");  // r 1, a 2, b 3
  const Cursor cases[] = {
      {1, 2, 3, NodeElement, 0, 0},  // child: parent and main follow it
      {1, 2, 0, NodeElement, 0, 0},  // main
      {2, 0, 0, 0, 0, 0},            // parent alone
      {0, 0, 0, 0, 0, 0},            // nothing
  };
  for (const Cursor& c : cases) {
    SCOPED_TRACE(std::to_string(c.parent) + "/" + std::to_string(c.main) + "/" +
                 std::to_string(c.child));
    doc.CursorForTest().ResetPositions(c.parent, c.main, c.child);
    // Reuses one name in all rounds, so each store must replace the entry of the round before.
    ASSERT_TRUE(doc.StorePosition("p"));
    // Clears the cursor so that the values checked next can only come from the recall.
    doc.RewindAll();
    ASSERT_TRUE(doc.RecallPosition("p"));
    ExpectCursor(doc, c);
    EXPECT_TRUE(doc.RecallPosition("p"));  // the entry stays
  }
}

// The cursor is on the text with main at 2 when it is stored. Recall brings back parent 1 and main
// 2 with kind NodeElement, so the place within the content is lost and a walk would continue from
// element a.
TEST(NamedPositionsRecall, NodeIsNotStoredButTheElementBeforeIt) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a/>t</r>");  // r 1, a 2
  ASSERT_TRUE(doc.NextChildElement("a"));
  ASSERT_TRUE(doc.Descend());  // a is the main position
  ASSERT_EQ(doc.NextNode(NodeText), NodeText);
  ASSERT_TRUE(doc.StorePosition("n"));
  doc.RewindAll();
  ASSERT_TRUE(doc.RecallPosition("n"));
  ExpectCursor(doc, {1, 2, 0, NodeElement, 0, 0});
}

TEST(NamedPositionsRecall, ReparseForgetsEveryName) {
  MarkupDocument doc;
  doc.SetDocumentText("<r><a/></r>");
  ASSERT_TRUE(doc.NextChildElement("a"));
  ASSERT_TRUE(doc.StorePosition("p"));
  ASSERT_TRUE(doc.StorePosition(""));
  // The same text again still counts as a new document. Both names are gone, including the empty
  // one, which is a name like the others, and the failed recalls leave the cursor at the document
  // level.
  doc.SetDocumentText("<r><a/></r>");
  EXPECT_FALSE(doc.RecallPosition("p"));
  EXPECT_FALSE(doc.RecallPosition(""));
  ExpectCursor(doc, {0, 0, 0, 0, 0, 0});
}

}  // namespace
}  // namespace zarvo
