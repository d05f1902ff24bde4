// markup/read/NamedPositions.cpp
// PENDING: named positions not built yet.
#include "markup/core/MarkupDocument.h"
#include "markup/read/NamedPositionTable.h"

namespace zarvo {

int NameBucket(const char*) { return 0; }
bool MarkupDocument::StorePosition(const char*) { return false; }
bool MarkupDocument::RecallPosition(const char*) { return false; }

}  // namespace zarvo
