// markup/read/ReadSpans.h
// Small helpers of the readers: a span of the text as a view, the
// scanner's token as a span, and a value as read (decoded only when it
// holds a reference).
#ifndef ZARVO_MARKUP_READ_READSPANS_H
#define ZARVO_MARKUP_READ_READSPANS_H

#include <string>
#include <string_view>

#include "markup/core/DocumentText.h"
#include "markup/core/MarkupScanner.h"
#include "markup/core/EntityEscaping.h"

namespace zarvo {

inline std::string_view SpanView(const char* text, TextSpan span) {
  return std::string_view(text + span.Offset, static_cast<size_t>(span.Length));
}

// TextSpan of the scanner's token.
inline TextSpan TokenSpan(const MarkupScanner& scanner) {
  return TextSpan{scanner.TokenStart,
                  scanner.TokenEnd - scanner.TokenStart + 1};
}

// A value as read: unchanged when it holds no "&", else decoded into
// `decoded`.
inline std::string_view ValueView(const char* text, TextSpan value,
                                  std::string& decoded) {
  const std::string_view raw = SpanView(text, value);
  if (raw.find('&') == std::string_view::npos) return raw;
  decoded = UnescapeText(raw.data(), value.Length);
  return decoded;
}

}  // namespace zarvo

#endif  // ZARVO_MARKUP_READ_READSPANS_H
