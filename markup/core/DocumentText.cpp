// markup/core/DocumentText.cpp
// Growth and replacement of the document's characters.
#include "markup/core/DocumentText.h"

#include <algorithm>

namespace zarvo {

void DocumentText::Reserve(int64_t newLength) {
  if (newLength <= Capacity()) return;
  // Never more than the string can hold.
  int64_t grown = newLength + newLength / 2 + 128;
  int64_t limit =
      static_cast<int64_t>(std::min<size_t>(chars_.max_size(), INT32_MAX));
  chars_.reserve(
      static_cast<size_t>(std::max(newLength, std::min(grown, limit))));
}

void DocumentText::Replace(int32_t offset, int32_t removed,
                           std::string_view text) {
  int64_t length = Size();
  int64_t count = std::min<int64_t>(removed, length - offset);
  Reserve(length - count + static_cast<int64_t>(text.size()));
  ++changes_;
  chars_.replace(static_cast<size_t>(offset), static_cast<size_t>(count),
                 text.data(), text.size());
}

}  // namespace zarvo
