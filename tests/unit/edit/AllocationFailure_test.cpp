// tests/unit/edit/AllocationFailure_test.cpp
// Every edit under every possible allocation failure: the edit either
// completes, or it throws std::bad_alloc (which the interface answers as
// false) with text, index, cursor and stored names exactly as before.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <string>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/positions/NamedPositionTable.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/IndexOracle.h"

namespace zarvo {
namespace {

// Text, cursor and every live record in preorder with its depth.
std::string Snapshot(const MarkupDocument& doc) {
  // Snapshots are compared as whole strings, so state that is not printed here could change in a
  // failed edit without this test noticing.
  std::ostringstream out;
  out << doc.GetDocumentText() << "|"
      << DocumentView(doc).Cursor().ParentPosition() << ","
      << DocumentView(doc).Cursor().MainPosition() << ","
      << DocumentView(doc).Cursor().ChildPosition() << ","
      << DocumentView(doc).Cursor().NodeKind() << ","
      << DocumentView(doc).Cursor().NodeOffset() << ","
      << DocumentView(doc).Cursor().NodeLength() << "|";
  // The walk begins at record 0 with depth 0. Depth is printed with each record, so two trees that
  // list the same records in the same order but nest them differently still give different
  // strings.
  std::vector<std::pair<ElementIndex, int>> stack{{0, 0}};
  while (!stack.empty()) {
    auto [e, depth] = stack.back();
    stack.pop_back();
    const ElementRecord& r = DocumentView(doc).Elements().Record(e);
    out << e << ":" << depth << ":" << DocumentView(doc).Elements().StartOf(e)
        << ":" << r.Length << ":" << r.TagLengths << ":" << r.Flags << ";";
    // Children are gathered in sibling order and pushed in reverse, so the first child is popped
    // first and its whole subtree is printed before the next sibling. Index 0 ends the sibling
    // chain.
    std::vector<ElementIndex> children;
    for (ElementIndex c = r.FirstChild; c != 0;
         c = DocumentView(doc).Elements().Record(c).NextSibling)
      children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, depth + 1});
  }
  if (doc.StoredPositions()) {
    doc.StoredPositions()->ForEach(
        [&](const char* name, size_t length, StoredPosition position) {
          out << std::string(name, length) << "=" << position.Element << "/"
              << position.Marks << ";";
        });
  }
  return out.str();
}

// The position step runs while allocation works normally, the edit step while it is limited. Both
// are repeated on a new document for each limit, so they must do the same work every time.
struct FailureCase {
  const char* label;
  std::function<void(MarkupDocument&)> position;
  std::function<bool(MarkupDocument&)> edit;
};

// Seven elements fill the table a parse of this text sizes (8 records), so
// a new record has to grow it; the text grows past its capacity too.
const char* const Full = "<r><a/><a/><a/><a/><a/><a>text</a></r>";

void InsideRoot(MarkupDocument& d) {
  d.NextElement(nullptr);
  d.Descend();
}
// Six steps by name pass the five empty elements and end on the sixth, which holds text. The
// stored name gives the snapshots a position to compare when that element is edited or removed.
void OnLastA(MarkupDocument& d) {
  InsideRoot(d);
  for (int i = 0; i < 6; ++i) d.NextElement("a");
  d.StorePosition("last");
}

TEST(AllocationFailure, EditsCompleteOrChangeNothing) {
  const FailureCase cases[] = {
      {"AddElement", InsideRoot,
       [](MarkupDocument& d) {
         return Insertion(d).PlaceElement("name", "data that <needs> escaping",
                                          0);
       }},
      {"AddChildElement opening an empty element",
       [](MarkupDocument& d) {
         // The main position is the first a element, which is empty, so placing a child has to
         // split its single tag into a start and an end tag as well as add a record.
         InsideRoot(d);
         d.NextElement("a");
       },
       [](MarkupDocument& d) {
         return Insertion(d).PlaceElement("n", nullptr, AsChild);
       }},
      {"AddNode element", InsideRoot,
       [](MarkupDocument& d) {
         return Insertion(d).PlaceNode(NodeElement, "e k='v'", 0);
       }},
      {"AddNode comment", InsideRoot,
       [](MarkupDocument& d) {
         return Insertion(d).PlaceNode(NodeComment, "c", 0);
       }},
      {"SetAttribute", OnLastA,
       [](MarkupDocument& d) {
         return AttributeDataEdit(d).SetAttributeValue(Target::Main, "key",
                                                       "a \"quoted\" value");
       }},
      {"SetElementText", OnLastA,
       [](MarkupDocument& d) {
         return AttributeDataEdit(d).SetElementData(Target::Main,
                                                    "a longer text & more", 0);
       }},
      {"AddSubDocument", InsideRoot,
       [](MarkupDocument& d) {
         return SubDocumentEdit(d).PlaceSubDocument("<s><t/><u>x</u></s>", 0);
       }},
      {"AddSubDocument with an error", InsideRoot,
       [](MarkupDocument& d) {
         // The answer is taken from the reference run and not fixed here. The edit must still
         // change the document, because the loop below counts only a changed document as
         // completed.
         return SubDocumentEdit(d).PlaceSubDocument("<s><1>", 0);
       }},
      {"ReplaceElementContent", OnLastA,
       [](MarkupDocument& d) {
         return SubDocumentEdit(d).ReplaceElementContent("<c/><d>y</d>");
       }},
      {"RemoveElement", OnLastA,
       [](MarkupDocument& d) {
         return Removal(d).RemoveElement(Target::Main);
       }},
      {"RemoveNode", OnLastA,
       [](MarkupDocument& d) { return Removal(d).RemoveCurrentNode(); }},
  };
  for (int32_t options : {0, static_cast<int32_t>(FitLineBreaks)})
    for (const FailureCase& c : cases) {
      SCOPED_TRACE(c.label);
      SCOPED_TRACE(options);
      MarkupDocument reference;
      reference.SetOptions(options);
      reference.SetDocumentText(Full);
      // Record 0, the root and its six children make 8 records. If the table had room to spare, an
      // edit adding an element would not need to grow it and that failure would go untested.
      ASSERT_EQ(DocumentView(reference).Elements().RecordsUsed(),
                DocumentView(reference).Elements().Capacity());
      c.position(reference);
      const bool answer = c.edit(reference);
      const std::string after = Snapshot(reference);
      bool completed = false;
      // Each round permits one more allocation than the last, so the failure moves through the
      // edit one allocation at a time until a round has enough to finish.
      for (long allowed = 0; allowed < 400 && !completed; ++allowed) {
        SCOPED_TRACE(allowed);
        MarkupDocument doc;
        doc.SetOptions(options);
        doc.SetDocumentText(Full);
        c.position(doc);
        // Taking the snapshot allocates, so it has to be done before the limit is set.
        const std::string before = Snapshot(doc);
        bool threw = false, result = false;
        zarvo_test::FailAllocationsAfter(allowed);
        try {
          result = c.edit(doc);
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        // The limit must be lifted before the snapshots and checks below, which allocate memory
        // themselves.
        zarvo_test::Disarm();
        // A throw leads here even if the document did change, so that the comparison below reports
        // the partial edit.
        if (threw || Snapshot(doc) == before) {
          // Failed for want of memory (thrown, or refused): nothing changed.
          EXPECT_TRUE(threw || !result);
          EXPECT_EQ(Snapshot(doc), before);
        } else {
          completed = true;
          EXPECT_EQ(result, answer);
          EXPECT_EQ(Snapshot(doc), after);
        }
        EXPECT_EQ(zarvo_test::CheckIndex(doc, zarvo_test::CompareAlways), "");
      }
      // Without this check, an edit that changed nothing under any limit would pass every round.
      EXPECT_TRUE(completed);
    }
}

}  // namespace
}  // namespace zarvo
