// component/XmlDocumentComponent.h
// The slot table of IXmlDocument. Each slot holds a CallGuard (the slots
// that only read and move the cursor: on a released component only, see
// Read), reads the main or child position where it works on one, adds its
// mode bits, calls one MarkupDocument operation and converts the answer. Allocation failure
// inside the engine never leaves a slot: the answer is 0 or the empty text.
#ifndef ZARVO_COMPONENT_XMLDOCUMENTCOMPONENT_H
#define ZARVO_COMPONENT_XMLDOCUMENTCOMPONENT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "component/ComponentImpl.h"
#include "markup/base/Inlining.h"
#include "markup/core/MarkupDocument.h"
#include "markup/read/DocumentReader.h"

namespace zarvo {

// The text up to its first NUL into buffer, with the terminator, when it
// fits in length characters; a text that does not fit leaves the buffer
// exactly as it was. Answers 0 for a null buffer or length <= 0 (nothing
// written), else 1, whether the text fitted or not.
int32_t CopyTextResult(const char* text, size_t size, char* buffer,
                       int32_t length);
// CopyTextResult for a text known to hold no NUL in its size characters.
// Inline: every text answer of the readers comes through it.
inline int32_t CopyMeasuredText(const char* text, size_t size, char* buffer,
                                int32_t length) {
  if (buffer == nullptr || length <= 0) return 0;
  if (size >= static_cast<size_t>(length)) return 1;
  // Most answers are names and short values: up to 16 characters go as
  // two overlapping words, each read and written within the text and the
  // answer's own characters, the sizes of names and values tested first. An
  // empty view may have no characters at all (a null data pointer).
  if (size <= 16) {
    if (size >= 8) {
      uint64_t head, tail;
      memcpy(&head, text, 8);
      memcpy(&tail, text + size - 8, 8);
      memcpy(buffer, &head, 8);
      memcpy(buffer + size - 8, &tail, 8);
    } else if (size >= 4) {
      uint32_t head, tail;
      memcpy(&head, text, 4);
      memcpy(&tail, text + size - 4, 4);
      memcpy(buffer, &head, 4);
      memcpy(buffer + size - 4, &tail, 4);
    } else if (size != 0) {
      buffer[0] = text[0];
      buffer[size / 2] = text[size / 2];
      buffer[size - 1] = text[size - 1];
    }
  } else if (size <= 128) {
    // Longer names and values as 16-byte blocks, the last one ending at the
    // answer's end, so nothing is written behind it: no call into the C
    // library, whose copy costs more than such an answer under some
    // runtimes.
    char block[16];
    for (size_t i = 0; i + 16 < size; i += 16) {
      memcpy(block, text + i, 16);
      memcpy(buffer + i, block, 16);
    }
    memcpy(block, text + size - 16, 16);
    memcpy(buffer + size - 16, block, 16);
  } else {
    memcpy(buffer, text, size);
  }
  buffer[size] = '\0';
  return 1;
}

// CopyMeasuredText out of line, for the answers of the slots' inline paths
// that are longer than 16 characters: the inline part stays without a
// frame and calls it last.
ZARVO_RARE_PATH int32_t CopyLongText(const char* text, size_t size,
                                     char* buffer, int32_t length);

// The factory of ComponentID 1: a new component, or null without memory.
IComponent* CreateXmlDocumentComponent();

class XmlDocumentComponent : public ComponentImpl {
 public:
  XmlDocumentComponent() { ConstructionDone(); }

  // The one document every slot works on; exposed for the module's tests.
  MarkupDocument& Document() { return Doc; }

  int32_t LoadFromFile(const char* path) override;
  int32_t SetDocumentText(const char* markup) override;
  int32_t IsDocumentWellFormed() override;
  int32_t NextElement(const char* name) override;
  int32_t NextChildElement(const char* name) override;
  int32_t Descend() override;
  int32_t Ascend() override;
  void RewindChildren() override;
  void RewindMain() override;
  void RewindAll() override;
  int32_t GetElementName(char* buffer, int32_t length) override;
  int32_t GetChildName(char* buffer, int32_t length) override;
  int32_t GetElementText(char* buffer, int32_t length) override;
  int32_t GetChildText(char* buffer, int32_t length) override;
  int32_t GetElementInnerMarkup(char* buffer, int32_t length) override;
  int32_t GetElementAttribute(const char* name, char* buffer,
                              int32_t length) override;
  int32_t GetChildAttribute(const char* name, char* buffer,
                            int32_t length) override;
  int32_t GetAttributeNameAt(int32_t index, char* buffer,
                             int32_t length) override;
  int32_t NextNode(int32_t kindMask) override;
  int32_t GetNodeType() override;
  int32_t StorePosition(const char* name) override;
  int32_t RecallPosition(const char* name) override;
  int32_t GetDocumentOptions() override;
  void SetDocumentOptions(int32_t options) override;
  int32_t SaveToFile(const char* path) override;
  void GetDocumentText(char* buffer, int32_t length) override;
  int32_t AddElementInt(const char* name, int32_t value,
                        uint32_t flags) override;
  int32_t AddElement(const char* name, const char* data,
                     uint32_t flags) override;
  int32_t InsertElementInt(const char* name, int32_t value,
                           uint32_t flags) override;
  int32_t InsertElement(const char* name, const char* data,
                        uint32_t flags) override;
  int32_t AddChildElementInt(const char* name, int32_t value,
                             uint32_t flags) override;
  int32_t AddChildElement(const char* name, const char* data,
                          uint32_t flags) override;
  int32_t InsertChildElementInt(const char* name, int32_t value,
                                uint32_t flags) override;
  int32_t InsertChildElement(const char* name, const char* data,
                             uint32_t flags) override;
  int32_t SetAttributeInt(const char* name, int32_t value) override;
  int32_t SetAttribute(const char* name, const char* value) override;
  int32_t SetChildAttributeInt(const char* name, int32_t value) override;
  int32_t SetChildAttribute(const char* name, const char* value) override;
  int32_t AddSubDocument(const char* markup) override;
  int32_t InsertSubDocument(const char* markup) override;
  void GetSubDocument(char* buffer, int32_t length) override;
  int32_t AddChildSubDocument(const char* markup) override;
  int32_t InsertChildSubDocument(const char* markup) override;
  void GetChildSubDocument(char* buffer, int32_t length) override;
  int32_t AddNode(int32_t kind, const char* text) override;
  int32_t InsertNode(int32_t kind, const char* text) override;
  int32_t RemoveElement() override;
  int32_t RemoveChildElement() override;
  int32_t RemoveNode() override;
  int32_t PutAttributeInt(const char* name, int32_t value) override;
  int32_t PutAttribute(const char* name, const char* value) override;
  int32_t PutChildAttributeInt(const char* name, int32_t value) override;
  int32_t PutChildAttribute(const char* name, const char* value) override;
  int32_t SetElementTextInt(int32_t value) override;
  int32_t SetElementText(const char* data, uint32_t flags) override;
  int32_t SetChildTextInt(int32_t value) override;
  int32_t SetChildText(const char* data, uint32_t flags) override;
  int32_t ReplaceElementContent(const char* markup) override;
  void OnRelease() override {}

 private:
  // A slot that reads the document or moves the cursor runs its body at
  // once on a live component (see ComponentImpl::IsLive); on a released one
  // it calls itself again through Guarded, under a CallGuard. The body
  // calls no other slot.
  bool ReadsUnguarded() const { return IsLive() || Guarding; }
  template <typename Answer, typename... Parameters, typename... Arguments>
  ZARVO_RARE_PATH Answer Guarded(Answer (XmlDocumentComponent::*slot)(
                                     Parameters...),
                                 Arguments... arguments) {
    CallGuard guard(this);
    struct Marked {  // Guarding for the call, however it ends
      bool& flag;
      explicit Marked(bool& f) : flag(f) { flag = true; }
      ~Marked() { flag = false; }
    } marked(Guarding);
    return (this->*slot)(arguments...);
  }
  // The slots of a walk answer inline from what the reader holds; the
  // rest of each, kept out of line so that the inline part needs no frame,
  // answers the other cases.
  ZARVO_RARE_PATH int32_t ReadElementName(char* buffer, int32_t length);
  ZARVO_RARE_PATH int32_t ReadElementAttribute(const char* name, char* buffer,
                                               int32_t length);
  ZARVO_RARE_PATH int32_t ReadAttributeNameAt(int32_t index, char* buffer,
                                              int32_t length);
  int32_t PlaceElementSlot(const char* name, const char* data, uint32_t flags,
                           uint32_t mode);
  int32_t PlaceElementIntSlot(const char* name, int32_t value, uint32_t flags,
                              uint32_t mode);

  MarkupDocument Doc;
  DocumentReader Reader{Doc};  // the readers, over Doc
  bool Guarding = false;       // a slot runs again under Guarded
};

}  // namespace zarvo

#endif  // ZARVO_COMPONENT_XMLDOCUMENTCOMPONENT_H
