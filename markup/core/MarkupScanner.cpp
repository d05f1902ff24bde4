// markup/core/MarkupScanner.cpp
// Cuts NUL-terminated markup into nodes and words, in place. ScanNode is one
// state machine over the characters of a node; stretches in which no rule
// can fire (text runs, names, attribute lists, quoted values, comment and
// CDATA bodies) are passed over with one character-class table lookup per
// byte. Nothing here allocates except a start tag's name (kept in the
// node's string, which reuses its buffer) and TokenText.
#include "markup/core/MarkupScanner.h"

#include <cstring>

namespace zarvo {

namespace {

// MARK: Character classes

// Bits of CharClass. Every stop set used by a skip loop contains NUL, so no
// loop can run past the end of the text.
enum : uint16_t {
  ClassNul = 1 << 0,
  ClassBlank = 1 << 1,      // " \t\n\r"
  ClassLt = 1 << 2,         // "<"
  ClassGt = 1 << 3,         // ">"
  ClassDQuote = 1 << 4,     // '"'
  ClassSQuote = 1 << 5,     // "'"
  ClassNameEnd = 1 << 6,    // " \t\n\r/>" and NUL
  ClassNameStart = 1 << 7,  // ASCII letter, "_", ":", any byte above 0x60
  ClassWordEnd = 1 << 8,    // " \t\n\r<>=\\/?!" and NUL
  ClassBeforeSlash = 1 << 9 // " \t\n\r'\"": may precede the "/" of "/>"
};

struct CharClassTable {
  uint16_t bits[256];
  constexpr CharClassTable() : bits() {
    bits[0] = ClassNul | ClassNameEnd | ClassWordEnd;
    const char blanks[] = " \t\n\r";
    for (int i = 0; i < 4; ++i) {
      bits[static_cast<unsigned char>(blanks[i])] |=
          ClassBlank | ClassNameEnd | ClassWordEnd | ClassBeforeSlash;
    }
    bits['<'] |= ClassLt | ClassWordEnd;
    bits['>'] |= ClassGt | ClassNameEnd | ClassWordEnd;
    bits['/'] |= ClassNameEnd | ClassWordEnd;
    bits['='] |= ClassWordEnd;
    bits['\\'] |= ClassWordEnd;
    bits['?'] |= ClassWordEnd;
    bits['!'] |= ClassWordEnd;
    bits['"'] |= ClassDQuote | ClassBeforeSlash;
    bits['\''] |= ClassSQuote | ClassBeforeSlash;
    for (int c = 'A'; c <= 'Z'; ++c) bits[c] |= ClassNameStart;
    bits['_'] |= ClassNameStart;
    bits[':'] |= ClassNameStart;
    for (int c = 0x61; c <= 0xFF; ++c) bits[c] |= ClassNameStart;
  }
};

constexpr CharClassTable CharClass;

inline bool HasClass(unsigned char ch, uint16_t mask) {
  return (CharClass.bits[ch] & mask) != 0;
}

// Stop sets of the skip loops, one per scanning state.
const uint16_t StopText = ClassNul | ClassLt;
const uint16_t StopGt = ClassNul | ClassGt;
const uint16_t StopDoctype = ClassNul | ClassLt | ClassGt;
const uint16_t StopTag = ClassNul | ClassGt | ClassDQuote | ClassSQuote;
const uint16_t StopError = StopTag | ClassLt;

inline int32_t Skip(const unsigned char* t, int32_t p, uint16_t stop) {
  while (!HasClass(t[p], stop)) ++p;
  return p;
}

enum ScanMode {
  ModeNone,
  ModeBlank,
  ModeAfterLt,
  ModeAfterBang,
  ModeAfterBangDash,
  ModeAfterBangBracket
};

enum Terminator {
  SeekNothing,
  SeekGt,       // ">"
  SeekPi,       // "?>"
  SeekComment,  // "-->"
  SeekCData,    // "]]>"
  SeekLt        // the next "<": end of a text node
};

inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

// MARK: ScanNode

// State of one node: kind, mode, InDoctype, the quote flags, the sought
// terminator and the start of a name being read. Prev and PrevPrev (the two
// characters before a start tag's ">") are not tracked: every character of a
// start tag after its name is "seen", so they are the characters just before
// the ">" as long as those lie behind the end of the name (bodyStart).
int32_t ScanNode(MarkupScanner& scanner, MarkupNode& node) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(scanner.Text);
  const int32_t start = scanner.NextOffset;
  node.Start = start;
  node.Flags = 0;
  if (t[start] == '\0') {
    node.Kind = 0;
    node.Length = 0;
    return NodeEnd;
  }

  int32_t kind = NodeError;
  int32_t end = start;
  ScanMode mode = ModeNone;
  Terminator seek = SeekNothing;
  bool inDoctype = false;
  bool inSingle = false;
  bool inDouble = false;
  int32_t nameStart = -1;
  int32_t bodyStart = start;  // first character after the current tag name
  int32_t p = start;

  // Start mode: the node's first character.
  {
    const unsigned char c0 = t[p];
    if (c0 == '<') {
      mode = ModeAfterLt;
      ++p;
    } else if (HasClass(c0, ClassBlank)) {
      kind = NodeBlank;
      do {
        ++p;
      } while (HasClass(t[p], ClassBlank));
      if (t[p] == '\0' || t[p] == '<') {
        scanner.NextOffset = p;
        node.Kind = NodeBlank;
        node.Length = p - start;
        return NodeBlank;
      }
      kind = NodeText;
      seek = SeekLt;
    } else {
      kind = NodeText;
      seek = SeekLt;
    }
    if (kind == NodeText) {
      // Character data runs to the next "<" or the end of the text; a ">"
      // in it ends nothing.
      p = Skip(t, p, StopText);
      scanner.NextOffset = p;
      node.Kind = NodeText;
      node.Length = p - start;
      return NodeText;
    }
  }

  for (;; ++p) {
    // Pass over the characters on which no rule can act in this state.
    if (nameStart >= 0) {
      p = Skip(t, p, ClassNameEnd);
    } else if (seek != SeekNothing) {
      switch (seek) {
        case SeekGt:
          if (kind == NodeElement || kind == NodeDeclaration) {
            if (inDouble) {
              p = Skip(t, p, ClassNul | ClassDQuote);
            } else if (inSingle) {
              p = Skip(t, p, ClassNul | ClassSQuote);
            } else {
              p = Skip(t, p, StopTag);
            }
          } else if (kind == NodeError) {
            if (inDouble) {
              p = Skip(t, p, ClassNul | ClassDQuote | ClassLt);
            } else if (inSingle) {
              p = Skip(t, p, ClassNul | ClassSQuote | ClassLt);
            } else {
              p = Skip(t, p, StopError);
            }
          } else {
            p = Skip(t, p, StopGt);  // end tag after its name
          }
          break;
        case SeekLt:
          p = Skip(t, p, StopText);
          break;
        default:
          p = Skip(t, p, StopGt);  // "?>", "-->", "]]>": tested at ">"
          break;
      }
    } else if (mode == ModeNone && inDoctype) {
      p = Skip(t, p, StopDoctype);
    }

    const unsigned char ch = t[p];

    // Rule 1: the end of the text.
    if (ch == '\0') {
      end = p - 1;
      if (kind != NodeText && kind != NodeBlank) kind = NodeError;
      break;
    }

    // Rule 2: the end of a name being read.
    if (nameStart >= 0) {
      if (kind == NodeEndTag) {
        scanner.TokenStart = nameStart;
        scanner.TokenEnd = p - 1;
      } else if (kind == NodeElement) {
        node.Text.assign(scanner.Text + nameStart,
                         static_cast<size_t>(p - nameStart));
      }
      nameStart = -1;
      bodyStart = p;
    }

    // Rule 3: a terminator is sought.
    if (seek != SeekNothing) {
      if (ch == '>' && !inSingle && !inDouble && seek != SeekLt) {
        end = p;
        bool found;
        switch (seek) {
          case SeekGt:
            found = true;
            if (kind == NodeElement && p - 1 >= bodyStart && t[p - 1] == '/' &&
                (p - 2 < bodyStart || HasClass(t[p - 2], ClassBeforeSlash))) {
              node.Flags |= EmptyElementTag;
            }
            break;
          case SeekPi:
            found = p > 2 && t[p - 1] == '?';
            break;
          case SeekComment:
            found = p > 3 && t[p - 2] == '-' && t[p - 1] == '-';
            break;
          default:  // SeekCData
            found = p > 3 && t[p - 2] == ']' && t[p - 1] == ']';
            break;
        }
        if (found) {
          seek = SeekNothing;
          if (!inDoctype) break;
        }
        continue;
      }
      if (ch == '<' && (kind == NodeText || kind == NodeError)) {
        end = p - 1;
        break;
      }
      if (kind == NodeElement || kind == NodeDeclaration || kind == NodeError) {
        if (ch == '"') {
          if (!inSingle) inDouble = !inDouble;
        } else if (ch == '\'') {
          if (!inDouble) inSingle = !inSingle;
        }
      }
      continue;
    }

    // Rule 4: no terminator is sought.
    bool error = false;
    switch (mode) {
      case ModeBlank:  // not reached: blank runs are handled before the loop
        break;
      case ModeAfterLt:
        mode = ModeNone;
        if (HasClass(ch, ClassNameStart)) {
          kind = NodeElement;
          seek = SeekGt;
          nameStart = p;
        } else if (ch == '/') {
          kind = NodeEndTag;
          seek = SeekGt;
          nameStart = p + 1;
        } else if (ch == '!') {
          mode = ModeAfterBang;
        } else if (ch == '?') {
          kind = NodeProcessingInstruction;
          seek = SeekPi;
        } else {
          error = true;
        }
        break;
      case ModeAfterBang:
        mode = ModeNone;
        if (ch == '-') {
          mode = ModeAfterBangDash;
        } else if (ch == '[' && !inDoctype) {
          mode = ModeAfterBangBracket;
        } else if (ch == 'D' && !inDoctype) {
          inDoctype = true;
        } else if (ch == 'E' || ch == 'A' || ch == 'N') {
          kind = NodeDeclaration;
          seek = SeekGt;
        } else {
          error = true;
        }
        break;
      case ModeAfterBangDash:
        mode = ModeNone;
        if (ch == '-') {
          kind = NodeComment;
          seek = SeekComment;
        } else {
          error = true;
        }
        break;
      case ModeAfterBangBracket:
        mode = ModeNone;
        if (ch == 'C') {
          kind = NodeCData;
          seek = SeekCData;
        } else {
          error = true;
        }
        break;
      case ModeNone:
        // Inside a document type declaration, between nested nodes: only
        // "<" and ">" act (quotes are not tracked here).
        if (ch == '<') {
          mode = ModeAfterLt;
        } else if (ch == '>') {
          end = p;
          kind = NodeDeclaration;
          goto finish;
        }
        break;
    }
    if (error) {
      // A malformed stretch: runs to the next ">" outside quotes, to just
      // before the next "<", or to the end of the text.
      kind = NodeError;
      seek = SeekGt;
    }
  }

finish:
  scanner.NextOffset = end + 1;
  node.Kind = kind;
  node.Length = end + 1 - start;
  return kind;
}

// MARK: Words and names

bool SkipBlanks(const char* text, int32_t& offset) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  while (HasClass(t[offset], ClassBlank)) ++offset;
  return t[offset] != '\0';
}

bool NextWord(MarkupScanner& scanner) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(scanner.Text);
  int32_t p = scanner.NextOffset;
  const bool more = SkipBlanks(scanner.Text, p);
  scanner.TokenStart = p;
  if (!more) {
    scanner.TokenEnd = p - 1;
    scanner.NextOffset = p;
    return false;
  }
  int32_t q = p;
  while (!HasClass(t[q], ClassWordEnd)) ++q;
  if (q == p) q = p + 1;  // a delimiter is a word of its own
  scanner.NextOffset = q;
  scanner.TokenEnd = q - 1;
  return true;
}

std::string TokenText(const MarkupScanner& scanner) {
  if (scanner.TokenEnd < scanner.TokenStart) return std::string();
  return std::string(scanner.Text + scanner.TokenStart,
                     static_cast<size_t>(scanner.TokenEnd - scanner.TokenStart + 1));
}

bool MatchesName(const MarkupScanner& scanner, const char* name) {
  if (name == nullptr) name = "";
  int32_t n = scanner.TokenEnd - scanner.TokenStart + 1;
  if (n < 0) n = 0;
  const char* token = scanner.Text + scanner.TokenStart;
  const bool ignoreCase = (scanner.Options & IgnoreNameCase) != 0;
  for (int32_t i = 0; i < n; ++i) {
    const char c = name[i];
    if (c == '\0') return false;  // the name is shorter than the token
    if (c != token[i] &&
        !(ignoreCase && LowerAscii(c) == LowerAscii(token[i]))) {
      return false;
    }
  }
  const char follower = name[n];
  return follower == '\0' || follower == ' ' || follower == '=' ||
         follower == '/' || follower == '[' || follower == ']';
}

}  // namespace zarvo
