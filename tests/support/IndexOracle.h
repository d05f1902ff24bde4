// tests/support/IndexOracle.h
// Judges whether a document's element index is exact for its text. Plain
// C++ without a test framework, so unit tests and fuzz targets share it.
#ifndef ZARVO_TESTS_SUPPORT_INDEXORACLE_H
#define ZARVO_TESTS_SUPPORT_INDEXORACLE_H

#include <string>

namespace zarvo {
class MarkupDocument;
}

namespace zarvo_test {

enum OracleMode {
  // Compares with a fresh parse only when that parse is well formed.
  CompareWhenWellFormed = 0,
  // Compares with a fresh parse of every text.
  CompareAlways = 1,
  // Links, offsets, cursor and named positions only: for an index that by
  // design covers only a part of its text (a parse that ran out of memory
  // keeps what it had parsed).
  StructureOnly = 2
};

// "" when the index is exact, else a description of the first violation:
// - record 0 spans the text; every record reachable from it is live, its
//   links form the sibling chain (IsFirstChild on exactly the first child,
//   circular PrevSibling, Parent), it lies inside its parent's content and
//   after its previous sibling, and its flags fit its lengths;
//   every other record handed out is released (Flags exactly Released);
// - the records whose Start counts from the end of the text are exactly
//   TailRecord and those after it in document order;
// - every live record starts on the "<" of a start tag of StartTagLength
//   characters that closes itself exactly when the record has no end tag
//   and no NotEnded; an end tag, when recorded, lies at the content's end,
//   has EndTagLength characters and names the element (letter case aside,
//   since the options may have changed after the parse);
// - scanning the whole text finds a start tag exactly where a live record
//   begins;
// - the cursor names live records where its invariants say, and a current
//   node lies inside the text;
// - stored named positions keep their layout and name no released record;
// - a fresh parse of the text, under the same options, gives the same tree
//   of records (offsets, lengths, flags apart from ParseFailed on the
//   document record, shape), as mode says. This part assumes the options
//   are those the index was built and edited under: a change of
//   IgnoreNameCase alone can change how a fresh parse matches end tags.
std::string CheckIndex(const zarvo::MarkupDocument& doc,
                       OracleMode mode = CompareWhenWellFormed);

}  // namespace zarvo_test

#endif  // ZARVO_TESTS_SUPPORT_INDEXORACLE_H
