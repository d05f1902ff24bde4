// tests/unit/core/RuleModel_test.cpp
// The scanner and the parser against slow rule-by-rule models of them, over
// many generated inputs. The scanner model applies the scanning rules one
// character at a time with explicit Prev/PrevPrev tracking; the parser model
// closes never-ended elements level by level, moving the former children of
// each one behind it, as the repair is defined. The engine's fast paths (skip
// loops, the one-pass relinking) must give exactly the models' results.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"

namespace zarvo {
namespace {

// MARK: Scanner model

struct ModelNode {
  // With these defaults an untouched ModelNode already describes the end of the text: kind
  // NodeEnd, length 0, no flags.
  int32_t kind = NodeEnd;
  int32_t start = 0;
  int32_t length = 0;
  uint32_t flags = 0;
  std::string name;        // NodeElement
  int32_t tokenStart = 0;  // NodeEndTag: the token set by the scan
  // Inclusive, so an empty token ends one before its start. For "</>" at offset 0 the scan gives
  // tokenStart 2 and tokenEnd 1.
  int32_t tokenEnd = -1;
  // Tells an end tag whose name was read to its end from one cut off by the end of the text: "</a"
  // leaves this false.
  bool tokenSet = false;
};

// strchr also finds the terminating NUL of the set, so NUL has to be excluded before the search.
bool In(const char* set, unsigned char ch) {
  return ch != '\0' && strchr(set, ch) != nullptr;
}

// Scans the one node that starts at offset. Each character is handled by the first stage that
// applies: end of text, name being read, terminator being sought, then the mode switch that
// classifies the opening characters. Once a terminator is set, the switch is not reached again
// until that terminator has been found, which happens only inside a DOCTYPE.
ModelNode ModelScan(const char* t, int32_t offset) {
  ModelNode n;
  n.start = offset;
  if (t[offset] == '\0') return n;
  enum Mode {
    Start,
    Blank,
    AfterLt,
    AfterBang,
    AfterBangDash,
    AfterBangBracket,
    None
  };
  Mode mode = Start;
  // Stays NodeError until the opening characters settle the kind, so a node cut short before that,
  // such as "<!", is reported as an error.
  int32_t kind = NodeError;
  bool inDoctype = false, inSingle = false, inDouble = false;
  std::string terminator;  // "" when none is sought
  int32_t nameStart = -1;
  int prev = -1, prevPrev = -1;  // -1: none
  int32_t end = offset;
  for (int32_t p = offset;; ++p) {
    const unsigned char ch = static_cast<unsigned char>(t[p]);
    // Only text and blanks may be ended by the end of the text. Any other node is unfinished here
    // and becomes an error that reaches to the last character.
    if (ch == '\0') {
      end = p - 1;
      if (kind != NodeText && kind != NodeBlank) kind = NodeError;
      break;
    }
    if (nameStart >= 0) {
      // "<" and quotes do not end a name, so "<a<b>" is one element named "a<b".
      if (!In(" \t\n\r/>", ch)) continue;
      if (kind == NodeEndTag) {
        n.tokenStart = nameStart;
        n.tokenEnd = p - 1;
        n.tokenSet = true;
      } else if (kind == NodeElement) {
        n.name.assign(t + nameStart, static_cast<size_t>(p - nameStart));
      }
      nameStart = -1;
      // The character that ended the name is not consumed here but goes on to the terminator
      // check, so the ">" of "<a>" still closes the tag. Resetting both values makes a "/" right
      // behind the name count as following nothing, and drops what an earlier element in the same
      // DOCTYPE left.
      prev = prevPrev = -1;
    }
    if (!terminator.empty()) {
      // In text the terminator is "<", so ">" is an ordinary character there. In tags and
      // declarations a quoted ">" does not count either.
      if (ch == '>' && !inSingle && !inDouble && terminator != "<") {
        end = p;
        const int32_t length = static_cast<int32_t>(terminator.size());
        bool found = false;
        if (length == 1) {
          found = true;
          // In "<a/>" the "/" has no predecessor and in "<a b='1'/>" it follows a quote, so both
          // are empty-element tags. In "<a b=1/>" it follows "1" and belongs to the value.
          if (kind == NodeElement && prev == '/' &&
              (prevPrev == -1 ||
               In(" \t\n\r'\"", static_cast<unsigned char>(prevPrev)))) {
            n.flags |= EmptyElementTag;
          }
        } else if (p > length &&
                   std::string(t + p - (length - 1),
                               static_cast<size_t>(length - 1)) ==
                       terminator.substr(0, static_cast<size_t>(length - 1))) {
          // The characters before ">" equal the terminator without its last one. The guard
          // compares p, an offset in the whole text, with the length: "<?>" at offset 0 has p = 2,
          // not above 2, and scans on, while at offset 1 it has p = 3 and ends. The opening
          // characters may serve as part of the terminator, so "<!-->" is a whole comment.
          found = true;
        }
        if (found) {
          terminator.clear();
          // Inside a DOCTYPE this ended just a nested piece. With the terminator cleared, the None
          // mode looks for the next "<" or for the ">" that closes the declaration.
          if (!inDoctype) break;
        }
        continue;
      }
      // The "<" is left for the next node, even when it stands in quotes within an error. An error
      // nested in a DOCTYPE ends the whole node here as NodeError.
      if (ch == '<' && (kind == NodeText || kind == NodeError)) {
        end = p - 1;
        break;
      }
      if (kind == NodeElement || kind == NodeDeclaration || kind == NodeError) {
        // A quote of one kind is an ordinary character inside the other kind. End tags, comments,
        // processing instructions and CDATA sections do not get here, so "</a '>'" ends at its
        // first ">".
        if (ch == '"' && !inSingle) inDouble = !inDouble;
        if (ch == '\'' && !inDouble) inSingle = !inSingle;
        if (kind == NodeElement) {
          prevPrev = prev;
          prev = ch;
        }
      }
      continue;
    }
    bool error = false;
    switch (mode) {
      case Start:
        mode = None;
        if (ch == '<') {
          mode = AfterLt;
        } else if (In(" \t\n\r", ch)) {
          mode = Blank;
          kind = NodeBlank;
        } else {
          kind = NodeText;
          terminator = "<";
        }
        break;
      case Blank:
        if (ch == '<') {
          end = p - 1;
          // A break would leave only the switch, not the loop over the characters.
          goto finish;
        }
        if (!In(" \t\n\r", ch)) {
          mode = None;
          // Blanks followed by anything but "<" become the beginning of the text node: "  x <b>"
          // starts with a text of length 4.
          kind = NodeText;
          terminator = "<";
        }
        break;
      case AfterLt:
        mode = None;
        // Above 0x60 lie the lowercase letters, but also "{", "~" and all non-ASCII bytes, which
        // is why ch must be unsigned. The backquote, 0x60 itself, is an error.
        if ((ch >= 'A' && ch <= 'Z') || ch == '_' || ch == ':' || ch > 0x60) {
          kind = NodeElement;
          terminator = ">";
          nameStart = p;
        } else if (ch == '/') {
          kind = NodeEndTag;
          terminator = ">";
          // The name starts behind the "/", so the next character may end it at once and leave an
          // empty token.
          nameStart = p + 1;
        } else if (ch == '!') {
          mode = AfterBang;
        } else if (ch == '?') {
          kind = NodeProcessingInstruction;
          terminator = "?>";
        } else {
          error = true;
        }
        break;
      case AfterBang:
        mode = None;
        if (ch == '-') {
          mode = AfterBangDash;
        } else if (ch == '[' && !inDoctype) {
          mode = AfterBangBracket;
        } else if (ch == 'D' && !inDoctype) {
          // The kind remains NodeError until the closing ">" is seen in the None mode, so a
          // DOCTYPE that is never closed comes out as an error. A second "<!D" or a "<![" inside
          // it is an error as well.
          inDoctype = true;
        } else if (ch == 'E' || ch == 'A' || ch == 'N') {
          kind = NodeDeclaration;
          terminator = ">";
        } else {
          error = true;
        }
        break;
      case AfterBangDash:
        mode = None;
        if (ch == '-') {
          kind = NodeComment;
          terminator = "-->";
        } else {
          error = true;
        }
        break;
      case AfterBangBracket:
        mode = None;
        if (ch == 'C') {
          kind = NodeCData;
          terminator = "]]>";
        } else {
          error = true;
        }
        break;
      case None:
        // Quotes directly in the DOCTYPE are not tracked, so "<!DOCTYPE a SYSTEM 'x>y'>" ends
        // after 22 characters, at the ">" in the literal.
        if (inDoctype) {
          if (ch == '<') {
            mode = AfterLt;
          } else if (ch == '>') {
            end = p;
            kind = NodeDeclaration;
            goto finish;
          }
        }
        break;
    }
    // The offending character has been consumed already and cannot end the node: "<>x>" is a
    // single error of length 4.
    if (error) {
      kind = NodeError;
      terminator = ">";
    }
  }
finish:
  n.kind = kind;
  // end is the offset of the last character that belongs to the node.
  n.length = end + 1 - offset;
  return n;
}

// Pieces that reach every rule when strung together at random.
const char* const ScanPieces[] = {
    "<",  ">",   "/",    "!",   "-",    "?",        "[",
    "]",  "C",   "D",    "E",   "A",    "N",        "'",
    "\"", " ",   "\t",   "\n",  "\r",   "a",        "b",
    "1",  "=",   "_",    ":",   "`",    "\x80",     "\xFF",
    "<a", "</a", "<!--", "-->", "<![C", "]]>",      "<?",
    "?>", "<!D", "<!E",  "/>",  " />",  "<a b='x'", "<!DOCTYPE r [",
    "]>",
};

// Strings together 0 to maxPieces pieces. It takes the generator's raw output, which the C++
// standard fixes for a given seed, so a failing text comes up again in every run.
std::string RandomText(std::mt19937& random, const char* const* pieces,
                       size_t pieceCount, int maxPieces) {
  std::string text;
  int count = static_cast<int>(random() % static_cast<unsigned>(maxPieces + 1));
  for (int i = 0; i < count; ++i) text += pieces[random() % pieceCount];
  return text;
}

TEST(RuleModel, ScannerMatchesTheRulesOnGeneratedText) {
  std::mt19937 random(20261222);
  int mismatches = 0;
  for (int round = 0; round < 100000 && mismatches < 5; ++round) {
    const std::string text = RandomText(
        random, ScanPieces, sizeof ScanPieces / sizeof ScanPieces[0], 24);
    MarkupScanner scanner(text.c_str(), 0, 0);
    MarkupNode node;
    for (;;) {
      const int32_t offset = scanner.NextOffset;
      // Negative values that no scan in the model yields, so a stray write to the token shows up
      // below.
      scanner.TokenStart = -7;  // the token changes only for end tags
      scanner.TokenEnd = -9;
      // The model starts from the scanner's own offset and knows nothing of earlier nodes, while
      // node and scanner are reused, so state left over from a previous node would show as a
      // difference.
      const ModelNode want = ModelScan(text.c_str(), offset);
      const int32_t kind = ScanNode(scanner, node);
      bool same = kind == want.kind && node.Start == offset;
      if (kind == NodeEnd) {
        same = same && scanner.NextOffset == offset;
      } else {
        same = same && node.Kind == kind && node.Length == want.length &&
               node.Flags == want.flags &&
               scanner.NextOffset == offset + want.length;
        if (want.tokenSet) {
          same = same && scanner.TokenStart == want.tokenStart &&
                 scanner.TokenEnd == want.tokenEnd;
        } else {
          same = same && scanner.TokenStart == -7 && scanner.TokenEnd == -9;
        }
        if (kind == NodeElement) same = same && node.Text == want.name;
      }
      if (!same) {
        ADD_FAILURE() << "text \"" << text << "\" at " << offset << ": kind "
                      << kind << "/" << want.kind << ", length " << node.Length
                      << "/" << want.length << ", flags " << node.Flags << "/"
                      << want.flags;
        ++mismatches;
        // After a mismatch the scanner's offset is no longer reliable, so the rest of this text is
        // skipped.
        break;
      }
      if (kind == NodeEnd) break;
    }
  }
}

// MARK: Parser model

struct ModelElement {
  // startTag and endTag are lengths, not offsets. endTag stays 0 for empty-element tags and for
  // elements never ended.
  int32_t start = 0, length = 0, startTag = 0, endTag = 0;
  // Set when the element is appended and cleared when it is moved, not derived from the final
  // tree, so that the flag handling of the repair is checked too.
  bool firstChildFlag = false, notEnded = false;
  int parent = 0;  // model index; 0 is the root
  std::vector<int> children;
  std::string name;
};

struct ModelIndex {
  std::vector<ModelElement> elements;  // [0] is the root
  bool failed = false;
};

// Closes the innermost open element as not ended: its former children
// follow it under its parent.
void ModelCloseNotEnded(ModelIndex& index, std::vector<int>& open) {
  index.failed = true;
  const int e = open.back();
  open.pop_back();
  ModelElement& element = index.elements[e];
  element.notEnded = true;
  element.endTag = 0;
  // Without an end tag the element shrinks to its start tag. For "<a><b><x/>" closing b gives a
  // the children b, x, and closing a then gives the root a, b, x.
  element.length = element.startTag;
  std::vector<int> moved;
  moved.swap(element.children);
  const int p = element.parent;
  // Only the front child can carry the flag, and it loses it because the closed element itself
  // stands before it under the new parent.
  if (!moved.empty()) index.elements[moved.front()].firstChildFlag = false;
  for (int c : moved) {
    index.elements[c].parent = p;
    // The closed element is the last child of its parent at this moment, so appending puts the
    // moved children right behind it in document order.
    index.elements[p].children.push_back(c);
  }
}

// Builds the tree from the engine's own ScanNode, so a difference points to the tree building
// rather than to the scanning. Nodes other than tags, errors and the end have no effect.
ModelIndex ModelParse(const std::string& text, int32_t options) {
  ModelIndex index;
  // The root takes index 0, so elements count from 1 and 0 can also stand for "no element" in the
  // links.
  index.elements.emplace_back();
  std::vector<int> open;  // model indexes, outermost first
  MarkupScanner scanner(text.c_str(), 0, options);
  MarkupNode node;
  for (;;) {
    const int32_t kind = ScanNode(scanner, node);
    if (kind == NodeElement) {
      ModelElement e;
      e.start = node.Start;
      e.startTag = node.Length;
      e.length = node.Length;
      e.name = node.Text;
      e.parent = open.empty() ? 0 : open.back();
      // Must be read before the element is added to its parent's children, or it would be false
      // for every element.
      e.firstChildFlag = index.elements[e.parent].children.empty();
      const int id = static_cast<int>(index.elements.size());
      index.elements[e.parent].children.push_back(id);
      index.elements.push_back(e);
      if ((node.Flags & EmptyElementTag) == 0) open.push_back(id);
    } else if (kind == NodeEndTag) {
      int found = -1;
      for (int i = static_cast<int>(open.size()) - 1; i >= 0; --i) {
        // Compares the token that ScanNode has just set with the element name, under the scanner's
        // options. The name may go on behind the token with a follower such as "=" or "[", so
        // "</a>" closes "<a=1>".
        if (MatchesName(scanner, index.elements[open[i]].name.c_str())) {
          found = i;
          break;
        }
      }
      if (found < 0) {
        // An end tag without an open partner marks the parse as failed and leaves the tree and the
        // stack as they are.
        index.failed = true;
        continue;
      }
      const int m = open[found];
      // For "<a><b></a>" the end tag starts at 6 and is 4 long, so a gets length 10. Then b, above
      // it on the stack, is closed as not ended and keeps length 3.
      index.elements[m].length =
          node.Start + node.Length - index.elements[m].start;
      index.elements[m].endTag = node.Length;
      while (static_cast<int>(open.size()) > found + 1) {
        ModelCloseNotEnded(index, open);
      }
      // The matched element leaves the stack last, since the elements closed above it hand their
      // children down to it.
      open.pop_back();
    } else if (kind == NodeError) {
      index.failed = true;
    } else if (kind == NodeEnd) {
      while (!open.empty()) ModelCloseNotEnded(index, open);
      break;
    }
  }
  return index;
}

// Compares the document's records with the model, record i against model
// element i (both number elements in the order of their start tags).
::testing::AssertionResult SameIndex(const MarkupDocument& doc,
                                     const ModelIndex& model) {
  if (DocumentView(doc).Elements().RecordsUsed() !=
      static_cast<int32_t>(model.elements.size())) {
    return ::testing::AssertionFailure()
           << DocumentView(doc).Elements().RecordsUsed() << " records, model "
           << model.elements.size();
  }
  if (DocumentView(doc).Elements().Record(0).HasParseFailed() != model.failed) {
    return ::testing::AssertionFailure() << "ParseFailed differs";
  }
  for (int i = 0; i < static_cast<int>(model.elements.size()); ++i) {
    const ModelElement& m = model.elements[i];
    const ElementRecord& r = DocumentView(doc).Elements().Record(i);
    const ElementIndex first = m.children.empty() ? 0 : m.children.front();
    ElementIndex next = 0, prev = 0;
    if (i != 0) {
      const std::vector<int>& siblings = model.elements[m.parent].children;
      size_t at = 0;
      while (siblings[at] != i) ++at;
      next = at + 1 < siblings.size() ? siblings[at + 1] : 0;
      // The sibling chain is circular backwards only: the first child's PrevSibling is the last
      // child, or itself when it is alone, while the last child's NextSibling is 0.
      prev = at > 0 ? siblings[at - 1] : siblings.back();
    }
    uint32_t flags = (m.firstChildFlag ? IsFirstChildFlag : 0) |
                     (m.notEnded ? NotEndedFlag : 0);
    // The flags are compared as a whole, so an extra bit in a record also fails.
    if (i == 0) flags = PseudoRecordFlag | (model.failed ? ParseFailedFlag : 0);
    if (i != 0 && (DocumentView(doc).Elements().StartOf(i) != m.start ||
                   r.Length != m.length ||
                   r.StartTagLength() != static_cast<uint32_t>(m.startTag) ||
                   r.EndTagLength() != static_cast<uint32_t>(m.endTag))) {
      return ::testing::AssertionFailure() << "offsets of record " << i;
    }
    // For the root just the flags and the first child are compared, not its offsets, parent or
    // siblings.
    if (r.Flags != flags || r.FirstChild != first ||
        (i != 0 && (r.Parent != m.parent || r.NextSibling != next ||
                    r.PrevSibling != prev))) {
      return ::testing::AssertionFailure()
             << "record " << i << ": flags " << r.Flags << "/" << flags
             << " parent " << r.Parent << "/" << m.parent << " first "
             << r.FirstChild << "/" << first << " next " << r.NextSibling << "/"
             << next << " prev " << r.PrevSibling << "/" << prev;
    }
  }
  return ::testing::AssertionSuccess();
}

// "<a" and "</" are left open on purpose of the mix: they merge with whatever piece comes next, so
// names and tags also arise that are not listed.
const char* const TagPieces[] = {
    "<a>",
    "<b>",
    "<A>",
    "<c x='1'>",
    "</a>",
    "</b>",
    "</A>",
    "</c>",
    "</d>",
    "<a/>",
    "<b />",
    "x",
    " ",
    "<1>",
    "<!-- -->",
    "<a",
    "</",
    // Names with the characters that may follow a matched token.
    "<a=1>",
    "<a[x]>",
    "<A[X]=>",
    "<ab>",
    "</a[x>",
    "</a[x]>",
    "</A[x]=>",
    "</ab>",
    "</a=1>",
    "</a[>",
};

// No empty-element tags here, so each piece makes the stack one level deeper.
const char* const OpenPieces[] = {
    "<a>", "<b>", "<A>", "<c x='1'>", "<a=1>", "<a[x]>", "<A[X]=>", "<ab>",
};

TEST(RuleModel, ParserRepairsAsClosingLevelByLevel) {
  std::mt19937 random(4);
  int mismatches = 0;
  for (int round = 0; round < 20000 && mismatches < 5; ++round) {
    // Every other text alternates runs of start tags with mixed markup, so
    // that end tags also search far out from the innermost element, after
    // the stack has shrunk and grown again.
    std::string text;
    // Odd rounds do four passes of up to 40 start tags and up to 50 mixed pieces; even rounds use
    // one mixed run.
    for (int run = 0; run < (round % 2 == 1 ? 4 : 1); ++run) {
      if (round % 2 == 1) {
        text += RandomText(random, OpenPieces,
                           sizeof OpenPieces / sizeof OpenPieces[0], 40);
      }
      text += RandomText(random, TagPieces,
                         sizeof TagPieces / sizeof TagPieces[0], 50);
    }
    // The same text is parsed both ways, since "</a>" closes "<A>" only when case is ignored,
    // which changes the whole repair.
    for (int32_t options : {0, static_cast<int32_t>(IgnoreNameCase)}) {
      MarkupDocument doc;
      doc.SetOptions(options);
      doc.SetDocumentText(text.c_str());
      ::testing::AssertionResult same =
          SameIndex(doc, ModelParse(text, options));
      if (!same) {
        ADD_FAILURE() << "text \"" << text << "\" options " << options << ": "
                      << same.message();
        ++mismatches;
      }
    }
  }
}

std::string Repeat(const char* piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// End tags whose element lies just inside and just beyond the innermost
// levels compared one by one, and deep matches after the stack shrank and
// grew again.
TEST(RuleModel, DeepEndTagsMatchAsTheModel) {
  // In the first three cases 15, 16 and 17 open elements lie above the match. In "<M[2]>" the
  // first end tag matches when case is ignored, as "]" may follow the token "m[2", and the second
  // then finds nothing. "</q>" never matches, so it searches the whole stack before and after it
  // shrinks.
  const std::string cases[] = {
      "<m>" + Repeat("<a>", 15) + "</m>",
      "<m>" + Repeat("<a>", 16) + "</m>",
      "<m>" + Repeat("<a>", 17) + "</m>",
      "<m=1>" + Repeat("<a>", 40) + "</m>" + "</m=1>",
      "<M[2]>" + Repeat("<a>", 40) + "</m[2></m[2]>",
      Repeat("<x>", 30) + "</q>" + Repeat("</x>", 20) + "<m>" +
          Repeat("<x>", 20) + "</m>" + Repeat("</x>", 10),
      Repeat("<x>", 30) + "</q>" + Repeat("</x>", 25) + "<m>" +
          Repeat("<y>", 40) + "</q></m></x>",
      Repeat("<a>", 20) + "<b>" + Repeat("<a>", 20) + "</b>" + "</b>" +
          Repeat("<b>", 20) + "</a></a>",
  };
  for (const std::string& text : cases) {
    for (int32_t options : {0, static_cast<int32_t>(IgnoreNameCase)}) {
      SCOPED_TRACE(text + (options ? " (IgnoreNameCase)" : ""));
      MarkupDocument doc;
      doc.SetOptions(options);
      doc.SetDocumentText(text.c_str());
      // SameIndex returns an AssertionResult, so a failure names the record that differs, and the
      // remaining cases still run.
      EXPECT_TRUE(SameIndex(doc, ModelParse(text, options)));
    }
  }
}

}  // namespace
}  // namespace zarvo
