// markup/read/NamedPositions.cpp
// StorePosition and RecallPosition: the cursor saved as one element index
// and the level it held, in the document's NamedPositionTable. Names are
// compared byte for byte, whatever IgnoreNameCase says.

#include "markup/core/MarkupDocument.h"
#include "markup/positions/NamedPositionTable.h"

namespace zarvo {

bool MarkupDocument::StorePosition(const char* name) {
  if (name == nullptr) return false;
  StoredPosition position{Cursor.ParentPosition(), 0};
  if (Cursor.ChildPosition() != 0) {
    position = StoredPosition{Cursor.ChildPosition(), SavedChild};
  } else if (Cursor.MainPosition() != 0) {
    position = StoredPosition{Cursor.MainPosition(), SavedMain};
  }
  if (!NamedPositions) NamedPositions.reset(new NamedPositionTable);
  NamedPositions->Store(name, position);
  return true;
}

NamedPositionTable& MarkupDocument::PositionsForTest() {
  if (!NamedPositions) NamedPositions.reset(new NamedPositionTable);
  return *NamedPositions;
}

bool MarkupDocument::RecallPosition(const char* name) {
  if (name == nullptr || !NamedPositions) return false;
  const StoredPosition* stored = NamedPositions->Find(name);
  if (stored == nullptr) return false;
  const ElementIndex e = stored->Element;
  if ((stored->Marks & SavedChild) != 0) {
    const ElementIndex m = Elements.Record(e).Parent;
    Cursor.ResetPositions(Elements.Record(m).Parent, m, e);
  } else if ((stored->Marks & SavedMain) != 0) {
    Cursor.ResetPositions(Elements.Record(e).Parent, e, 0);
  } else {
    Cursor.ResetPositions(e, 0, 0);
  }
  return true;
}

}  // namespace zarvo
