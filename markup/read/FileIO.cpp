// markup/read/FileIO.cpp
// PENDING: file load and save not built yet.
#include "markup/core/MarkupDocument.h"

namespace zarvo {

bool MarkupDocument::LoadFromFile(const char*) { return false; }
bool MarkupDocument::SaveToFile(const char*) const { return false; }

}  // namespace zarvo
