// markup/edit/AttributeDataEdit.cpp
// Changes markup that is already there: one attribute of a start tag or of
// the current processing instruction, the data of an element, or the text
// of the current non-element node. The rewritten tag is built and scanned
// before it is written, so an edit never changes how the tag reads.
#include <cstring>

#include "markup/core/EditView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/EditBuffer.h"
#include "markup/edit/MarkupChecks.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Placement.h"
#include "markup/core/EntityEscaping.h"

namespace zarvo {

namespace {

// Whether the length characters at p hold no quote and no ">".
bool QuotesAndTagEndAbsent(const char* p, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    if (p[i] == '"' || p[i] == '\'' || p[i] == '>') return false;
  return true;
}

// Whether the start tag whose name ends at nameEnd and whose ">" stands at
// gt closes itself with "/>" (as the scanner decides it) exactly when the
// record says so: always for an element with neither content nor end
// tag, never for one left open.
bool EmptinessAgrees(const ElementRecord& r, const char* text, int32_t nameEnd,
                     int32_t gt) {
  const bool emptyTag = IsEmptyElementTag(text, nameEnd, gt);
  if (r.IsNotEnded()) return !emptyTag;
  return emptyTag == (r.EndTagLength() == 0);
}

// What an attribute edit writes: `removed` characters at `at` give way to
// " name=" (nameLength != 0), "=" (equals) or nothing, then the value in
// double quotes.
struct AttributeChange {
  int32_t at = 0;
  int32_t removed = 0;
  size_t nameLength = 0;  // a new attribute's name
  bool equals = false;
};

// Where the attribute `name` of the tag whose list the scanner reads from
// its NextOffset takes a new value: its value, a value behind a name
// written without one, or a new attribute behind the last item. The
// scanner is left as FindAttribute leaves it.
AttributeChange LocateAttributeChange(DocumentView doc, ElementIndex e,
                                      MarkupScanner& scanner, const char* name,
                                      bool isPi) {
  AttributeChange c;
  const char* text = scanner.Text;
  if (MarkupDocument::FindAttribute(scanner, name, 0)) {
    int32_t nameStart =
        scanner.AttributeScanStart + scanner.AttributeBlankCount;
    if (scanner.TokenStart == nameStart) {
      // Written without a value: the name stays and gets one.
      c.at = scanner.TokenEnd + 1;
      c.removed = 0;
      c.equals = true;
    } else if ((scanner.Options & QuotedToken) != 0) {
      c.at = scanner.TokenStart - 1;  // the opening quote
      c.removed = scanner.NextOffset - c.at;
    } else {
      c.at = scanner.TokenStart;
      c.removed = scanner.TokenEnd - scanner.TokenStart + 1;
      if (text[c.at] == '>') {
        c.removed = 0;  // "a=>": the value is empty, the ">" closes the tag
      } else if (text[scanner.TokenEnd + 1] == '>') {
        // An unquoted value runs into the tag's end: "?" of "?>" always
        // stays; "/" of "/>" stays when the element covers its start tag
        // alone, which the tag then closes as an empty-element tag.
        char lastChar = text[scanner.TokenEnd];
        if ((isPi && lastChar == '?') ||
            (!isPi && lastChar == '/' && doc.Elements().Record(e).IsEmpty()))
          --c.removed;
      }
    }
  } else {
    // A new attribute behind the last item: " name=".
    c.at = scanner.NextOffset;
    c.removed = 0;
    c.nameLength = strlen(name);
    c.equals = true;
  }
  return c;
}

// Whether the change only gives a quoted value behind the name of the
// start tag at tagStart a new one in double quotes, which leaves how the
// tag reads as it was (see SetAttributeValue).
bool ReplacesQuotedValueOnly(DocumentView doc, ElementIndex e,
                             const MarkupScanner& scanner,
                             const AttributeChange& c, bool isPi,
                             int32_t nameEnd, int32_t tagStart,
                             int32_t tagLength) {
  const char* text = scanner.Text;
  return !isPi && c.nameLength == 0 && !c.equals &&
         (scanner.Options & QuotedToken) != 0 && c.at > nameEnd &&
         c.removed >= 2 && text[c.at + c.removed - 1] == text[c.at] &&
         QuotesAndTagEndAbsent(text + c.at + 1, c.removed - 2) &&
         EmptinessAgrees(doc.Elements().Record(e), text, nameEnd,
                         tagStart + tagLength - 1);
}

// Writes the rewritten tag into `tag`: a blank when `blank`, then "<" or
// "<?", the old tag with the change in it, and a NUL. Answers where the
// written characters begin.
char* WriteRewrittenTag(char* tag, const char* text, const char* name,
                        const char* value, const AttributeChange& c, bool isPi,
                        size_t blank, int32_t listStart, int32_t tagStart,
                        int32_t tagLength) {
  char* p = tag;
  if (blank != 0) *p++ = ' ';
  *p++ = '<';
  if (isPi) *p++ = '?';
  memcpy(p, text + listStart, static_cast<size_t>(c.at - listStart));
  p += c.at - listStart;
  char* const written = p;
  if (c.nameLength != 0) {
    *p++ = ' ';
    memcpy(p, name, c.nameLength);
    p += c.nameLength;
  }
  if (c.equals) *p++ = '=';
  *p++ = '"';
  p = WriteEscaped(value, EscapeQuotes, p);
  *p++ = '"';
  const int32_t behind = c.at + c.removed;
  memcpy(p, text + behind, static_cast<size_t>(tagStart + tagLength - behind));
  p += tagStart + tagLength - behind;
  *p = '\0';
  return written;
}

// Whether the rewritten tag reads as one tag of newLength characters, of
// the old kind and (for an element) the old tag name, closing itself
// exactly when the index says it does. endsItself: an element left open
// whose tag now closes itself.
bool RewrittenTagReadsAsBefore(DocumentView doc, ElementIndex e,
                               const char* tag, size_t blank, int32_t newLength,
                               const char* text, bool isPi, int32_t listStart,
                               int32_t nameEnd, bool& endsItself) {
  MarkupScanner check(tag, static_cast<int32_t>(blank), doc.Options());
  MarkupNode node;
  NodeName newName{0, -1};
  ScanNodeInPlace(check, node, newName);
  if (node.Length != newLength) return false;
  if (!isPi) {
    // The parser's reading of the tag name must stay, or the end tag would
    // no longer match it ("<:?>" read as ":" once an attribute follows
    // ":").
    if (newName.Length != nameEnd - listStart ||
        memcmp(tag + newName.Start, text + listStart,
               static_cast<size_t>(newName.Length)) != 0)
      return false;
  }
  bool emptyTag = (node.Flags & EmptyElementTag) != 0;
  endsItself = false;
  if (isPi) {
    if (node.Kind != NodeProcessingInstruction) return false;
  } else {
    const ElementRecord& r = doc.Elements().Record(e);
    if (node.Kind != NodeElement) return false;
    if (r.IsNotEnded())
      endsItself = emptyTag;
    else if (emptyTag != (r.EndTagLength() == 0))
      return false;
  }
  return true;
}

}  // namespace

bool AttributeDataEdit::SetAttributeValue(Target t, const char* name,
                                          const char* value) {
  if (name == nullptr || value == nullptr) return false;
  if (!IsPlainName(name, false)) return false;

  TextSpan tagSpan;
  bool isPi;
  if (!doc_.Document().AttributeTag(t, tagSpan, isPi)) return false;
  const ElementIndex e = doc_.Cursor().ElementOf(t);
  const int32_t tagStart = tagSpan.Offset;
  const int32_t tagLength = tagSpan.Length;
  // The scanner reads from behind "<" or "<?": what stands in front of
  // that is known, and is not read from the text.
  const int32_t listStart = tagStart + (isPi ? 2 : 1);

  MarkupScanner scanner = doc_.ScannerAt(listStart);
  const char* text = scanner.Text;
  const AttributeChange c = LocateAttributeChange(doc_, e, scanner, name, isPi);

  // An unclosed quote can carry the attribute scan past the tag's end; a
  // tag read that way cannot take the attribute.
  if (c.at < listStart || c.removed < 0 ||
      c.at + c.removed > tagStart + tagLength)
    return false;

  const size_t escapedLength = EscapedLength(value, EscapeQuotes);
  const size_t writtenLength = (c.nameLength != 0 ? c.nameLength + 1 : 0) +
                               (c.equals ? 1 : 0) + escapedLength + 2;
  const int64_t delta = static_cast<int64_t>(writtenLength) - c.removed;
  if (!FitsDocument(static_cast<int64_t>(doc_.Text().Size()) + delta))
    return false;
  if (!isPi && !ElementRecord::FitsStartTag(tagLength + delta)) return false;

  // The old tag's closing name runs from behind "<" to the first name end.
  const int32_t nameEnd = isPi ? listStart + 1 : ClosingNameEnd(text, tagStart);

  if (ReplacesQuotedValueOnly(doc_, e, scanner, c, isPi, nameEnd, tagStart,
                              tagLength)) {
    // A quoted value behind the name gets a new one in double quotes. The
    // escaped value holds no quote and no ">", and neither did the old
    // one: whatever quote the tag's scan is in at the opening quote, it is
    // in the same one behind the closing quote, and no ">" in between ends
    // the tag, before and after alike. The tag keeps its name, kind and
    // the characters in front of its ">", so it reads as before, longer by
    // delta, and the index's reading of the old tag stands. (An unclosed
    // quote, or a tag that the index's element could not take, goes the
    // general way below.)
    EditBuffer buffer(writtenLength);
    char* p = buffer.Data();
    *p++ = '"';
    p = WriteEscaped(value, EscapeQuotes, p);
    *p = '"';
    doc_.Splice({c.at, c.removed,
                 std::string_view(buffer.Data(), writtenLength),
                 SpliceAnchor{e, 0, true}});
    return true;
  }

  // The rewritten tag, read as the parser would read it at tagStart (a
  // blank in front stands for the text before it: only offset 0 reads
  // "<?>" differently), with the written characters in the middle.
  const int32_t newLength = static_cast<int32_t>(tagLength + delta);
  const size_t blank = tagStart > 0 ? 1 : 0;
  EditBuffer buffer(blank + static_cast<size_t>(newLength) + 1);
  char* tag = buffer.Data();
  char* const written = WriteRewrittenTag(
      tag, text, name, value, c, isPi, blank, listStart, tagStart, tagLength);
  bool endsItself;
  if (!RewrittenTagReadsAsBefore(doc_, e, tag, blank, newLength, text, isPi,
                                 listStart, nameEnd, endsItself))
    return false;

  const std::string_view change(written, writtenLength);
  DocumentCursor& cursor = doc_.Cursor();
  if (isPi) {
    doc_.Splice({c.at, c.removed, change,
                 SpliceAnchor{cursor.ParentPosition(), cursor.MainPosition()}});
    cursor.ResizeNode(cursor.NodeLength() + static_cast<int32_t>(delta));
  } else {
    SpliceRequest splice{c.at, c.removed, change, SpliceAnchor{e, 0, true}};
    splice.ParentTags.Ends = endsItself;
    doc_.Splice(splice);
  }
  return true;
}

bool AttributeDataEdit::SetElementData(Target t, const char* data,
                                       uint32_t flags) {
  if (data == nullptr) return false;
  DocumentCursor& cursor = doc_.Cursor();
  if (cursor.ActsOnNode(t)) {
    // The text of the current non-element node.
    std::string markup;
    if (cursor.NodeKind() == NodeElement ||
        !BuildNodeMarkup(cursor.NodeKind(), data, markup))
      return false;
    if (markup.empty()) return false;  // would leave a node of length 0
    int64_t newLength = static_cast<int64_t>(doc_.Text().Size()) -
                        cursor.NodeLength() +
                        static_cast<int64_t>(markup.size());
    if (!FitsDocument(newLength)) return false;
    doc_.Splice({cursor.NodeOffset(), cursor.NodeLength(), markup,
                 SpliceAnchor{cursor.ParentPosition(), cursor.MainPosition()}});
    cursor.ResizeNode(static_cast<int32_t>(markup.size()));
    return true;
  }
  const ElementIndex e = cursor.ElementOf(t);
  if (e == 0 || doc_.Elements().Record(e).FirstChild != 0) return false;

  if ((flags & AsCData) == 0 && !doc_.Elements().Record(e).IsEmpty()) {
    // The content between the start and the end tag (or up to where the
    // element ends) is replaced by the escaped data, written straight into
    // the change: what PlaceMarkup decides for this case. The content
    // starts behind the start tag and, the element not being empty, in
    // front of the end of the text, so neither a "<?>" at offset 0 nor a
    // node cut off by the end of the text can be in the way.
    const TextSpan content = doc_.Elements().ContentOf(e);
    const size_t length = EscapedLength(data, flags);
    if (!FitsDocument(static_cast<int64_t>(doc_.Text().Size()) -
                      content.Length + static_cast<int64_t>(length)))
      return false;
    EditBuffer buffer(length);
    WriteEscaped(data, flags, buffer.Data());
    doc_.Splice({content.Offset, content.Length,
                 std::string_view(buffer.Data(), length), SpliceAnchor{e, 0}});
    return true;
  }

  PlacementRequest request;
  request.flags = ReplaceAllContent | NoLineBreak;
  request.markup =
      (flags & AsCData) != 0 ? WrapCData(data) : EscapeText(data, flags);
  PlacementPlan plan;
  return PlaceMarkup(doc_, e, 0, request, plan);
}

}  // namespace zarvo
