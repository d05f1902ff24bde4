// markup/read/DocumentReader.h
// The readers of the attributes of the tag the cursor names (a start tag,
// or the current processing instruction), by name and by index, over a
// document they never change. The attributes are read in one pass per tag
// and kept (AttributeSpans), so that a walk reading a tag's attributes in
// turn pays one pass however many it has. The paths of the main element
// are inline: a walk asks them at every element; what they do not answer
// goes to the general reading in markup/read/DocumentReader.cpp.
#ifndef ZARVO_MARKUP_READ_DOCUMENTREADER_H
#define ZARVO_MARKUP_READ_DOCUMENTREADER_H

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "markup/core/AttributeSpans.h"
#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"

namespace zarvo {

class DocumentReader {
 public:
  explicit DocumentReader(DocumentView view) : view_(view) {}
  DocumentReader(const DocumentReader&) = delete;
  DocumentReader& operator=(const DocumentReader&) = delete;

  // The value of the first attribute named `name` (NameMatches) of the tag
  // at t: a view of the text, or of `decoded` where it had to be decoded;
  // empty for none. Valid as a DocumentText view is.
  std::string_view Attribute(Target t, const char* name,
                             std::string& decoded) const;
  // The name of the index-th attribute (0: the first) of the main tag;
  // empty for none.
  std::string_view AttributeName(int32_t index) const;

  // The inline paths of the main element's start tag: true with the answer
  // in `answer` when they give it, false when the general reader must.
  // A value that holds a reference is left to the general reader.
  bool MainAttribute(const char* name, std::string_view& answer) const;
  bool MainAttributeName(int32_t index, std::string_view& answer) const;

  // The tag whose attributes are read and written for t: the start tag of
  // the target element while an element is current, or the current
  // processing instruction where ActsOnNode(t); false for neither.
  static bool AttributeTag(DocumentView view, Target t, TextSpan& tag,
                           bool& isPi);

 private:
  // The spans of e's start tag when they are held; null otherwise.
  const AttributeSpans* HeldSpansOf(ElementIndex e) const {
    const AttributeSpans& spans = spans_;
    if (spans.Element != e || e == 0 ||
        spans.TextChanges != view_.Text().Changes())
      return nullptr;
    return &spans;
  }
  // The spans of the main element's start tag, read when not held; null
  // when the main position names no current element or without memory.
  const AttributeSpans* MainSpans() const {
    const DocumentCursor& c = view_.Cursor();
    if (c.NodeKind() != NodeElement) return nullptr;
    const AttributeSpans* held = HeldSpansOf(c.MainPosition());
    return held != nullptr ? held : ReadMainSpans();
  }
  const AttributeSpans* ReadMainSpans() const;
  // The attributes of the tag whose items begin at listStart (behind "<"
  // or "<?"), for element e (0: a processing instruction), found anew
  // unless held; null without memory for them.
  const AttributeSpans* AttributesAt(int32_t listStart, ElementIndex e) const;
  // The two steps of AttributesAt: the spans read afresh (false without
  // memory), and their names hashed for a tag with many of them.
  bool ReadAttributeSpans(int32_t listStart) const;
  void HashAttributeNames(int32_t listStart) const;

  const DocumentView view_;
  // The attributes of the tag read last (a cache of reads).
  mutable AttributeSpans spans_;
};

// Tags with more attributes than this look names up by hash.
const size_t HashedAttributes = 16;

inline bool DocumentReader::MainAttributeName(int32_t index,
                                              std::string_view& answer) const {
  const AttributeSpans* spans = MainSpans();
  if (spans == nullptr) return false;
  if (static_cast<uint32_t>(index) >= spans->Attributes.size()) {
    answer = std::string_view();
    return true;
  }
  const TextSpan name = spans->Attributes[index].Name;
  answer = view_.Text().View(name);
  return true;
}

inline bool DocumentReader::MainAttribute(const char* name,
                                          std::string_view& answer) const {
  if (name == nullptr) return false;
  const AttributeSpans* spans = MainSpans();
  if (spans == nullptr || !spans->Heads.empty() ||
      (view_.Options() & IgnoreNameCase) != 0)
    return false;
  const char* text = view_.ScannerAt(spans->ListStart).Text;
  // NameMatches, case kept: the name's first n characters are the
  // attribute's n, and the name ends there or goes on with a follower.
  const char first = name[0];
  const AttributeSpans::Attribute* a = spans->Attributes.data();
  const AttributeSpans::Attribute* end = a + spans->Attributes.size();
  for (; a != end; ++a) {
    const char* token = text + a->Name.Offset;
    if (token[0] != first) continue;
    if (NameMatches(token, a->Name.Length, name, false)) break;
  }
  if (a == end) {
    answer = std::string_view();
    return true;
  }
  if (a->MayHoldReference) return false;
  answer = std::string_view(text + a->Value.Offset,
                            static_cast<size_t>(a->Value.Length));
  return true;
}

}  // namespace zarvo

#endif  // ZARVO_MARKUP_READ_DOCUMENTREADER_H
