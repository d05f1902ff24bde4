// markup/core/ElementRecord.h
// One indexed element: its place in the document text plus links to its
// relatives by ElementIndex. Packed words are read and written only through
// the accessors here.
#ifndef ZARVO_MARKUP_CORE_ELEMENTRECORD_H
#define ZARVO_MARKUP_CORE_ELEMENTRECORD_H

#include <cassert>
#include <cstdint>

namespace zarvo {

// block << 16 | slot. 0 is the document pseudo-record, so 0 in a link or a
// position means none.
typedef int32_t ElementIndex;

const uint32_t ReleasedFlag = 0x20000;      // out of the tree; only bit set
const uint32_t PseudoRecordFlag = 0x40000;  // stands for a whole text
const uint32_t IsFirstChildFlag = 0x80000;  // first child of its parent
const uint32_t NotEndedFlag = 0x100000;     // start tag alone, never ended
const uint32_t ParseFailedFlag = 0x800000;  // on a parse root: errors met

struct ElementRecord {  // 32 bytes; copied when a block grows
  // Not an offset: the "<" of the start tag as ElementTree encodes it
  // (the offset, or the offset less the text's length, less the record's
  // chunk base); read through ElementTree::StartOf.
  int32_t EncodedStart;
  int32_t Length;       // "<" of the start tag through ">" of the end tag
  uint32_t TagLengths;  // bits 22-31 end tag, bits 0-21 start tag
  uint32_t Flags;
  ElementIndex Parent;
  ElementIndex FirstChild;
  ElementIndex NextSibling;  // 0 on the last child
  ElementIndex PrevSibling;  // on the first child: the last child

  static const uint32_t StartTagMask = 0x3FFFFF;
  static const uint32_t EndTagShift = 22;
  // The one limit of tag lengths, which the parser and every editor apply
  // through FitsStartTag and FitsEndTag: a longer tag cannot be indexed
  // (the parser passes it over as malformed, an edit is refused).
  static const uint32_t MaxStartTagLength = StartTagMask;  // 4,194,303
  static const uint32_t MaxEndTagLength = 0x3FF;           // 1,023
  static bool FitsStartTag(int64_t length) {
    return length <= MaxStartTagLength;
  }
  static bool FitsEndTag(int64_t length) { return length <= MaxEndTagLength; }

  uint32_t StartTagLength() const { return TagLengths & StartTagMask; }
  uint32_t EndTagLength() const { return TagLengths >> EndTagShift; }
  void SetTagLengths(uint32_t startTag, uint32_t endTag) {
    assert(startTag <= MaxStartTagLength && endTag <= MaxEndTagLength);
    TagLengths = (endTag << EndTagShift) | startTag;
  }
  void SetStartTagLength(uint32_t startTag) {
    SetTagLengths(startTag, EndTagLength());
  }
  void SetEndTagLength(uint32_t endTag) {
    SetTagLengths(StartTagLength(), endTag);
  }

  bool IsFirstChild() const { return (Flags & IsFirstChildFlag) != 0; }
  bool IsReleased() const { return (Flags & ReleasedFlag) != 0; }
  bool IsPseudoRecord() const { return (Flags & PseudoRecordFlag) != 0; }
  bool IsNotEnded() const { return (Flags & NotEndedFlag) != 0; }
  bool HasParseFailed() const { return (Flags & ParseFailedFlag) != 0; }
  // An element covering its start tag alone: "<x/>" or a NotEnded "<x>".
  bool IsEmpty() const {
    return StartTagLength() == static_cast<uint32_t>(Length);
  }

  // Length less both tags. Offsets are read through the index's span
  // helpers (ElementTree::StartOf, ContentOf, EndOf), never from
  // EncodedStart.
  int32_t ContentLength() const {
    return Length - static_cast<int32_t>(StartTagLength()) -
           static_cast<int32_t>(EndTagLength());
  }
};
static_assert(sizeof(ElementRecord) == 32, "ElementRecord must be 8 words");

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_ELEMENTRECORD_H
