// markup/read/EntityEscaping.cpp
// PENDING: escaping not built yet.
#include "markup/read/EntityEscaping.h"

namespace zarvo {

std::string EscapeText(const char*, uint32_t) { return {}; }
std::string UnescapeText(const char*, int32_t) { return {}; }

}  // namespace zarvo
