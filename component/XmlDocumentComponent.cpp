// component/XmlDocumentComponent.cpp
// Slots 3 to 60 of IXmlDocument, in slot order. Arguments pass to the engine
// as received; the engine decides what a null text means.
#include "component/XmlDocumentComponent.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "markup/core/DocumentView.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"

namespace zarvo {

namespace {

// Runs one engine operation; an exception (allocation failure) becomes a
// false answer instead of crossing the interface.
template <typename Operation>
int32_t Answer(Operation operation) {
  // The catch takes std::exception by reference, so it covers std::bad_alloc and std::length_error
  // alike. Constructing an engine object inside the lambda counts too, which is why the slots
  // below build Insertion, Removal and the rest there and not before the call.
  try {
    return operation() ? 1 : 0;
  } catch (const std::exception&) {
    // The caller gets the same 0 as for an operation that answered false; the two cases can't be
    // told apart through the interface.
    return 0;
  }
}

// Runs one engine reader and copies its text; allocation failure reads as
// the empty text.
template <typename Reader>
int32_t TextAnswer(Reader reader, char* buffer, int32_t length) {
  // Declared outside the try block because the copy after it still needs the text.
  std::string text;
  try {
    text = reader();
  } catch (const std::exception&) {
    text.clear();
  }
  // CopyTextResult, not CopyMeasuredText: the string was built by the reader, so a NUL may sit
  // inside it, and the answer has to end there.
  return CopyTextResult(text.data(), text.size(), buffer, length);
}

// Runs one engine reader that answers a view and copies the text straight
// from it; allocation failure reads as the empty text. `decoded` holds the
// answer when the reader had to build it. Out of line: the slots' inline
// paths answer the usual cases without it.
template <typename Reader>
ZARVO_RARE_PATH int32_t ViewAnswer(Reader reader, char* buffer,
                                   int32_t length) {
  // Must outlive text, which may point into it. Moving it into the try block would leave that view
  // dangling at the copies below.
  std::string decoded;
  std::string_view text;
  try {
    // The reader either answers a span of the document and leaves decoded alone, or fills decoded
    // and answers a view of it. The pointer comparison below tells which of the two happened.
    text = reader(decoded);
  } catch (const std::exception&) {
    text = std::string_view();
  }
  // Views of the document's text are spans the scanner read, which ends at
  // the first NUL: only a text the reader built can hold one.
  if (!decoded.empty() && text.data() == decoded.data())
    return CopyTextResult(text.data(), text.size(), buffer, length);
  // Also reached after an exception: text is then a null pointer with size 0, which can't equal
  // decoded.data(), so the empty text is copied even if decoded was partly filled.
  return CopyMeasuredText(text.data(), text.size(), buffer, length);
}

// Runs one engine reader that answers a view of the text it never builds
// (names): copied straight from the view, with no string to hold a decoded
// answer; allocation failure reads as the empty text. Out of line, as
// ViewAnswer.
template <typename Reader>
ZARVO_RARE_PATH int32_t NameAnswer(Reader reader, char* buffer,
                                   int32_t length) {
  std::string_view text;
  try {
    text = reader();
  } catch (const std::exception&) {
    text = std::string_view();
  }
  // No search for a NUL is made, so a reader passed to this function must answer a view without
  // one. A reader that builds its text belongs in ViewAnswer.
  return CopyMeasuredText(text.data(), text.size(), buffer, length);
}

// Callers may not ask for a content replacement that skips the release of
// child records; every other bit passes unchanged.
uint32_t CallerFlags(uint32_t flags) {
  // Applied to flags that come from a host, before the slot adds its own mode bits.
  return flags & ~ReplaceAllContent;
}

}  // namespace

// Cuts the text at its first NUL, since the host reads the result as a C string. A text of size 5
// holding "ab", a NUL and "cd" is copied with size 2.
int32_t CopyTextResult(const char* text, size_t size, char* buffer,
                       int32_t length) {
  // The size test keeps memchr away from an empty text, whose pointer may be null; memchr requires
  // a valid pointer even for a count of zero.
  const void* nul = size != 0 ? memchr(text, '\0', size) : nullptr;
  if (nul != nullptr) size = static_cast<const char*>(nul) - text;
  return CopyMeasuredText(text, size, buffer, length);
}

// Makes the same copy as the short path of the readers, so the answer doesn't depend on which side
// of 16 characters a text falls.
int32_t CopyLongText(const char* text, size_t size, char* buffer,
                     int32_t length) {
  return CopyMeasuredText(text, size, buffer, length);
}

// The caller owns the new component and gives it up with Release, not delete. If the constructor
// throws, the new expression frees the memory itself, and ~ComponentImpl finds Alive still 0, so
// the unwinding doesn't break into the debugger.
IComponent* CreateXmlDocumentComponent() {
  try {
    return new XmlDocumentComponent();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// MARK: Document, navigation (3-12)

int32_t XmlDocumentComponent::LoadFromFile(const char* path) {
  // The guard must be the first local, so that it ends last, after the answer is computed. If
  // Release comes during the load, CallDepth is 1, so it only sets Alive to 0; the guard's end
  // then brings CallDepth to 0 and destroys the component. No member may be touched after that.
  CallGuard guard(this);
  return Answer([&] { return Doc.LoadFromFile(path); });
}

int32_t XmlDocumentComponent::SetDocumentText(const char* markup) {
  CallGuard guard(this);
  return Answer([&] { return Doc.SetDocumentText(markup); });
}

int32_t XmlDocumentComponent::IsDocumentWellFormed() {
  CallGuard guard(this);
  return Doc.IsDocumentWellFormed() ? 1 : 0;
}

int32_t XmlDocumentComponent::NextElement(const char* name) {
  // When ReadsUnguarded says no, the slot passes its own member pointer and its arguments to
  // Guarded and returns that answer; the line after it runs only on the unguarded path. The other
  // navigation slots and the readers that make this test follow the same pattern.
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::NextElement, name);
  return Answer([&] { return Doc.NextElement(name); });
}

int32_t XmlDocumentComponent::NextChildElement(const char* name) {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::NextChildElement, name);
  return Answer([&] { return Doc.NextChildElement(name); });
}

int32_t XmlDocumentComponent::Descend() {
  if (!ReadsUnguarded()) return Guarded(&XmlDocumentComponent::Descend);
  // Nothing here turns an exception into 0, as Answer would, so this call relies on Doc.Descend
  // not throwing. The same holds for Ascend and the three rewinds.
  return Doc.Descend() ? 1 : 0;
}

int32_t XmlDocumentComponent::Ascend() {
  if (!ReadsUnguarded()) return Guarded(&XmlDocumentComponent::Ascend);
  return Doc.Ascend() ? 1 : 0;
}

// Returning the call is valid in a void function only because Guarded yields void for a void
// member. The return is needed: without it the rewind below would run as well.
void XmlDocumentComponent::RewindChildren() {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::RewindChildren);
  Doc.RewindChildren();
}

void XmlDocumentComponent::RewindMain() {
  if (!ReadsUnguarded()) return Guarded(&XmlDocumentComponent::RewindMain);
  Doc.RewindMain();
}

void XmlDocumentComponent::RewindAll() {
  if (!ReadsUnguarded()) return Guarded(&XmlDocumentComponent::RewindAll);
  Doc.RewindAll();
}

// MARK: Readers (13-20)

int32_t XmlDocumentComponent::GetElementName(char* buffer, int32_t length) {
  // The name is looked for in three steps, cheapest first: the answer Reader already holds, then
  // MainElementName in ReadElementName, then the general NodeName reader.
  std::string_view answer;
  // IsLive has to stand first: the short circuit keeps a released component from being answered
  // here without a guard, and sends it to ReadElementName, which tests ReadsUnguarded.
  if (IsLive() && Reader.HeldElementName(answer)) {
    // A name of 16 characters is still copied here; one of 17 goes through CopyLongText. Only the
    // route differs, not the result.
    if (answer.size() <= 16)
      return CopyMeasuredText(answer.data(), answer.size(), buffer, length);
    return CopyLongText(answer.data(), answer.size(), buffer, length);
  }
  return ReadElementName(buffer, length);
}

int32_t XmlDocumentComponent::ReadElementName(char* buffer, int32_t length) {
  // The member passed on is the public slot, not this helper, so a call made through it starts
  // again at the IsLive test. ReadElementAttribute and ReadAttributeNameAt do the same with their
  // slots.
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::GetElementName, buffer, length);
  std::string_view answer;
  if (Reader.MainElementName(answer))
    return CopyMeasuredText(answer.data(), answer.size(), buffer, length);
  // Taken when MainElementName has no quick answer. Only this last step has an exception handler
  // around its reader.
  return NameAnswer([&] { return Reader.NodeName(); }, buffer, length);
}

int32_t XmlDocumentComponent::GetChildName(char* buffer, int32_t length) {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::GetChildName, buffer, length);
  // The lambda captures this local by reference. That is sound because NameAnswer runs the reader
  // before it returns and keeps nothing of it.
  const DocumentView view(Doc);
  return NameAnswer(
      [&] {
        // The child's name is read at the cursor's child position, without the held or
        // main-element shortcuts that GetElementName tries first.
        return DocumentReader::TagName(view, view.Cursor().ChildPosition());
      },
      buffer, length);
}

int32_t XmlDocumentComponent::GetElementText(char* buffer, int32_t length) {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::GetElementText, buffer, length);
  std::string_view answer;
  // MainPlainData answers with a view that can be copied as it stands. When it declines,
  // Reader.Data below gets a string to build the text in if it needs one.
  if (Reader.MainPlainData(answer))
    return CopyMeasuredText(answer.data(), answer.size(), buffer, length);
  return ViewAnswer(
      [&](std::string& d) { return Reader.Data(Target::Main, d); },
      buffer, length);
}

int32_t XmlDocumentComponent::GetChildText(char* buffer, int32_t length) {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::GetChildText, buffer, length);
  // The child has no plain-data shortcut, so each unguarded read of its text goes through
  // ViewAnswer.
  return ViewAnswer(
      [&](std::string& d) { return Reader.Data(Target::Child, d); },
      buffer, length);
}

int32_t XmlDocumentComponent::GetElementInnerMarkup(char* buffer,
                                                    int32_t length) {
  CallGuard guard(this);
  // The engine answers this as a string of its own, not as a view, hence TextAnswer, which cuts at
  // the first NUL and reads an allocation failure as the empty text.
  return TextAnswer([&] { return Doc.ReadInnerMarkup(Target::Main); }, buffer,
                    length);
}

int32_t XmlDocumentComponent::GetElementAttribute(const char* name,
                                                  char* buffer,
                                                  int32_t length) {
  std::string_view answer;
  // Same three steps as GetElementName, with the attribute name as the key. A miss is no failure:
  // it only moves the search on to ReadElementAttribute.
  if (IsLive() && Reader.HeldAttribute(name, answer)) {
    if (answer.size() <= 16)
      return CopyMeasuredText(answer.data(), answer.size(), buffer, length);
    return CopyLongText(answer.data(), answer.size(), buffer, length);
  }
  return ReadElementAttribute(name, buffer, length);
}

int32_t XmlDocumentComponent::ReadElementAttribute(const char* name,
                                                   char* buffer,
                                                   int32_t length) {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::GetElementAttribute,
                   name, buffer, length);
  std::string_view answer;
  if (Reader.MainAttribute(name, answer))
    return CopyMeasuredText(answer.data(), answer.size(), buffer, length);
  // An attribute value may have to be decoded, so this last step uses ViewAnswer, where the two
  // name readers use NameAnswer.
  return ViewAnswer(
      [&](std::string& d) { return Reader.Attribute(Target::Main, name, d); },
      buffer, length);
}

int32_t XmlDocumentComponent::GetChildAttribute(const char* name, char* buffer,
                                                int32_t length) {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::GetChildAttribute,
                   name, buffer, length);
  return ViewAnswer(
      [&](std::string& d) {
        return Reader.Attribute(Target::Child, name, d);
      },
      buffer, length);
}

int32_t XmlDocumentComponent::GetAttributeNameAt(int32_t index, char* buffer,
                                                 int32_t length) {
  std::string_view answer;
  // The index is passed on as received, with no range check in this slot; Reader decides what a
  // negative or too large one means.
  if (IsLive() && Reader.HeldAttributeName(index, answer)) {
    if (answer.size() <= 16)
      return CopyMeasuredText(answer.data(), answer.size(), buffer, length);
    return CopyLongText(answer.data(), answer.size(), buffer, length);
  }
  return ReadAttributeNameAt(index, buffer, length);
}

int32_t XmlDocumentComponent::ReadAttributeNameAt(int32_t index, char* buffer,
                                                  int32_t length) {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::GetAttributeNameAt,
                   index, buffer, length);
  std::string_view answer;
  if (Reader.MainAttributeName(index, answer))
    return CopyMeasuredText(answer.data(), answer.size(), buffer, length);
  // An attribute name is never built, only viewed, so no string is set aside for it.
  return NameAnswer([&] { return Reader.AttributeName(index); }, buffer,
                    length);
}

// MARK: Nodes, named positions, options, files (21-28)

int32_t XmlDocumentComponent::NextNode(int32_t kindMask) {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::NextNode, kindMask);
  // Has its own handler because Answer would reduce the result to 0 or 1: a result of 4 from the
  // engine has to reach the host as 4.
  try {
    return Doc.NextNode(kindMask);
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t XmlDocumentComponent::GetNodeType() {
  if (!ReadsUnguarded()) return Guarded(&XmlDocumentComponent::GetNodeType);
  return Doc.GetNodeType();
}

int32_t XmlDocumentComponent::StorePosition(const char* name) {
  CallGuard guard(this);
  return Answer([&] { return Doc.StorePosition(name); });
}

int32_t XmlDocumentComponent::RecallPosition(const char* name) {
  CallGuard guard(this);
  // Holds the guard for the whole call, unlike the navigation slots above, which first ask
  // ReadsUnguarded.
  return Answer([&] { return Doc.RecallPosition(name); });
}

int32_t XmlDocumentComponent::GetDocumentOptions() {
  if (!ReadsUnguarded())
    return Guarded(&XmlDocumentComponent::GetDocumentOptions);
  return Doc.Options();
}

void XmlDocumentComponent::SetDocumentOptions(int32_t options) {
  CallGuard guard(this);
  Doc.SetOptions(options);
}

int32_t XmlDocumentComponent::SaveToFile(const char* path) {
  CallGuard guard(this);
  return Answer([&] { return Doc.SaveToFile(path); });
}

void XmlDocumentComponent::GetDocumentText(char* buffer, int32_t length) {
  CallGuard guard(this);
  // The text up to its first NUL, whose offset the text keeps: a buffer
  // too short is answered without reading the text at all.
  const DocumentText& whole = DocumentView(Doc).Text();
  // Equal to whole.Size() when the text holds no NUL, otherwise the offset of the first one.
  const int32_t size = whole.MarkupEnd();
  // The terminator needs one character more than the text: a size of 10 is refused with length 10
  // and copied with length 11. On refusal the buffer is left untouched, and since the slot is void
  // the host isn't told.
  if (buffer == nullptr || length <= 0 || size >= length) return;
  // The full text is taken whole; only a text cut short by a NUL needs a partial view.
  const std::string_view text =
      size == whole.Size() ? whole.Whole() : whole.View(0, size);
  CopyMeasuredText(text.data(), text.size(), buffer, length);
}

// MARK: Element insertion (29-36)

int32_t XmlDocumentComponent::PlaceElementSlot(const char* name,
                                               const char* data, uint32_t flags,
                                               uint32_t mode) {
  // Takes the guard for the four text slots that call it, so they take none themselves.
  CallGuard guard(this);
  // The mode is added after the masking and can only set bits, never clear them. A position bit
  // that the host put in flags therefore stays set even when mode is 0.
  uint32_t all = CallerFlags(flags) | mode;
  return Answer([&] { return Insertion(Doc).PlaceElement(name, data, all); });
}

int32_t XmlDocumentComponent::PlaceElementIntSlot(const char* name,
                                                  int32_t value, uint32_t flags,
                                                  uint32_t mode) {
  CallGuard guard(this);
  uint32_t all = CallerFlags(flags) | mode;
  // The DecimalText temporary lives until the end of the full expression, so its c_str() stays
  // valid throughout PlaceElement. Keeping only the pointer in a variable first would leave it
  // dangling.
  return Answer(
      [&] { return Insertion(Doc).PlaceElement(name, DecimalText(value).c_str(), all); });
}

int32_t XmlDocumentComponent::AddElementInt(const char* name, int32_t value,
                                            uint32_t flags) {
  // The eight insertion slots differ only in mode: 0 adds, InsertBefore inserts, AsChild works on
  // the child level, and the last pair sets both bits.
  return PlaceElementIntSlot(name, value, flags, 0);
}
int32_t XmlDocumentComponent::AddElement(const char* name, const char* data,
                                         uint32_t flags) {
  return PlaceElementSlot(name, data, flags, 0);
}
int32_t XmlDocumentComponent::InsertElementInt(const char* name, int32_t value,
                                               uint32_t flags) {
  return PlaceElementIntSlot(name, value, flags, InsertBefore);
}
int32_t XmlDocumentComponent::InsertElement(const char* name, const char* data,
                                            uint32_t flags) {
  return PlaceElementSlot(name, data, flags, InsertBefore);
}
int32_t XmlDocumentComponent::AddChildElementInt(const char* name,
                                                 int32_t value,
                                                 uint32_t flags) {
  return PlaceElementIntSlot(name, value, flags, AsChild);
}
int32_t XmlDocumentComponent::AddChildElement(const char* name,
                                              const char* data,
                                              uint32_t flags) {
  return PlaceElementSlot(name, data, flags, AsChild);
}
int32_t XmlDocumentComponent::InsertChildElementInt(const char* name,
                                                    int32_t value,
                                                    uint32_t flags) {
  // Both bits are independent and must be given together; with AsChild alone this slot would do
  // the same as AddChildElementInt.
  return PlaceElementIntSlot(name, value, flags, AsChild | InsertBefore);
}
int32_t XmlDocumentComponent::InsertChildElement(const char* name,
                                                 const char* data,
                                                 uint32_t flags) {
  return PlaceElementSlot(name, data, flags, AsChild | InsertBefore);
}

// MARK: Attributes (37-40)

int32_t XmlDocumentComponent::SetAttributeInt(const char* name, int32_t value) {
  CallGuard guard(this);
  return Answer([&] {
    // Integer and text slots meet in the same engine call, so an integer is stored by the same
    // rules as the equivalent text. The temporary has to stay inside this expression, as in
    // PlaceElementIntSlot.
    return AttributeDataEdit(Doc).SetAttributeValue(Target::Main, name,
                                 DecimalText(value).c_str());
  });
}

int32_t XmlDocumentComponent::SetAttribute(const char* name,
                                           const char* value) {
  CallGuard guard(this);
  return Answer(
      [&] { return AttributeDataEdit(Doc).SetAttributeValue(Target::Main, name, value); });
}

int32_t XmlDocumentComponent::SetChildAttributeInt(const char* name,
                                                   int32_t value) {
  CallGuard guard(this);
  return Answer([&] {
    // Target::Child is the only difference from SetAttributeInt.
    return AttributeDataEdit(Doc).SetAttributeValue(Target::Child, name,
                                 DecimalText(value).c_str());
  });
}

int32_t XmlDocumentComponent::SetChildAttribute(const char* name,
                                                const char* value) {
  CallGuard guard(this);
  return Answer(
      [&] { return AttributeDataEdit(Doc).SetAttributeValue(Target::Child, name, value); });
}

// MARK: Sub-documents, nodes, removal (41-51)

int32_t XmlDocumentComponent::AddSubDocument(const char* markup) {
  CallGuard guard(this);
  // Uses the same mode bits as element insertion, but takes no flags from the host, so no masking
  // is needed here or in the three slots like it.
  return Answer([&] { return SubDocumentEdit(Doc).PlaceSubDocument(markup, 0); });
}

int32_t XmlDocumentComponent::InsertSubDocument(const char* markup) {
  CallGuard guard(this);
  return Answer([&] { return SubDocumentEdit(Doc).PlaceSubDocument(markup, InsertBefore); });
}

void XmlDocumentComponent::GetSubDocument(char* buffer, int32_t length) {
  CallGuard guard(this);
  // The result of TextAnswer is dropped because the slot is void; the host has only the buffer to
  // go by.
  TextAnswer([&] { return Doc.ReadSubDocument(Target::Main); }, buffer, length);
}

int32_t XmlDocumentComponent::AddChildSubDocument(const char* markup) {
  CallGuard guard(this);
  return Answer([&] { return SubDocumentEdit(Doc).PlaceSubDocument(markup, AsChild); });
}

int32_t XmlDocumentComponent::InsertChildSubDocument(const char* markup) {
  CallGuard guard(this);
  return Answer(
      [&] { return SubDocumentEdit(Doc).PlaceSubDocument(markup, AsChild | InsertBefore); });
}

void XmlDocumentComponent::GetChildSubDocument(char* buffer, int32_t length) {
  CallGuard guard(this);
  TextAnswer([&] { return Doc.ReadSubDocument(Target::Child); }, buffer,
             length);
}

int32_t XmlDocumentComponent::AddNode(int32_t kind, const char* text) {
  CallGuard guard(this);
  // The kind goes to the engine unchecked, and an answer of false from there becomes 0.
  return Answer([&] { return Insertion(Doc).PlaceNode(kind, text, 0); });
}

int32_t XmlDocumentComponent::InsertNode(int32_t kind, const char* text) {
  CallGuard guard(this);
  return Answer([&] { return Insertion(Doc).PlaceNode(kind, text, InsertBefore); });
}

int32_t XmlDocumentComponent::RemoveElement() {
  CallGuard guard(this);
  return Answer([&] { return Removal(Doc).RemoveElement(Target::Main); });
}

int32_t XmlDocumentComponent::RemoveChildElement() {
  CallGuard guard(this);
  return Answer([&] { return Removal(Doc).RemoveElement(Target::Child); });
}

int32_t XmlDocumentComponent::RemoveNode() {
  CallGuard guard(this);
  // Works on the current node and so takes no Target, unlike the two element removals above.
  return Answer([&] { return Removal(Doc).RemoveCurrentNode(); });
}

// MARK: Attribute duplicates (52-55): separate slots, same behaviour

int32_t XmlDocumentComponent::PutAttributeInt(const char* name, int32_t value) {
  // No guard here, since SetAttributeInt takes one. A second would nest correctly, but on a
  // released component it would break into the debugger twice for one call.
  return SetAttributeInt(name, value);
}
int32_t XmlDocumentComponent::PutAttribute(const char* name,
                                           const char* value) {
  return SetAttribute(name, value);
}
int32_t XmlDocumentComponent::PutChildAttributeInt(const char* name,
                                                   int32_t value) {
  return SetChildAttributeInt(name, value);
}
int32_t XmlDocumentComponent::PutChildAttribute(const char* name,
                                                const char* value) {
  return SetChildAttribute(name, value);
}

// MARK: Element data (56-60)

int32_t XmlDocumentComponent::SetElementTextInt(int32_t value) {
  CallGuard guard(this);
  return Answer([&] {
    // The flags are fixed at 0, as the integer slots for element data accept none from the host.
    return AttributeDataEdit(Doc).SetElementData(Target::Main, DecimalText(value).c_str(), 0);
  });
}

int32_t XmlDocumentComponent::SetElementText(const char* data, uint32_t flags) {
  CallGuard guard(this);
  // Masked as for insertion, but with no mode to add: the target alone selects which element is
  // written.
  uint32_t all = CallerFlags(flags);
  return Answer([&] { return AttributeDataEdit(Doc).SetElementData(Target::Main, data, all); });
}

int32_t XmlDocumentComponent::SetChildTextInt(int32_t value) {
  CallGuard guard(this);
  return Answer([&] {
    return AttributeDataEdit(Doc).SetElementData(Target::Child, DecimalText(value).c_str(), 0);
  });
}

int32_t XmlDocumentComponent::SetChildText(const char* data, uint32_t flags) {
  CallGuard guard(this);
  uint32_t all = CallerFlags(flags);
  return Answer([&] { return AttributeDataEdit(Doc).SetElementData(Target::Child, data, all); });
}

int32_t XmlDocumentComponent::ReplaceElementContent(const char* markup) {
  CallGuard guard(this);
  // The markup, null included, reaches the engine as received, and an allocation failure is
  // answered with 0.
  return Answer([&] { return SubDocumentEdit(Doc).ReplaceElementContent(markup); });
}

}  // namespace zarvo
