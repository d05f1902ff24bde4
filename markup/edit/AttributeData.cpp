// markup/edit/AttributeData.cpp
// Changes markup that is already there: one attribute of a start tag or of
// the current processing instruction, the data of an element, or the text
// of the current non-element node. The rewritten tag is scanned before it
// is written, so an edit never changes how the tag reads.
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/EditSupport.h"
#include "markup/read/EntityEscaping.h"

namespace zarvo {

bool MarkupDocument::SetAttributeValue(Target t, const char* name,
                                       const char* value) {
  if (name == nullptr || value == nullptr) return false;
  if (!IsPlainName(name, false)) return false;

  TextSpan tagSpan;
  bool isPi;
  if (!AttributeTag(t, tagSpan, isPi)) return false;
  const ElementIndex e = Cursor.ElementOf(t);
  const int32_t tagStart = tagSpan.Offset;
  const int32_t tagLength = tagSpan.Length;

  std::string quoted = "\"" + EscapeText(value, EscapeQuotes) + "\"";
  std::string written;
  int32_t at, removed;
  MarkupScanner scanner = ScannerAt(tagStart + (isPi ? 2 : 1));
  const char* text = scanner.Text;
  if (FindAttribute(scanner, name, 0)) {
    int32_t nameStart = scanner.AttributeScanStart + scanner.AttributeBlankCount;
    if (scanner.TokenStart == nameStart) {
      // Written without a value: the name stays and gets one.
      at = scanner.TokenEnd + 1;
      removed = 0;
      written = "=" + quoted;
    } else if ((scanner.Options & QuotedToken) != 0) {
      at = scanner.TokenStart - 1;  // the opening quote
      removed = scanner.NextOffset - at;
      written = quoted;
    } else {
      at = scanner.TokenStart;
      removed = scanner.TokenEnd - scanner.TokenStart + 1;
      if (text[at] == '>') {
        removed = 0;  // "a=>": the value is empty, the ">" closes the tag
      } else if (text[scanner.TokenEnd + 1] == '>') {
        // An unquoted value runs into the tag's end: "?" of "?>" always
        // stays; "/" of "/>" stays when the element covers its start tag
        // alone, which the tag then closes as an empty-element tag.
        char lastChar = text[scanner.TokenEnd];
        if ((isPi && lastChar == '?') ||
            (!isPi && lastChar == '/' && Record(e).IsEmpty()))
          --removed;
      }
      written = quoted;
    }
  } else {
    at = scanner.NextOffset;
    removed = 0;
    written = std::string(" ") + name + "=" + quoted;
  }

  // An unclosed quote can carry the attribute scan past the tag's end; a
  // tag read that way cannot take the attribute.
  if (at < tagStart || removed < 0 || at + removed > tagStart + tagLength)
    return false;

  int64_t delta = static_cast<int64_t>(written.size()) - removed;
  if (!FitsDocument(static_cast<int64_t>(Text.Size()) + delta))
    return false;
  if (!isPi && tagLength + delta > ElementRecord::MaxStartTagLength)
    return false;

  // The rewritten tag must read as one tag of the same length, closing
  // itself exactly when the index says it does.
  const std::string oldTag = Text.Copy(tagStart, tagLength);
  std::string tag = oldTag;
  tag.replace(at - tagStart, removed, written);
  MarkupNode node = ScanAsPlaced(tag, tagStart);
  if (node.Length != static_cast<int32_t>(tag.size())) return false;
  // The parser's reading of the tag name must stay, or the end tag would no
  // longer match it ("<:?>" read as ":" once an attribute follows ":").
  if (!isPi && node.Text != ScanAsPlaced(oldTag, tagStart).Text)
    return false;
  bool emptyTag = (node.Flags & EmptyElementTag) != 0;
  bool endsItself = false;
  if (isPi) {
    if (node.Kind != NodeProcessingInstruction) return false;
  } else {
    const ElementRecord& r = Record(e);
    if (node.Kind != NodeElement) return false;
    if (r.IsNotEnded())
      endsItself = emptyTag;
    else if (emptyTag != (r.EndTagLength() == 0))
      return false;
  }

  if (isPi) {
    Replace(at, removed, written,
            SpliceAnchor{Cursor.ParentPosition, Cursor.MainPosition});
    Cursor.ResizeNode(Cursor.NodeLength + static_cast<int32_t>(delta));
  } else {
    Replace(at, removed, written, SpliceAnchor{e, 0, true});
    if (endsItself) Record(e).Flags &= ~NotEndedFlag;
  }
  return true;
}

bool MarkupDocument::SetElementData(Target t, const char* data,
                                    uint32_t flags) {
  if (data == nullptr) return false;
  if (Cursor.ActsOnNode(t)) {
    // The text of the current non-element node.
    std::string markup;
    if (Cursor.NodeKind == NodeElement || !BuildNodeMarkup(Cursor.NodeKind, data, markup))
      return false;
    if (markup.empty()) return false;  // would leave a node of length 0
    int64_t newLength = static_cast<int64_t>(Text.Size()) -
                        Cursor.NodeLength + static_cast<int64_t>(markup.size());
    if (!FitsDocument(newLength)) return false;
    Replace(Cursor.NodeOffset, Cursor.NodeLength, markup,
            SpliceAnchor{Cursor.ParentPosition, Cursor.MainPosition});
    Cursor.ResizeNode(static_cast<int32_t>(markup.size()));
    return true;
  }
  const ElementIndex e = Cursor.ElementOf(t);
  if (e == 0 || Record(e).FirstChild != 0) return false;

  PlacementRequest request;
  request.flags = ReplaceAllContent | NoLineBreak;
  request.markup = (flags & AsCData) != 0 ? WrapCData(data)
                                          : EscapeText(data, flags);
  PlacementPlan plan;
  return PlaceMarkup(*this, e, 0, request, plan);
}

}  // namespace zarvo
