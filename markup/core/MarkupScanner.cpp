// markup/core/MarkupScanner.cpp
// PENDING: scanner not built yet; every scan reports the end of the text.
#include "markup/core/MarkupScanner.h"

namespace zarvo {

int32_t ScanNode(MarkupScanner&, MarkupNode& node) {
  node.Kind = 0;
  node.Length = 0;
  return NodeEnd;
}
bool SkipBlanks(const char*, int32_t&) { return false; }
bool NextWord(MarkupScanner&) { return false; }
std::string TokenText(const MarkupScanner&) { return std::string(); }
bool MatchesName(const MarkupScanner&, const char*) { return false; }

}  // namespace zarvo
