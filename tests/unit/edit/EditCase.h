// tests/unit/edit/EditCase.h
// One table row per edit: a document, a cursor set-up, an edit, and the
// answer and text expected. Every row ends with the index oracle, and a
// refused edit must leave text and cursor exactly as they were.
#ifndef ZARVO_TESTS_UNIT_EDIT_EDITCASE_H
#define ZARVO_TESTS_UNIT_EDIT_EDITCASE_H

#include <gtest/gtest.h>

#include "markup/core/MarkupDocument.h"
#include "tests/support/IndexOracle.h"

namespace zarvo {

struct EditCase {
  const char* label;
  const char* text;
  void (*position)(MarkupDocument&);
  bool (*edit)(MarkupDocument&);
  bool answer;
  const char* result;  // nullptr: the text stays as it was
};

struct Cursor {
  ElementIndex parent, main, child;
  int32_t kind, offset, length;
  static Cursor Of(const MarkupDocument& d) {
    return {d.ParentPosition, d.MainPosition, d.ChildPosition,
            d.NodeKind,       d.NodeOffset,   d.NodeLength};
  }
  bool operator==(const Cursor& o) const {
    return parent == o.parent && main == o.main && child == o.child &&
           kind == o.kind && offset == o.offset && length == o.length;
  }
};

inline void RunEditCase(const EditCase& c, MarkupDocument& doc) {
  SCOPED_TRACE(c.label);
  doc.SetDocumentText(c.text);
  if (c.position != nullptr) c.position(doc);
  ASSERT_EQ(zarvo_test::CheckIndex(doc), "") << "before the edit";
  Cursor before = Cursor::Of(doc);
  EXPECT_EQ(c.edit(doc), c.answer);
  EXPECT_EQ(doc.GetDocumentText(), c.result != nullptr ? c.result : c.text);
  if (c.result == nullptr && !c.answer) {
    EXPECT_TRUE(Cursor::Of(doc) == before) << "cursor moved";
  }
  EXPECT_EQ(zarvo_test::CheckIndex(doc), "");
}

inline void RunEditCases(const EditCase* begin, const EditCase* end) {
  for (const EditCase* c = begin; c != end; ++c) {
    MarkupDocument doc;
    RunEditCase(*c, doc);
  }
}

// Cursor set-ups shared by the tables.
inline void MainOnRoot(MarkupDocument& d) { d.NextElement(nullptr); }
inline void InsideRoot(MarkupDocument& d) {
  d.NextElement(nullptr);
  d.Descend();
}
inline void MainOnFirstChild(MarkupDocument& d) {
  InsideRoot(d);
  d.NextElement(nullptr);
}

}  // namespace zarvo

#endif  // ZARVO_TESTS_UNIT_EDIT_EDITCASE_H
