// tests/support/win32/LongText.cpp
// A 32-bit process has no room for a text the module cannot index: the
// long text is not available and its tests skip.
#include "tests/support/LongText.h"

namespace zarvo_test {

LongText::LongText(size_t) {}
LongText::~LongText() {}

}  // namespace zarvo_test
