// markup/read/AttributeReading.cpp
// The tag whose attributes are read and written for a target, and the one
// grammar of an attribute list (FindAttribute, over ReadItem), which the
// editors use and which the readers' one-pass reading of a list
// (DocumentReader) follows item for item
// (tests/unit/read/AttributeLists_test.cpp compares the two).
#include "markup/core/MarkupDocument.h"
#include "markup/read/AttributeItem.h"
#include "markup/read/DocumentReader.h"

namespace zarvo {

bool DocumentReader::AttributeTag(DocumentView view, Target t, TextSpan& tag,
                                  bool& isPi) {
  const DocumentCursor& c = view.Cursor();
  const ElementIndex e = c.ElementOf(t);
  if (e != 0 && c.NodeKind() == NodeElement) {
    tag = view.Elements().StartTagOf(e);
    isPi = false;
    return true;
  }
  if (c.ActsOnNode(t) && c.NodeKind() == NodeProcessingInstruction) {
    tag = c.Node();
    isPi = true;
    return true;
  }
  return false;
}

bool MarkupDocument::AttributeTag(Target t, TextSpan& tag, bool& isPi) const {
  return DocumentReader::AttributeTag(*this, t, tag, isPi);
}

// MARK: Attribute list

using attributeitem::Item;
using attributeitem::ReadItem;

// Results on true with a name: the token is the value without its quotes
// (the empty token behind the "=" for "a=" before the tag's end; the name
// itself for an attribute written without a value), QuotedToken tells
// whether the value stood in quotes, NextOffset is behind the value and its
// closing quote, AttributeScanStart and AttributeBlankCount locate the
// blanks before the name. On true without a name: the token is the name of
// the index-th attribute. On false: NextOffset is behind the last item of
// the list, before any blanks that precede the tag's end.
bool MarkupDocument::FindAttribute(MarkupScanner& scanner, const char* name,
                                   int32_t index) {
  int32_t counter = -1;  // the first word is the tag name or the target
  bool found = false;
  int32_t foundStart = 0, foundEnd = -1;
  bool valueExpected = false;

  // The found attribute has no value: its name becomes the token.
  auto answerFoundName = [&] {
    scanner.TokenStart = foundStart;
    scanner.TokenEnd = foundEnd;
    scanner.NextOffset = foundEnd + 1;
    scanner.Options &= ~QuotedToken;
    return true;
  };

  for (;;) {
    Item item = ReadItem(scanner, valueExpected);
    if (item.Ended) break;
    bool quoted = (scanner.Options & QuotedToken) != 0;
    if (valueExpected || quoted) {
      if (found) {
        if (valueExpected) return true;
        return answerFoundName();  // a quoted text without "="
      }
      valueExpected = false;
      continue;
    }
    char first = scanner.Text[scanner.TokenStart];
    if (first == '=') {
      valueExpected = true;
      continue;
    }
    if (first == '>' || first == '/' || first == '?') {
      scanner.NextOffset = item.Start;
      break;
    }
    if (found) return answerFoundName();
    if (counter >= 0) {
      if (name != nullptr) {
        if (MatchesName(scanner, name)) {
          found = true;
          foundStart = scanner.TokenStart;
          foundEnd = scanner.TokenEnd;
          scanner.AttributeScanStart = item.Start;
          scanner.AttributeBlankCount = item.BlankCount;
        }
      } else if (counter == index) {
        return true;
      }
    }
    ++counter;
  }
  if (found) return answerFoundName();
  return false;
}

}  // namespace zarvo
