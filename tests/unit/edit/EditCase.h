// tests/unit/edit/EditCase.h
// One table row per edit: a document, a cursor set-up, an edit, and the
// answer and text expected. Every row ends with the index oracle (by
// default compared with a fresh parse when that is well formed), and a
// refused edit must leave text and cursor exactly as they were.
#ifndef ZARVO_TESTS_UNIT_EDIT_EDITCASE_H
#define ZARVO_TESTS_UNIT_EDIT_EDITCASE_H

#include <gtest/gtest.h>

#include "markup/core/DocumentView.h"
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
    return {DocumentView(d).Cursor().ParentPosition(),
            DocumentView(d).Cursor().MainPosition(),
            DocumentView(d).Cursor().ChildPosition(),
            DocumentView(d).Cursor().NodeKind(),
            DocumentView(d).Cursor().NodeOffset(),
            DocumentView(d).Cursor().NodeLength()};
  }
  bool operator==(const Cursor& o) const {
    return parent == o.parent && main == o.main && child == o.child &&
           kind == o.kind && offset == o.offset && length == o.length;
  }
};

inline void RunEditCase(
    const EditCase& c, MarkupDocument& doc,
    zarvo_test::OracleMode mode = zarvo_test::CompareWhenWellFormed) {
  SCOPED_TRACE(c.label);
  doc.SetDocumentText(c.text);
  if (c.position != nullptr) c.position(doc);
  ASSERT_EQ(zarvo_test::CheckIndex(doc, mode), "") << "before the edit";
  Cursor before = Cursor::Of(doc);
  EXPECT_EQ(c.edit(doc), c.answer);
  EXPECT_EQ(doc.GetDocumentText(), c.result != nullptr ? c.result : c.text);
  if (c.result == nullptr && !c.answer) {
    EXPECT_TRUE(Cursor::Of(doc) == before) << "cursor moved";
  }
  EXPECT_EQ(zarvo_test::CheckIndex(doc, mode), "");
}

inline void RunEditCases(
    const EditCase* begin, const EditCase* end,
    zarvo_test::OracleMode mode = zarvo_test::CompareWhenWellFormed) {
  for (const EditCase* c = begin; c != end; ++c) {
    MarkupDocument doc;
    RunEditCase(*c, doc, mode);
  }
}

// Cursor set-ups shared by the tables.
inline void MainOnRoot(MarkupDocument& d) {
  d.NextElement(nullptr);
}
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
