// markup/read/DocumentReader.h
// The readers of what the cursor names, over a document they never change
// (a DocumentView): names (markup/read/NameReading.cpp), data
// (DataReading.cpp) and the attributes of the tag the cursor names, a
// start tag or the current processing instruction, by name and by index
// (DocumentReader.cpp). The attributes are read in one pass per tag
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

#include "markup/base/Inlining.h"
#include "markup/core/AttributeSpans.h"
#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"

namespace zarvo {

class DocumentReader {
 public:
  explicit DocumentReader(DocumentView view) : view_(view) {}
  DocumentReader(const DocumentReader&) = delete;
  DocumentReader& operator=(const DocumentReader&) = delete;

  // The readers answer views, for copying straight out: a view of the text
  // (valid as a DocumentText view is) or of `decoded`, which holds the
  // answer when it had to be decoded.
  //
  // The name of what the cursor names: the main element's read name, a
  // processing instruction's target, a declaration's second word, or the
  // fixed name of a text, CDATA section or comment (NameReading.cpp).
  std::string_view NodeName() const;
  // The data of the element at t, or of the current non-element node
  // where DocumentCursor::ActsOnNode(t): its text and CDATA sections
  // decoded and joined, or a node's body (DataReading.cpp).
  std::string_view Data(Target t, std::string& decoded) const;
  // The value of the first attribute named `name` (NameMatches) of the tag
  // at t: a view of the text, or of `decoded` where it had to be decoded;
  // empty for none. Valid as a DocumentText view is.
  std::string_view Attribute(Target t, const char* name,
                             std::string& decoded) const;
  // The name of the index-th attribute (0: the first) of the main tag;
  // empty for none.
  std::string_view AttributeName(int32_t index) const;

  // The inline paths of the main element: true with the answer in
  // `answer` when they give it, false when the general reader must. A
  // value that holds a reference, or a name compared with case ignored or
  // in a hashed list, is left to the general reader. The Held forms call
  // nothing: they answer only from spans already held for the element and
  // from text read without moving the gap (else false), so that a slot
  // built on them needs no frame.
  bool MainAttribute(const char* name, std::string_view& answer) const {
    return AttributeOfMain<false>(name, answer);
  }
  bool HeldAttribute(const char* name, std::string_view& answer) const {
    return AttributeOfMain<true>(name, answer);
  }
  bool MainAttributeName(int32_t index, std::string_view& answer) const {
    return AttributeNameOfMain<false>(index, answer);
  }
  bool HeldAttributeName(int32_t index, std::string_view& answer) const {
    return AttributeNameOfMain<true>(index, answer);
  }
  // The read name (ReadNameEnd) of the main element while it is current:
  // false when a node is current or there is no main element.
  bool MainElementName(std::string_view& answer) const {
    return NameOfMain<false>(answer);
  }
  bool HeldElementName(std::string_view& answer) const {
    return NameOfMain<true>(answer);
  }
  // The data of the main element while it is current and holds only
  // character data without references or markup: false for every other
  // case, which Data answers.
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
  // The main element's spans read afresh (or by list start); null when
  // there is no main element or without memory.
  const AttributeSpans* ReadMainSpans() const;
  // The text from offset on, contiguous: with Held, null when that would
  // move the gap.
  template <bool Held>
  const char* TextFrom(int32_t offset) const {
    const DocumentText& text = view_.Text();
    if (Held && offset < text.GapStart() && text.GapLength() != 0)
      return nullptr;
    return view_.ScannerAt(offset).Text;
  }
  // The main element's spans, read when not held unless Held, with `text`
  // (TextFrom) for their offsets; null where they cannot be had.
  template <bool Held>
  const AttributeSpans* SpansOfMain(const char*& text) const {
    const DocumentCursor& c = view_.Cursor();
    if (c.NodeKind() != NodeElement) return nullptr;
    const AttributeSpans* spans = HeldSpansOf(c.MainPosition());
    if (spans == nullptr) {
      if (Held) return nullptr;
      spans = ReadMainSpans();
      if (spans == nullptr) return nullptr;
    }
    text = TextFrom<Held>(spans->ListStart);
    return text != nullptr ? spans : nullptr;
  }
  // Inline whatever its size: the slots answer from it without a frame.
  template <bool Held>
  ZARVO_HOT_INLINE bool AttributeOfMain(const char* name,
                                        std::string_view& answer) const;
  template <bool Held>
  bool AttributeNameOfMain(int32_t index, std::string_view& answer) const;
  template <bool Held>
  bool NameOfMain(std::string_view& answer) const;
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
  // The index of the attribute name answered last by the main paths.
  mutable uint32_t lastNameIndex_ = 0;
};

// Tags with more attributes than this look names up by hash.
const size_t HashedAttributes = 16;

// Whether `name` is the n characters at token followed by its end (n > 0;
// the token holds no NUL). Up to 16 characters compare as two overlapping
// words when the name's n + 1 bytes lie in the page of its first one, where
// reading them is safe whatever the name's length: a shorter name differs
// at its NUL, which the token does not hold.
ZARVO_BLOCK_READS bool IsName(const char* token, int32_t n, const char* name) {
  const size_t k = static_cast<size_t>(n);
  if (k > 16 || (reinterpret_cast<uintptr_t>(name) & 4095) + k + 1 > 4096) {
    size_t i = 0;
    while (i < k && name[i] == token[i]) ++i;
    return i == k && name[k] == '\0';
  }
  bool same;
  if (k >= 8) {
    uint64_t x, y, u, v;
    memcpy(&x, token, 8);
    memcpy(&y, name, 8);
    memcpy(&u, token + k - 8, 8);
    memcpy(&v, name + k - 8, 8);
    same = ((x ^ y) | (u ^ v)) == 0;
  } else if (k >= 4) {
    uint32_t x, y, u, v;
    memcpy(&x, token, 4);
    memcpy(&y, name, 4);
    memcpy(&u, token + k - 4, 4);
    memcpy(&v, name + k - 4, 4);
    same = ((x ^ y) | (u ^ v)) == 0;
  } else {
    same = token[0] == name[0] && token[k / 2] == name[k / 2] &&
           token[k - 1] == name[k - 1];
  }
  return same && name[k] == '\0';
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

template <bool Held>
inline bool DocumentReader::NameOfMain(std::string_view& answer) const {
  const DocumentCursor& c = view_.Cursor();
  const ElementIndex e = c.MainPosition();
  if (c.HasNode() || e == 0) return false;
  // TagName, with the text taken by TextFrom.
  const int32_t lt = view_.Elements().StartOf(e);
  const char* text = TextFrom<Held>(lt);
  if (text == nullptr) return false;
  const int32_t end = ReadNameEnd(text, lt);
  name_.Element = e;
  name_.TextChanges = view_.Text().Changes();
  name_.End = end;
  answer = std::string_view(text + lt + 1, static_cast<size_t>(end - lt - 1));
  return true;
}

inline bool DocumentReader::MainPlainData(std::string_view& answer) const {
  const DocumentCursor& c = view_.Cursor();
  const ElementIndex e = c.MainPosition();
  if (c.HasNode() || e == 0) return false;
  return LeafData(view_, e, answer);
}

template <bool Held>
inline bool DocumentReader::AttributeNameOfMain(
    int32_t index, std::string_view& answer) const {
  const char* text;
  const AttributeSpans* spans = SpansOfMain<Held>(text);
  if (spans == nullptr) return false;
  if (static_cast<uint32_t>(index) >= spans->Attributes.size()) {
    answer = std::string_view();
    return true;
  }
  const TextSpan name = spans->Attributes[index].Name;
  answer =
      std::string_view(text + name.Offset, static_cast<size_t>(name.Length));
  lastNameIndex_ = static_cast<uint32_t>(index);
  return true;
}

template <bool Held>
inline bool DocumentReader::AttributeOfMain(const char* name,
                                            std::string_view& answer) const {
  if (name == nullptr) return false;
  const char* text;
  const AttributeSpans* spans = SpansOfMain<Held>(text);
  if (spans == nullptr || (view_.Options() & IgnoreNameCase) != 0)
    return false;
  const AttributeSpans::Attribute* a = spans->Attributes.data();
  const AttributeSpans::Attribute* end = a + spans->Attributes.size();
  // A host reading the attributes in turn asks for the name just answered.
  // When `name` is that attribute's name exactly and no attribute in front
  // of it has a name that begins with the same character, it is the first
  // that NameMatches takes: NameMatches takes only names that begin as
  // `name` does.
  const uint32_t hint = lastNameIndex_;
  if (hint < 64 && ((spans->FirstOfItsInitial >> hint) & 1) != 0 &&
      hint < spans->Attributes.size()) {
    const AttributeSpans::Attribute* h = a + hint;
    if (IsName(text + h->Name.Offset, h->Name.Length, name)) {
      a = h;
      goto found;
    }
  }
  // Else a tag with hashed names goes to the hashed lookup: a host asking
  // names in any order there pays no scan of the list per name.
  if (!spans->Heads.empty()) return false;
  {
    // The first attribute whose name NameMatches, case kept; names are
    // never empty, so a first character that differs decides without the
    // call.
    const char first = name[0];
    for (; a != end; ++a) {
      const char* token = text + a->Name.Offset;
      if (token[0] == first && NameMatches(token, a->Name.Length, name, false))
        break;
    }
  }
found:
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
