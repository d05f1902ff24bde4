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

  // The read name (ReadNameEnd) of the main element while it is current:
  // false when a node is current or there is no main element.
  bool MainElementName(std::string_view& answer) const;
  // The data of the main element while it is current and holds only
  // character data without references or markup: false for every other
  // case, which ElementDataView answers.
  bool MainPlainData(std::string_view& answer) const;

  // The read name of element e (ReadNameEnd); empty for 0. The one reader
  // of it: navigation compares names with it, the readers answer it.
  static std::string_view TagName(DocumentView view, ElementIndex e);
  // The data of element e (not 0) when it needs no decoding: empty when
  // it has child elements or no content, else its content when that
  // holds no "<" or "&"; false when it does (then the data must be built).
  static bool LeafData(DocumentView view, ElementIndex e,
                       std::string_view& answer);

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
  // unless held; null without memory for them. nameEnd: where the start
  // tag's first item (its name) ends when known, else -1.
  const AttributeSpans* AttributesAt(int32_t listStart, ElementIndex e,
                                     int32_t nameEnd = -1) const;
  // The two steps of AttributesAt: the spans read afresh (false without
  // memory), and their names hashed for a tag with many of them.
  bool ReadAttributeSpans(int32_t listStart, bool startTag,
                          int32_t nameEnd) const;
  void HashAttributeNames(int32_t listStart) const;

  const DocumentView view_;
  // The attributes of the tag read last (a cache of reads).
  mutable AttributeSpans spans_;
  // Where the read name of the element whose name was read last ends, while
  // the text is unchanged: its start tag's attributes are read from there.
  struct NameRead {
    ElementIndex Element = 0;
    uint64_t TextChanges = 0;
    int32_t End = 0;
  };
  mutable NameRead name_;
};

// Tags with more attributes than this look names up by hash.
const size_t HashedAttributes = 16;

// Whether the n bytes at a and at b are the same, both holding n bytes:
// a word at a time, the last word overlapping the one before.
inline bool SameBytes(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    uint64_t x, y;
    for (; n > 8; n -= 8, a += 8, b += 8) {
      memcpy(&x, a, 8);
      memcpy(&y, b, 8);
      if (x != y) return false;
    }
    memcpy(&x, a + n - 8, 8);
    memcpy(&y, b + n - 8, 8);
    return x == y;
  }
  if (n >= 4) {
    uint32_t x, y, u, v;
    memcpy(&x, a, 4);
    memcpy(&y, b, 4);
    memcpy(&u, a + n - 4, 4);
    memcpy(&v, b + n - 4, 4);
    return x == y && u == v;
  }
  return n == 0 ||
         (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

inline std::string_view DocumentReader::TagName(DocumentView view,
                                               ElementIndex e) {
  if (e == 0) return std::string_view();
  // Every indexed start tag has a name-start character behind its "<", so
  // its read name is never empty.
  const int32_t lt = view.Elements().StartOf(e);
  const char* text = view.ScannerAt(lt).Text;
  return std::string_view(
      text + lt + 1, static_cast<size_t>(ReadNameEnd(text, lt) - (lt + 1)));
}

inline bool DocumentReader::LeafData(DocumentView view, ElementIndex e,
                                     std::string_view& answer) {
  answer = std::string_view();
  const ElementTree& elements = view.Elements();
  const ElementRecord& r = elements.Record(e);
  if (r.FirstChild != 0 || r.IsEmpty()) return true;
  const TextSpan content = elements.ContentOf(e);
  if (content.Length <= 0) return true;
  const char* text = view.ScannerAt(content.Offset).Text;
  // One scan finds the first "<" or "&" (or NUL); as a rule it is the end
  // tag's "<", and the content reads as it stands. By aligned blocks where
  // the build has them: the length of a text varies from one element to
  // the next, so a loop over its bytes mispredicts its exit.
#if ZARVO_SCAN_SSE2
  const int32_t stop = bytescan::FirstOfAligned<'<', '&'>(text, content.Offset);
#else
  const int32_t stop = FirstOf<'<', '&'>(text, content.Offset);
#endif
  if (stop < content.End()) return false;
  answer = std::string_view(text + content.Offset,
                            static_cast<size_t>(content.Length));
  return true;
}

inline bool DocumentReader::MainElementName(std::string_view& answer) const {
  const DocumentCursor& c = view_.Cursor();
  const ElementIndex e = c.MainPosition();
  if (c.HasNode() || e == 0) return false;
  answer = TagName(view_, e);
  name_.Element = e;
  name_.TextChanges = view_.Text().Changes();
  name_.End = view_.Elements().StartOf(e) + 1 + static_cast<int32_t>(answer.size());
  return true;
}

inline bool DocumentReader::MainPlainData(std::string_view& answer) const {
  const DocumentCursor& c = view_.Cursor();
  const ElementIndex e = c.MainPosition();
  if (c.HasNode() || e == 0) return false;
  return LeafData(view_, e, answer);
}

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
  // attribute's n, and the name ends there or goes on with a follower. With
  // the name's length known, the n characters compare as words.
  // (tests/unit/read/AttributeLists_test.cpp holds it to NameMatches.)
  const char first = name[0];
  const size_t length = strlen(name);
  const AttributeSpans::Attribute* a = spans->Attributes.data();
  const AttributeSpans::Attribute* end = a + spans->Attributes.size();
  for (; a != end; ++a) {
    const char* token = text + a->Name.Offset;
    const size_t n = static_cast<size_t>(a->Name.Length);
    if (token[0] != first || n > length) continue;
    if (n < length &&
        !HasClass(static_cast<unsigned char>(name[n]), ClassNameFollower))
      continue;
    if (SameBytes(token, name, n)) break;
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
