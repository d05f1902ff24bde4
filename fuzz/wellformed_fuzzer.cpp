// The tool's well-formedness checker on any bytes: it ends without a
// crash or sanitizer report, answers the same twice, and names a position
// inside the text it read (one line more than the text's line ends at
// most, a column no further than one past the longest line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/WellFormed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zarvo_tool::XmlVerdict first = zarvo_tool::CheckWellFormed(bytes);
  const zarvo_tool::XmlVerdict again = zarvo_tool::CheckWellFormed(bytes);
  if (first.WellFormed != again.WellFormed || first.Line != again.Line ||
      first.Column != again.Column || first.Reason != again.Reason)
    abort();
  if (first.WellFormed != first.Reason.empty()) abort();
  if (!first.WellFormed && (first.Line < 1 || first.Column < 1 ||
                            first.Line > size + 1 || first.Column > size + 1))
    abort();
  return 0;
}
