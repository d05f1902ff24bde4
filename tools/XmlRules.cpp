// tools/XmlRules.cpp
#include "XmlRules.h"

#include <cstdio>

namespace zarvo_tool {

// Checks UTF-8 text against the XML character and name rules and words a reason when it breaks
// them. DecodeUtf8 reads one code point at a time, the Is functions classify it, and the WhyNot
// functions walk the text with both, returning an empty string when the text is acceptable. The
// comment, instruction and reference checks run WhyNotXmlText first, so their own scans start from
// well-formed text. Nothing is kept between calls. Offsets in messages count bytes from 1, and
// DecodeUtf8 needs a start offset below the text's size.
Utf8Char DecodeUtf8(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char b0 = byte(at);
  if (b0 < 0x80) return {b0, 1};
  size_t length;
  uint32_t code;
  uint32_t least;
  // 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could only begin overlong forms, so
  // neither is accepted as a lead byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, code = b0 & 0x1Fu, least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, code = b0 & 0x0Fu, least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, code = b0 & 0x07u, least = 0x10000;
  } else {
    return {0, 0};
  }
  if (text.size() - at < length) return {0, 0};
  for (size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(at + i);
    if ((b & 0xC0) != 0x80) return {0, 0};
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = code << 6 | (b & 0x3Fu);
  }
  // least rejects overlong forms such as E0 80 80, which decodes to 0. The upper limit is still
  // needed because F4 90 80 80 gives 0x110000.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return {0, 0};
  return {code, length};
}

bool IsXmlChar(uint32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsNameStartChar(uint32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == ':';
  }
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) ||
         (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
         (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c) {
  if (IsNameStartChar(c)) return true;
  return c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

std::string ShowCharacter(uint32_t c) {
  char buffer[32];
  // The range starts after the blank, so a blank appears as U+0020 and not as an invisible mark
  // between quotes.
  if (c >= 0x21 && c < 0x7F) {
    snprintf(buffer, sizeof buffer, "'%c'", static_cast<char>(c));
  } else {
    snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  }
  return buffer;
}

std::string WhyNotXmlName(std::string_view text, const char* what) {
  const std::string quoted = "\"" + std::string(text) + "\"";
  if (text.empty()) return std::string("the empty text is not ") + what;
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text, at);
    if (c.Length == 0) {
      return quoted + " is not " + what + ": it is not valid UTF-8 at byte " +
             std::to_string(at + 1);
    }
    // Tested before IsNameChar so that a leading "-" or digit, legal later in a name, gets the
    // message about the start.
    if (at == 0 && !IsNameStartChar(c.Code)) {
      return quoted + " is not " + what + ": a name cannot start with " +
             ShowCharacter(c.Code);
    }
    if (!IsNameChar(c.Code)) {
      return quoted + " is not " + what + ": a name cannot hold " +
             ShowCharacter(c.Code);
    }
    at += c.Length;
  }
  return std::string();
}

std::string WhyNotXmlText(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text, at);
    if (c.Length == 0)
      return "the text is not valid UTF-8 at byte " + std::to_string(at + 1);
    if (!IsXmlChar(c.Code)) {
      return "the text holds " + ShowCharacter(c.Code) + " at byte " +
             std::to_string(at + 1) + ", a character XML does not allow";
    }
    at += c.Length;
  }
  return std::string();
}

std::string WhyNotXmlDataKeepingReferences(std::string_view text) {
  std::string problem = WhyNotXmlText(text);
  if (!problem.empty()) return problem;
  for (size_t at = text.find('&'); at != std::string_view::npos;
       at = text.find('&', at + 1)) {
    const size_t end = text.find(';', at);
    const std::string where = " at byte " + std::to_string(at + 1);
    if (end == std::string_view::npos) {
      return "the text holds a \"&\" that begins no reference" + where +
             " (a reference ends with \";\")";
    }
    const std::string_view inside = text.substr(at + 1, end - at - 1);
    // Only the form of a named reference is checked, not whether the entity is declared. "&;"
    // fails too, since an empty name is no name.
    if (inside.empty() || inside[0] != '#') {
      if (!WhyNotXmlName(inside, "a name").empty())
        return "the text holds a \"&\" that begins no reference" + where;
      continue;
    }
    // Only a small x marks hexadecimal. "&#X41;" is read as decimal digits "X41" and refused as
    // malformed.
    const bool hex = inside.size() > 1 && inside[1] == 'x';
    const std::string_view digits = inside.substr(hex ? 2 : 1);
    uint32_t code = 0;
    bool valid = !digits.empty();
    for (char c : digits) {
      const int value = c >= '0' && c <= '9'          ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
      if (value < 0) {
        valid = false;
        break;
      }
      code = code * (hex ? 16u : 10u) + static_cast<uint32_t>(value);
      // Resetting the value at each step keeps long digit runs from wrapping round to an allowed
      // code: 0x110000 times 16 plus 15 still fits in 32 bits.
      if (code > 0x10FFFF) code = 0x110000;  // stays out of range
    }
    if (!valid) return "the text holds a malformed character reference" + where;
    if (!IsXmlChar(code)) {
      return "the text holds a reference to " + ShowCharacter(code) + where +
             ", a character XML does not allow";
    }
  }
  return std::string();
}

std::string WhyNotXmlComment(std::string_view text) {
  std::string problem = WhyNotXmlText(text);
  if (!problem.empty()) return problem;
  const size_t dashes = text.find("--");
  if (dashes != std::string_view::npos) {
    return "a comment cannot hold \"--\" (at byte " +
           std::to_string(dashes + 1) + ")";
  }
  // A last "-" would meet the closing mark and put "--" inside the comment.
  if (!text.empty() && text.back() == '-')
    return "a comment cannot end with \"-\"";
  return std::string();
}

std::string WhyNotXmlInstruction(std::string_view text) {
  std::string problem = WhyNotXmlText(text);
  if (!problem.empty()) return problem;
  // The target runs to the first blank or to the end. Empty text, or text with a leading blank,
  // gives an empty target, which WhyNotXmlName refuses.
  size_t end = 0;
  while (end < text.size() &&
         !IsXmlSpace(static_cast<unsigned char>(text[end])))
    ++end;
  return WhyNotXmlName(text.substr(0, end), "an instruction's target");
}

}  // namespace zarvo_tool
