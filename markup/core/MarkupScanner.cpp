// markup/core/MarkupScanner.cpp
// Cuts NUL-terminated markup into nodes and words, in place. Text, blanks
// and tags outside declarations take direct paths (ScanNodeInPlace);
// every other node, one state machine over its characters
// (ScanOtherMarkup). Stretches in which no rule can fire (text runs,
// names, attribute lists, quoted values, comment and CDATA bodies) are
// passed over by FirstOf (ByteScan.h), 16 bytes at a time where the build
// has SSE2. Nothing here allocates except a start tag's name (kept in the
// node's string, which reuses its buffer) and TokenText.
#include "markup/core/MarkupScanner.h"

#include <cstring>

#include "markup/core/ByteScan.h"
#include "markup/core/StartTagScan.h"

namespace zarvo {

namespace {

// The skip loops, one per scanning state: each answers the first offset
// from p whose character is NUL or one that can act in that state.
inline int32_t SkipText(const unsigned char* t, int32_t p) {
  return FirstOf<'<'>(reinterpret_cast<const char*>(t), p);
}
inline int32_t SkipName(const unsigned char* t, int32_t p) {
  return FirstOfShort(NameEndChars{}, reinterpret_cast<const char*>(t), p);
}
inline int32_t SkipToGt(const unsigned char* t, int32_t p) {
  return FirstOf<'>'>(reinterpret_cast<const char*>(t), p);
}
inline int32_t SkipDoctype(const unsigned char* t, int32_t p) {
  return FirstOf<'<', '>'>(reinterpret_cast<const char*>(t), p);
}
inline int32_t SkipTag(const unsigned char* t, int32_t p) {
  return FirstOf<'>', '"', '\''>(reinterpret_cast<const char*>(t), p);
}
inline int32_t SkipError(const unsigned char* t, int32_t p) {
  return FirstOf<'>', '"', '\'', '<'>(reinterpret_cast<const char*>(t), p);
}
// Inside a quoted stretch: to its closing quote, and in an error node also
// to a "<".
inline int32_t SkipQuoted(const unsigned char* t, int32_t p,
                          unsigned char quote) {
  const char* text = reinterpret_cast<const char*>(t);
  return quote == '"' ? FirstOf<'"'>(text, p) : FirstOf<'\''>(text, p);
}
inline int32_t SkipQuotedError(const unsigned char* t, int32_t p,
                               unsigned char quote) {
  const char* text = reinterpret_cast<const char*>(t);
  return quote == '"' ? FirstOf<'"', '<'>(text, p)
                      : FirstOf<'\'', '<'>(text, p);
}

enum ScanMode {
  ModeNone,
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
  SeekCData     // "]]>"
};

}  // namespace

// MARK: ScanNode

namespace {

inline int32_t Finish(MarkupScanner& scanner, MarkupNode& node, int32_t kind,
                      int32_t end) {
  scanner.NextOffset = end + 1;
  node.Kind = kind;
  node.Length = end + 1 - node.Start;
  return kind;
}

// A start tag outside any declaration: "<" and a name-start character at
// node.Start. The name runs to a name end; then quotes are tracked and the
// first ">" outside quotes ends the tag. The end of the text inside it makes
// the node an error.
int32_t ScanStartTag(MarkupScanner& scanner, MarkupNode& node, NodeName& name) {
  const char* t = scanner.Text;
  const int32_t nameStart = node.Start + 1;
  int32_t nameEnd;
  const int32_t p = StartTagEnd(t, node.Start, nameEnd);
  if (t[nameEnd] == '\0') return Finish(scanner, node, NodeError, nameEnd - 1);
  name.Start = nameStart;
  name.Length = nameEnd - nameStart;
  if (t[p] == '\0') return Finish(scanner, node, NodeError, p - 1);
  if (IsEmptyElementTag(t, nameEnd, p)) node.Flags = EmptyElementTag;
  return Finish(scanner, node, NodeElement, p);
}

// An end tag: "</" at node.Start. Its name, up to a name end, becomes the
// scanner's token; the tag runs to the next ">" (quotes are not tracked).
int32_t ScanEndTag(MarkupScanner& scanner, MarkupNode& node) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(scanner.Text);
  const int32_t nameStart = node.Start + 2;
  int32_t p = NameEndFrom(scanner.Text, nameStart);
  if (t[p] == '\0') return Finish(scanner, node, NodeError, p - 1);
  scanner.TokenStart = nameStart;
  scanner.TokenEnd = p - 1;
  p = SkipToGt(t, p);
  if (t[p] == '\0') return Finish(scanner, node, NodeError, p - 1);
  return Finish(scanner, node, NodeEndTag, p);
}

// Everything that opens with "<" but is no start or end tag: comments,
// CDATA sections, processing instructions, declarations (a document type
// declaration with everything nested in it) and malformed markup; "<"
// stands at node.Start. One state machine: kind, mode, InDoctype, the two
// quote flags, the sought terminator and the start of a name being read. A
// document type declaration may nest declarations, comments, processing
// instructions and tags, so every kind of node can be scanned inside it;
// its element and end-tag states are reached only there. Prev and PrevPrev
// (the two characters before a start tag's ">") need no tracking: every
// character of a start tag after its name counts, so they are the two
// characters before the ">" as long as those lie behind the name's end
// (bodyStart).
int32_t ScanOtherMarkup(MarkupScanner& scanner, MarkupNode& node,
                        NodeName& name) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(scanner.Text);
  const int32_t start = node.Start;
  int32_t kind = NodeError;
  int32_t end = start;
  ScanMode mode = ModeAfterLt;
  Terminator seek = SeekNothing;
  bool inDoctype = false;
  bool inSingle = false;
  bool inDouble = false;
  int32_t nameStart = -1;
  int32_t bodyStart = start;  // first character after the current tag name
  int32_t p = start + 1;

  for (;; ++p) {
    // Pass over the characters on which no rule can act in this state.
    if (nameStart >= 0) {
      p = SkipName(t, p);
    } else if (seek != SeekNothing) {
      switch (seek) {
        case SeekGt:
          if (kind == NodeElement || kind == NodeDeclaration) {
            if (inDouble || inSingle) {
              p = SkipQuoted(t, p, inDouble ? '"' : '\'');
            } else {
              p = SkipTag(t, p);
            }
          } else if (kind == NodeError) {
            if (inDouble || inSingle) {
              p = SkipQuotedError(t, p, inDouble ? '"' : '\'');
            } else {
              p = SkipError(t, p);
            }
          } else {
            p = SkipToGt(t, p);  // end tag after its name
          }
          break;
        default:
          p = SkipToGt(t, p);  // "?>", "-->", "]]>": tested at ">"
          break;
      }
    } else if (mode == ModeNone && inDoctype) {
      p = SkipDoctype(t, p);
    }

    const unsigned char ch = t[p];

    // The text ends inside markup: the node is unterminated.
    if (ch == '\0') {
      end = p - 1;
      kind = NodeError;
      break;
    }

    // The end of a name being read.
    if (nameStart >= 0) {
      if (kind == NodeEndTag) {
        scanner.TokenStart = nameStart;
        scanner.TokenEnd = p - 1;
      } else if (kind == NodeElement) {
        name.Start = nameStart;
        name.Length = p - nameStart;
      }
      nameStart = -1;
      bodyStart = p;
    }

    // A terminator is sought.
    if (seek != SeekNothing) {
      if (ch == '>' && !inSingle && !inDouble) {
        end = p;
        bool found;
        switch (seek) {
          case SeekGt:
            found = true;
            if (kind == NodeElement &&
                IsEmptyElementTag(scanner.Text, bodyStart, p)) {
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
      if (ch == '<' && kind == NodeError) {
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

    // No terminator is sought: the mode decides.
    bool error = false;
    switch (mode) {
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
  return Finish(scanner, node, kind, end);
}

}  // namespace

// Text, blanks, and start and end tags (the bulk of every document) take
// the direct paths; every other node, ScanOtherMarkup.
int32_t ScanNodeInPlace(MarkupScanner& scanner, MarkupNode& node,
                        NodeName& name) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(scanner.Text);
  const int32_t start = scanner.NextOffset;
  node.Start = start;
  node.Flags = 0;
  const unsigned char c0 = t[start];
  if (c0 == '\0') {
    node.Kind = 0;
    node.Length = 0;
    return NodeEnd;
  }
  if (c0 != '<') {
    // Blanks up to "<" or the end of the text are a blank node; anything
    // else makes the node, leading blanks included, character data up to
    // the next "<" (a ">" in it ends nothing).
    int32_t p = start;
    if (HasClass(c0, ClassBlank)) {
      do {
        ++p;
      } while (HasClass(t[p], ClassBlank));
      if (t[p] == '\0' || t[p] == '<')
        return Finish(scanner, node, NodeBlank, p - 1);
    }
    p = SkipText(t, p);
    return Finish(scanner, node, NodeText, p - 1);
  }
  const unsigned char c1 = t[start + 1];
  if (HasClass(c1, ClassNameStart)) return ScanStartTag(scanner, node, name);
  if (c1 == '/') return ScanEndTag(scanner, node);
  return ScanOtherMarkup(scanner, node, name);
}

int32_t ScanNode(MarkupScanner& scanner, MarkupNode& node) {
  NodeName name{0, -1};
  const int32_t kind = ScanNodeInPlace(scanner, node, name);
  if (name.Length >= 0) {
    node.Text.assign(scanner.Text + name.Start,
                     static_cast<size_t>(name.Length));
  }
  return kind;
}

// MARK: Words and names

bool SkipBlanks(const char* text, int32_t& offset) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  while (HasClass(t[offset], ClassBlank)) ++offset;
  return t[offset] != '\0';
}

int32_t BlanksToNextTag(const char* text, int32_t offset) {
  int32_t o = offset;
  return !SkipBlanks(text, o) || text[o] == '<' ? o : offset;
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
  return std::string(
      scanner.Text + scanner.TokenStart,
      static_cast<size_t>(scanner.TokenEnd - scanner.TokenStart + 1));
}

bool MatchesName(const MarkupScanner& scanner, const char* name) {
  if (name == nullptr) name = "";
  int32_t n = scanner.TokenEnd - scanner.TokenStart + 1;
  if (n < 0) n = 0;
  return NameMatches(scanner.Text + scanner.TokenStart, n, name,
                     (scanner.Options & IgnoreNameCase) != 0);
}

}  // namespace zarvo
