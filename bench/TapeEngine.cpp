// bench/TapeEngine.cpp
// The tape recorder and players. They derive from IXmlDocument, so their
// vtables have the interface's slot layout; the benchmark reaches them only
// through the IXmlDocument* these functions answer, as it reaches the
// module, and cannot see past the virtual call.
#include "TapeEngine.h"

#include <cstdio>
#include <cstring>

using zarvo::IXmlDocument;

namespace zarvo_bench {
namespace {

// Slot numbers of the walk's calls (the comments of zarvo_xml.h).
enum WalkSlot : uint8_t {
  // These numbers go onto the tape in Tape::Slots and come back in the fault messages, so each has
  // to equal the number OffTape passes to Stray for the same slot. The uint8_t base lets a value
  // go into that vector unchanged.
  SlotNextElement = 6,
  SlotDescend = 8,
  SlotAscend = 9,
  SlotRewindAll = 12,
  SlotGetElementName = 13,
  SlotGetElementText = 15,
  SlotGetElementAttribute = 18,
  SlotGetAttributeNameAt = 20,
};

// MARK: Every slot off the tape

// Answers every slot a walk does not make with 0 or the empty text and
// notes the first such call; the classes below override the walk's slots.
class OffTape : public IXmlDocument {
 public:
  // The two component queries are answered without a note, so a host may ask them during a walk
  // and no fault results.
  int32_t GetComponentID() override { return 1; }
  int32_t GetComponentVersion() override { return 1; }

  // Each literal below is the slot's own number, the only thing a fault message has to identify
  // the call by. An override given the wrong number would still answer correctly but blame another
  // slot.
  int32_t LoadFromFile(const char*) override { return Stray(3); }
  int32_t SetDocumentText(const char*) override { return Stray(4); }
  int32_t IsDocumentWellFormed() override { return Stray(5); }
  int32_t NextElement(const char*) override { return Stray(6); }
  int32_t NextChildElement(const char*) override { return Stray(7); }
  int32_t Descend() override { return Stray(8); }
  int32_t Ascend() override { return Stray(9); }
  void RewindChildren() override { Stray(10); }
  void RewindMain() override { Stray(11); }
  void RewindAll() override { Stray(12); }
  int32_t GetElementName(char* b, int32_t n) override {
    return StrayText(13, b, n);
  }
  int32_t GetChildName(char* b, int32_t n) override {
    return StrayText(14, b, n);
  }
  int32_t GetElementText(char* b, int32_t n) override {
    return StrayText(15, b, n);
  }
  int32_t GetChildText(char* b, int32_t n) override {
    return StrayText(16, b, n);
  }
  int32_t GetElementInnerMarkup(char* b, int32_t n) override {
    return StrayText(17, b, n);
  }
  int32_t GetElementAttribute(const char*, char* b, int32_t n) override {
    return StrayText(18, b, n);
  }
  int32_t GetChildAttribute(const char*, char* b, int32_t n) override {
    return StrayText(19, b, n);
  }
  int32_t GetAttributeNameAt(int32_t, char* b, int32_t n) override {
    return StrayText(20, b, n);
  }
  int32_t NextNode(int32_t) override { return Stray(21); }
  int32_t GetNodeType() override { return Stray(22); }
  int32_t StorePosition(const char*) override { return Stray(23); }
  int32_t RecallPosition(const char*) override { return Stray(24); }
  int32_t GetDocumentOptions() override { return Stray(25); }
  void SetDocumentOptions(int32_t) override { Stray(26); }
  int32_t SaveToFile(const char*) override { return Stray(27); }
  // For a slot that returns nothing, the 1 or 0 of StrayText is dropped, but the buffer still
  // receives the empty text.
  void GetDocumentText(char* b, int32_t n) override { StrayText(28, b, n); }
  int32_t AddElementInt(const char*, int32_t, uint32_t) override {
    return Stray(29);
  }
  int32_t AddElement(const char*, const char*, uint32_t) override {
    return Stray(30);
  }
  int32_t InsertElementInt(const char*, int32_t, uint32_t) override {
    return Stray(31);
  }
  int32_t InsertElement(const char*, const char*, uint32_t) override {
    return Stray(32);
  }
  int32_t AddChildElementInt(const char*, int32_t, uint32_t) override {
    return Stray(33);
  }
  int32_t AddChildElement(const char*, const char*, uint32_t) override {
    return Stray(34);
  }
  int32_t InsertChildElementInt(const char*, int32_t, uint32_t) override {
    return Stray(35);
  }
  int32_t InsertChildElement(const char*, const char*, uint32_t) override {
    return Stray(36);
  }
  int32_t SetAttributeInt(const char*, int32_t) override { return Stray(37); }
  int32_t SetAttribute(const char*, const char*) override { return Stray(38); }
  int32_t SetChildAttributeInt(const char*, int32_t) override {
    return Stray(39);
  }
  int32_t SetChildAttribute(const char*, const char*) override {
    return Stray(40);
  }
  int32_t AddSubDocument(const char*) override { return Stray(41); }
  int32_t InsertSubDocument(const char*) override { return Stray(42); }
  void GetSubDocument(char* b, int32_t n) override { StrayText(43, b, n); }
  int32_t AddChildSubDocument(const char*) override { return Stray(44); }
  int32_t InsertChildSubDocument(const char*) override { return Stray(45); }
  void GetChildSubDocument(char* b, int32_t n) override { StrayText(46, b, n); }
  int32_t AddNode(int32_t, const char*) override { return Stray(47); }
  int32_t InsertNode(int32_t, const char*) override { return Stray(48); }
  int32_t RemoveElement() override { return Stray(49); }
  int32_t RemoveChildElement() override { return Stray(50); }
  int32_t RemoveNode() override { return Stray(51); }
  int32_t PutAttributeInt(const char*, int32_t) override { return Stray(52); }
  int32_t PutAttribute(const char*, const char*) override { return Stray(53); }
  int32_t PutChildAttributeInt(const char*, int32_t) override {
    return Stray(54);
  }
  int32_t PutChildAttribute(const char*, const char*) override {
    return Stray(55);
  }
  int32_t SetElementTextInt(int32_t) override { return Stray(56); }
  int32_t SetElementText(const char*, uint32_t) override { return Stray(57); }
  int32_t SetChildTextInt(int32_t) override { return Stray(58); }
  int32_t SetChildText(const char*, uint32_t) override { return Stray(59); }
  int32_t ReplaceElementContent(const char*) override { return Stray(60); }

 protected:
  // Protected, so nobody can delete one of these through an OffTape pointer. The derived classes
  // keep their own destructors private and end themselves in Release.
  ~OffTape() = default;

  // The first stray slot called, or -1.
  int32_t StraySlot = -1;

 private:
  // Slot numbers are positive, so a negative StraySlot means none yet. Later strays do not replace
  // the first: StorePosition followed by RecallPosition leaves 23.
  int32_t Stray(int32_t slot) {
    if (StraySlot < 0) StraySlot = slot;
    return 0;
  }
  // The empty text under the interface's rule.
  int32_t StrayText(int32_t slot, char* buffer, int32_t length) {
    // Noted before the buffer is looked at, so a stray call with a null buffer counts too.
    Stray(slot);
    if (buffer == nullptr || length <= 0) return 0;
    buffer[0] = '\0';
    return 1;
  }
};

// Shared by the recorder and the checked player, which both look at StraySlot when they are
// released. TapePlayer does not look at it.
std::string StrayFault(int32_t slot) {
  return "slot " + std::to_string(slot) + " is not one of the walk's";
}

// MARK: Recorder

class TapeRecorder final : public OffTape {
 public:
  // The initialiser only binds the caller's tape. The assignment in the body then empties it, so a
  // reused tape loses its old entries and its old Fault before the first call is recorded.
  TapeRecorder(IXmlDocument* doc, Tape& tape) : Doc(doc), Out(tape) {
    Out = Tape();
  }

  void Release() override {
    // A fault already noted by Text wins, even if the stray call came before it. The tape's Fault
    // is therefore final only after Release.
    if (StraySlot >= 0 && Out.Fault.empty()) Out.Fault = StrayFault(StraySlot);
    delete this;
  }

  void RewindAll() override {
    Doc->RewindAll();
    // The slot has no answer, so 0 is stored. The entry itself is still needed: it is call 0 of a
    // walk, which both players expect to find there.
    Call(SlotRewindAll, 0, 0);
  }
  int32_t NextElement(const char* name) override {
    // Offset 0 is a valid place for a name, so a null name needs a value no offset can have.
    // Widening the unsigned offset to 64 bits keeps -1 distinct from all of them.
    int64_t argument = name != nullptr ? static_cast<int64_t>(Keep(name)) : -1;
    return Call(SlotNextElement, argument, Doc->NextElement(name));
  }
  int32_t Descend() override { return Call(SlotDescend, 0, Doc->Descend()); }
  int32_t Ascend() override { return Call(SlotAscend, 0, Doc->Ascend()); }
  int32_t GetElementName(char* buffer, int32_t length) override {
    // The document fills the caller's buffer while the arguments are evaluated, so by the time
    // Text runs it can read the answer back out of that buffer.
    return Text(SlotGetElementName, 0, Doc->GetElementName(buffer, length),
                buffer, length);
  }
  int32_t GetElementText(char* buffer, int32_t length) override {
    return Text(SlotGetElementText, 0, Doc->GetElementText(buffer, length),
                buffer, length);
  }
  int32_t GetElementAttribute(const char* name, char* buffer,
                              int32_t length) override {
    // The name goes into Texts ahead of its value. On an empty tape, "id" with the value "7" puts
    // the name at offset 0 and the value at 3: the argument is 0 and the entry is {3, 1}.
    int64_t argument = Keep(name);
    return Text(SlotGetElementAttribute, argument,
                Doc->GetElementAttribute(name, buffer, length), buffer, length);
  }
  int32_t GetAttributeNameAt(int32_t index, char* buffer,
                             int32_t length) override {
    return Text(SlotGetAttributeNameAt, index,
                Doc->GetAttributeNameAt(index, buffer, length), buffer, length);
  }

 private:
  ~TapeRecorder() = default;

  // Stores a text with its NUL; answers its offset.
  uint32_t Keep(const char* text) {
    // An offset rather than a pointer, because Texts may move its storage as it grows. Equal names
    // are not shared; each call stores its own copy.
    size_t at = Out.Texts.size();
    Out.Texts.insert(Out.Texts.end(), text, text + strlen(text) + 1);
    return static_cast<uint32_t>(at);
  }

  // One push onto each of the four vectors, as in Text, keeps index i describing the same call in
  // all of them. The 0 in TextAnswers only fills the place, since the checked player reads that
  // vector for text slots alone.
  int32_t Call(uint8_t slot, int64_t argument, int32_t answer) {
    Out.Entries.push_back({0, answer});
    Out.Slots.push_back(slot);
    Out.Arguments.push_back(argument);
    Out.TextAnswers.push_back(0);
    return answer;
  }

  // A text answer is only known when it was copied: the walk's buffers
  // hold any answer, so a buffer without its NUL is a fault here.
  int32_t Text(uint8_t slot, int64_t argument, int32_t answer, char* buffer,
               int32_t length) {
    // The search stops at the caller's length, and a null buffer or a length without room is never
    // searched.
    const void* end = buffer != nullptr && length > 0
                          ? memchr(buffer, '\0', length)
                          : nullptr;
    // The entry is not pushed yet, so Entries.size() is this call's index, counted from 0.
    if ((answer != 1 || end == nullptr) && Out.Fault.empty())
      Out.Fault = "call " + std::to_string(Out.Entries.size()) + " (slot " +
                  std::to_string(slot) + ") answered no text";
    // Without a NUL the answer is recorded as an empty text. The call still gets its entry, so the
    // indices of later calls stay right.
    size_t size = end != nullptr ? static_cast<const char*>(end) - buffer : 0;
    uint32_t at = static_cast<uint32_t>(Out.Texts.size());
    Out.Texts.insert(Out.Texts.end(), buffer, buffer + size);
    // The copied range ends before the NUL, so it is added here. CopyAnswer relies on it when it
    // copies size + 1 bytes.
    Out.Texts.push_back('\0');
    Out.Entries.push_back({at, static_cast<int32_t>(size)});
    Out.Slots.push_back(slot);
    Out.Arguments.push_back(argument);
    Out.TextAnswers.push_back(answer);
    return answer;
  }

  IXmlDocument* Doc;
  Tape& Out;
};

// MARK: Players

// Copies n >= 1 bytes; up to 16 of them inline, as two overlapping loads
// and stores of one width, which write no byte outside [to, to + n).
inline void CopyBytes(char* to, const char* from, size_t n) {
  // For n = 11 the head covers bytes 0 to 7 and the tail bytes 3 to 10; at n = 16 the two just
  // meet. For n = 5 the narrower pair covers 0 to 3 and 1 to 4.
  if (n > 16) {
    memcpy(to, from, n);
  } else if (n >= 8) {
    uint64_t head, tail;
    // A memcpy of fixed size works at any alignment, which matters because texts start at
    // arbitrary offsets.
    memcpy(&head, from, 8);
    memcpy(&tail, from + n - 8, 8);
    memcpy(to, &head, 8);
    memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    memcpy(&head, from, 4);
    memcpy(&tail, from + n - 4, 4);
    memcpy(to, &head, 4);
    memcpy(to + n - 4, &tail, 4);
  } else {
    to[0] = from[0];
    // With n = 3 the three stores hit bytes 0, 1 and 2; with n = 2 they hit 0, 1 and 1; with n = 1
    // all of them hit byte 0.
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// The interface's rule for a text answer, as the module applies it.
inline int32_t CopyAnswer(const char* text, int32_t size, char* buffer,
                          int32_t length) {
  if (buffer == nullptr || length <= 0) return 0;
  // A text of 5 characters needs a length of at least 6. When it does not fit the answer is still
  // 1, so a caller notices only by clearing the buffer first, as the walk does.
  if (size >= length) return 1;
  // The NUL is counted in, so even an empty text copies one byte and meets CopyBytes' minimum.
  CopyBytes(buffer, text, static_cast<size_t>(size) + 1);
  return 1;
}

// Nothing is checked here, to keep the timed path short: the host must make the recorded calls in
// the recorded order and no more of them. The raw pointers also require that the tape's vectors
// stay unchanged while the player lives.
class TapePlayer final : public OffTape {
 public:
  explicit TapePlayer(const Tape& tape)
      : First(tape.Entries.data()), Next(First), Texts(tape.Texts.data()) {}

  void Release() override { delete this; }

  // Entry 0 is the recorded RewindAll itself, so the next answer is entry 1. This holds only for a
  // tape whose recording began with RewindAll.
  void RewindAll() override { Next = First + 1; }
  int32_t NextElement(const char*) override { return (Next++)->Value; }
  int32_t Descend() override { return (Next++)->Value; }
  int32_t Ascend() override { return (Next++)->Value; }
  int32_t GetElementName(char* buffer, int32_t length) override {
    return Answer(buffer, length);
  }
  int32_t GetElementText(char* buffer, int32_t length) override {
    return Answer(buffer, length);
  }
  int32_t GetElementAttribute(const char*, char* buffer,
                              int32_t length) override {
    return Answer(buffer, length);
  }
  int32_t GetAttributeNameAt(int32_t, char* buffer, int32_t length) override {
    return Answer(buffer, length);
  }

 private:
  ~TapePlayer() = default;

  int32_t Answer(char* buffer, int32_t length) {
    // The position moves on even when CopyAnswer refuses the buffer, so the player stays in step
    // with the calls.
    const TapeEntry& entry = *Next++;
    return CopyAnswer(Texts + entry.Text, entry.Value, buffer, length);
  }

  // Declared before Next because the constructor initialises Next from it, and members are
  // initialised in declaration order.
  const TapeEntry* First;
  const TapeEntry* Next;
  const char* Texts;
};

class CheckedTapePlayer final : public OffTape {
 public:
  CheckedTapePlayer(const Tape& tape, std::string& fault)
      : In(tape), Fault(fault) {
    Fault.clear();
  }

  void Release() override {
    // Note keeps the first message, so the order here matters only when the walk itself raised no
    // fault. After a mismatch the count usually differs as well, but the mismatch is what gets
    // reported.
    if (StraySlot >= 0) Note(StrayFault(StraySlot));
    if (Next != In.Entries.size())
      Note("the walk made " + std::to_string(Next) + " calls, the tape holds " +
           std::to_string(In.Entries.size()));
    delete this;
  }

  void RewindAll() override {
    // Going back to 0 rather than 1 lets Take verify that the tape starts with this slot; it then
    // moves on to 1. Several walks may be replayed this way, and the count at Release is that of
    // the last one.
    Next = 0;
    Take(SlotRewindAll, 0);
  }
  int32_t NextElement(const char* name) override {
    // Take moves Next on success, so the index of this call is saved first.
    size_t at = Next;
    // The -1 is not compared, since Take judges this slot by its name. On a mismatch the 0 tells
    // the host loop that there is no further element.
    if (!Take(SlotNextElement, -1, name)) return 0;
    return In.Entries[at].Value;
  }
  int32_t Descend() override { return Plain(SlotDescend); }
  int32_t Ascend() override { return Plain(SlotAscend); }
  int32_t GetElementName(char* buffer, int32_t length) override {
    return Answer(SlotGetElementName, 0, nullptr, buffer, length);
  }
  int32_t GetElementText(char* buffer, int32_t length) override {
    return Answer(SlotGetElementText, 0, nullptr, buffer, length);
  }
  int32_t GetElementAttribute(const char* name, char* buffer,
                              int32_t length) override {
    return Answer(SlotGetElementAttribute, -1, name, buffer, length);
  }
  int32_t GetAttributeNameAt(int32_t index, char* buffer,
                             int32_t length) override {
    return Answer(SlotGetAttributeNameAt, index, nullptr, buffer, length);
  }

 private:
  ~CheckedTapePlayer() = default;

  void Note(const std::string& what) {
    if (Fault.empty()) Fault = what;
  }

  // Moves to the next call when it is `slot` with this argument (`name`
  // compared by its text when the slot takes one); false, noted, when not.
  bool Take(uint8_t slot, int64_t argument, const char* name = nullptr) {
    const size_t at = Next;
    // Next never passes the number of entries, so the number in the message is the tape's length.
    if (at >= In.Entries.size()) {
      Note("the walk makes more calls than the tape's " + std::to_string(at));
      return false;
    }
    const int64_t recorded = In.Arguments[at];
    bool same = In.Slots[at] == slot;
    // For these slots the recorded argument is an offset into Texts, which means nothing to the
    // caller, so the names are compared by content.
    if (same && (slot == SlotNextElement || slot == SlotGetElementAttribute)) {
      // A null name matches only a recorded null, and strcmp runs only when both names exist.
      if (name == nullptr || recorded < 0)
        same = name == nullptr && recorded < 0;
      else
        same = strcmp(name, In.Texts.data() + recorded) == 0;
    } else if (same) {
      same = recorded == argument;
    }
    if (!same) {
      Note("call " + std::to_string(at) + ": slot " + std::to_string(slot) +
           " where the tape has slot " + std::to_string(In.Slots[at]) +
           " or another argument");
      return false;
    }
    // Reached only on a match. A call that differs leaves the position where it was, so the next
    // call is compared with the same entry.
    ++Next;
    return true;
  }

  int32_t Plain(uint8_t slot) {
    size_t at = Next;
    return Take(slot, 0) ? In.Entries[at].Value : 0;
  }

  int32_t Answer(uint8_t slot, int64_t argument, const char* name, char* buffer,
                 int32_t length) {
    size_t at = Next;
    // A mismatch hands out the empty text, which also ends the host's loop over attribute names.
    if (!Take(slot, argument, name)) return CopyAnswer("", 0, buffer, length);
    const TapeEntry& entry = In.Entries[at];
    int32_t answer =
        CopyAnswer(In.Texts.data() + entry.Text, entry.Value, buffer, length);
    // This compares the return value, not the text: it shows whether CopyAnswer, given the
    // replay's buffer, answers what the module answered when recorded.
    if (answer != In.TextAnswers[at])
      Note("call " + std::to_string(at) + " answers " + std::to_string(answer) +
           ", the module answered " + std::to_string(In.TextAnswers[at]));
    return answer;
  }

  // Both the tape and the fault string belong to the caller and must outlive the player, as
  // Release still reads the one and may write the other.
  const Tape& In;
  std::string& Fault;
  size_t Next = 0;
};

}  // namespace

// The caller ends the component with Release, never with delete; the same goes for the two
// players.
IXmlDocument* NewTapeRecorder(IXmlDocument* doc, Tape& tape) {
  return new TapeRecorder(doc, tape);
}

IXmlDocument* NewTapePlayer(const Tape& tape) {
  return new TapePlayer(tape);
}

IXmlDocument* NewCheckedTapePlayer(const Tape& tape, std::string& fault) {
  return new CheckedTapePlayer(tape, fault);
}

}  // namespace zarvo_bench
