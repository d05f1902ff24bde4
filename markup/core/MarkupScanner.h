// markup/core/MarkupScanner.h
// Reads markup in place, by offsets: ScanNode cuts text into nodes, NextWord
// reads one word inside a tag. Successive ScanNode calls from offset 0 tile
// the text with no gap and no overlap. A NUL character ends the text.
// Scanners are short-lived values and own nothing.
#ifndef ZARVO_MARKUP_CORE_MARKUPSCANNER_H
#define ZARVO_MARKUP_CORE_MARKUPSCANNER_H

#include <cstdint>
#include <string>

#include "markup/core/CharClasses.h"
#include "markup/core/NameRules.h"
#include "zarvo/zarvo_xml.h"

namespace zarvo {

// Bit of MarkupScanner::Options set by the attribute reader when the item it
// read last stood in quotes.
const int32_t QuotedToken = 0x8000;
// MarkupNode::Flags: a start tag closed by "/>".
const uint32_t EmptyElementTag = 0x10000;

struct MarkupScanner {
  int32_t TokenStart;           // first character of the current token
  int32_t TokenEnd;             // its last character; TokenStart - 1 when empty
  int32_t NextOffset;           // where the next ScanNode or NextWord begins
  const char* Text;             // NUL-terminated text being scanned
  int32_t Options;              // the document's options, plus QuotedToken
  int32_t AttributeScanStart;   // attribute reader only
  int32_t AttributeBlankCount;  // attribute reader only

  MarkupScanner(const char* text, int32_t offset, int32_t options)
      : TokenStart(0),
        TokenEnd(-1),
        NextOffset(offset),
        Text(text != nullptr ? text : ""),
        Options(options),
        AttributeScanStart(0),
        AttributeBlankCount(0) {}
};

struct MarkupNode {
  int32_t Kind = 0;
  int32_t Start = 0;
  int32_t Length = 0;
  uint32_t Flags = 0;  // EmptyElementTag
  std::string Text;    // NodeElement: the tag name
};

// Scans one node from NextOffset into node, advances NextOffset past it and
// answers its kind; NodeEnd (NextOffset unchanged) at the end of the text.
// An end tag's name becomes the scanner's token.
int32_t ScanNode(MarkupScanner& scanner, MarkupNode& node);

// The characters Start..Start+Length-1 of the scanned text.
struct NodeName {
  int32_t Start;
  int32_t Length;
};

// As ScanNode, except that node.Text is left alone: whenever ScanNode would
// assign a start tag's name to node.Text, this sets `name` to where that
// name stands; otherwise `name` is unchanged. For the parser and the
// editor's checks, which need no copy of the name.
int32_t ScanNodeInPlace(MarkupScanner& scanner, MarkupNode& node,
                        NodeName& name);

// Advances offset over " \t\n\r"; true when a character other than NUL
// stands there afterwards.
bool SkipBlanks(const char* text, int32_t& offset);

// The blanks at offset, when a tag or the end of the text follows them:
// answers the offset behind them then, else offset. They are the line break
// and indentation in front of the next tag, which belong to the markup
// before them.
int32_t BlanksToNextTag(const char* text, int32_t offset);

// Skips blanks, makes the next word the token and moves NextOffset behind
// it; false (empty token) when only blanks remained.
bool NextWord(MarkupScanner& scanner);

// The characters TokenStart..TokenEnd; empty when TokenEnd < TokenStart.
std::string TokenText(const MarkupScanner& scanner);

// Whether the token names `name`, by NameMatches under the scanner's
// IgnoreNameCase.
bool MatchesName(const MarkupScanner& scanner, const char* name);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_MARKUPSCANNER_H
