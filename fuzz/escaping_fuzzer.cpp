// fuzz/escaping_fuzzer.cpp
// EscapeText and UnescapeText on arbitrary bytes, always on heap copies of
// exact size, so a read past either input is a sanitizer report:
// - UnescapeText (EscapeText (t, flags)) == t for every flag word without
//   KeepReferences, and EscapeText leaves no "<" or ">" (nor quotes with
//   EscapeQuotes);
// - UnescapeText (text, n) reads nothing at or past n: on a copy of n bytes
//   with no terminator, and it answers the same as on a longer text cut at
//   n; its result is never longer than its input.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "tests/support/FuzzSupport.h"
#include "markup/core/EntityEscaping.h"
#include "zarvo/zarvo_xml.h"

using namespace zarvo;
using zarvo_fuzz::Fail;
using zarvo_fuzz::FuzzInput;

namespace {

// n bytes on the heap with no terminator (or with one when asked).
std::unique_ptr<char[]> Copy(const std::string& s, bool terminated) {
  std::unique_ptr<char[]> copy(new char[s.size() + (terminated ? 1 : 0)]);
  memcpy(copy.get(), s.data(), s.size());
  if (terminated) copy[s.size()] = '\0';
  return copy;
}

std::string Unescape(const std::string& s) {
  std::unique_ptr<char[]> exact = Copy(s, false);
  return UnescapeText(exact.get(), static_cast<int32_t>(s.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  uint32_t flags = in.Word();
  uint32_t cut = in.Word();
  std::string bytes = in.Rest();

  // Escaping: the text as a C string, up to its first NUL.
  std::string text = bytes.substr(0, bytes.find('\0'));
  std::unique_ptr<char[]> terminated = Copy(text, true);
  std::string escaped = EscapeText(terminated.get(), flags);
  if (escaped.find_first_of("<>") != std::string::npos)
    Fail("EscapeText left < or >");
  if ((flags & EscapeQuotes) != 0 &&
      escaped.find_first_of("'\"") != std::string::npos)
    Fail("EscapeText with EscapeQuotes left a quote");
  if ((flags & KeepReferences) == 0) {
    if (Unescape(escaped) != text) Fail("unescaping the escaped text differs");
    std::unique_ptr<char[]> e = Copy(escaped, true);
    if (UnescapeText(e.get(), -1) != text)
      Fail("unescaping up to the NUL differs");
  }
  std::string quoted = EscapeText(terminated.get(), EscapeQuotes);
  if (Unescape(quoted) != text) Fail("EscapeQuotes round trip differs");

  // Unescaping arbitrary bytes, NULs included, by length.
  std::string whole = Unescape(bytes);
  if (whole.size() > bytes.size()) Fail("UnescapeText grew its input");
  if (!bytes.empty()) {
    size_t n = cut % (bytes.size() + 1);
    std::string prefix = bytes.substr(0, n);
    std::unique_ptr<char[]> longer = Copy(bytes, false);
    if (UnescapeText(longer.get(), static_cast<int32_t>(n)) != Unescape(prefix))
      Fail("UnescapeText looked past its length");
  }
  if (UnescapeText(nullptr, -1) != "" || EscapeText(nullptr, flags) != "")
    Fail("a null text is not the empty text");
  return 0;
}
