// tests/hostcheck/msvc/RegisterHost.cpp
// Every one of the 61 interface slots and ComponentBase's slots 0 and 1,
// called by number through CallChecked: each call must give back every
// register the MSVC convention of the build preserves, leave the stack
// pointer where it was, and answer as the slot says.
//
//   zarvo_msvc_register_host
// One line per call on standard output; exit status 0 when every call
// passed.
#include "tests/hostcheck/msvc/HostRuntime.h"
#include "zarvo/zarvo_xml.h"

using zarvo::IComponent;

namespace {

// Scratch text shared by Call, CheckerRun, SlotRun and ComponentBaseRun. Call clears it, so a name
// handed to Call must not point into it.
Text Line;
// Set by Call and Expect and not cleared again, so one failure anywhere turns the exit status of
// HostMain to 1.
bool Failed = false;
// The one output buffer that the shape letter b passes. SlotRun zeroes it before each row, so text
// left by an earlier row cannot pass for an answer.
char Buffer[4096];
const int32_t BufferSize = sizeof Buffer;
// SlotRun skips the comparison for this value. It differs from every real answer in Calls, which
// are 1, -1 and node types.
const int32_t NoAnswer = -12345;   // a slot that answers nothing
const int32_t AnyAnswer = -12346;  // the answer is checked by the caller

// One call: the slot, its name, the shape of its arguments after the
// interface pointer (s: the next of Texts, i: the next of Ints, b: Buffer,
// n: BufferSize, 0: null), the answer and what Buffer must hold after it
// (null: Buffer is not read).
struct SlotCall {
  // Index into the function table that the interface pointer leads to.
  int Slot;
  const char* Name;
  // Call reads at most three letters, the most arguments a row can pass after the interface
  // pointer.
  const char* Shape;
  // Taken in the order of the s letters, counted apart from Ints: shape "is" takes Ints[0] first
  // and then Texts[0].
  const char* Texts[2];
  int32_t Ints[2];
  int32_t Answer;
  // An empty string is still compared, as in the GetElementName row after RewindMain. Only null
  // skips the check.
  const char* Text;
};

// Serves as input and as expected output: the whole-document reads must return it byte for byte,
// with the entity still escaped, while GetChildText must return "text & more".
const char ReadDocument[] =
    "<root a=\"1\"><item id=\"x\">text &amp; more</item><!--note-->"
    "<group><sub k=\"v\">s</sub></group></root>";
// Passed to the element-adding slots so that their expected documents stay on one line. The
// sub-document and node slots take no such flag, and their expected texts carry \r\n.
const int32_t Flat = zarvo::NoLineBreak;

// In order, on one component: every slot from 0 to 60 at least once.
const SlotCall Calls[] = {
    {0, "GetComponentID", "", {}, {}, 1, nullptr},
    {1, "GetComponentVersion", "", {}, {}, 1, nullptr},
    {4, "SetDocumentText", "s", {ReadDocument}, {}, 1, nullptr},
    {5, "IsDocumentWellFormed", "", {}, {}, 1, nullptr},
    {26, "SetDocumentOptions -1", "i", {}, {-1}, NoAnswer, nullptr},
    {25, "GetDocumentOptions", "", {}, {}, -1, nullptr},
    {26, "SetDocumentOptions 0", "i", {}, {0}, NoAnswer, nullptr},
    {6, "NextElement root", "s", {"root"}, {}, 1, nullptr},
    {13, "GetElementName", "bn", {}, {}, 1, "root"},
    {18, "GetElementAttribute a", "sbn", {"a"}, {}, 1, "1"},
    {20, "GetAttributeNameAt 0", "ibn", {}, {0}, 1, "a"},
    {7, "NextChildElement item", "s", {"item"}, {}, 1, nullptr},
    {14, "GetChildName", "bn", {}, {}, 1, "item"},
    {16, "GetChildText", "bn", {}, {}, 1, "text & more"},
    {19, "GetChildAttribute id", "sbn", {"id"}, {}, 1, "x"},
    {17,
     "GetElementInnerMarkup",
     "bn",
     {},
     {},
     1,
     "<item id=\"x\">text &amp; more</item><!--note-->"
     "<group><sub k=\"v\">s</sub></group>"},
    {23, "StorePosition item", "s", {"item"}, {}, 1, nullptr},
    {8, "Descend", "", {}, {}, 1, nullptr},
    {15, "GetElementText", "bn", {}, {}, 1, "text & more"},
    {21,
     "NextNode NodeComment",
     "i",
     {},
     {zarvo::NodeComment},
     zarvo::NodeComment,
     nullptr},
    {22, "GetNodeType", "", {}, {}, zarvo::NodeComment, nullptr},
    {10, "RewindChildren", "", {}, {}, NoAnswer, nullptr},
    {22, "GetNodeType", "", {}, {}, zarvo::NodeElement, nullptr},
    {9, "Ascend", "", {}, {}, 1, nullptr},
    {11, "RewindMain", "", {}, {}, NoAnswer, nullptr},
    {13, "GetElementName", "bn", {}, {}, 1, ""},
    {24, "RecallPosition item", "s", {"item"}, {}, 1, nullptr},
    {14, "GetChildName", "bn", {}, {}, 1, "item"},
    {12, "RewindAll", "", {}, {}, NoAnswer, nullptr},
    {6, "NextElement null", "0", {}, {}, 1, nullptr},
    {43, "GetSubDocument", "bn", {}, {}, NoAnswer, ReadDocument},
    {7, "NextChildElement group", "s", {"group"}, {}, 1, nullptr},
    {46,
     "GetChildSubDocument",
     "bn",
     {},
     {},
     NoAnswer,
     "<group><sub k=\"v\">s</sub></group>"},
    {27, "SaveToFile", "s", {"msvc-registers.xml"}, {}, 1, nullptr},
    {4, "SetDocumentText <other/>", "s", {"<other/>"}, {}, 1, nullptr},
    {3, "LoadFromFile", "s", {"msvc-registers.xml"}, {}, 1, nullptr},
    {28, "GetDocumentText", "bn", {}, {}, NoAnswer, ReadDocument},

    {4, "SetDocumentText <r><m/></r>", "s", {"<r><m/></r>"}, {}, 1, nullptr},
    {6, "NextElement r", "s", {"r"}, {}, 1, nullptr},
    {7, "NextChildElement m", "s", {"m"}, {}, 1, nullptr},
    {8, "Descend", "", {}, {}, 1, nullptr},
    {30, "AddElement b 2", "ssi", {"b", "2"}, {Flat}, 1, nullptr},
    {29, "AddElementInt c 3", "sii", {"c"}, {3, Flat}, 1, nullptr},
    {32, "InsertElement z 0", "ssi", {"z", "0"}, {Flat}, 1, nullptr},
    {31, "InsertElementInt y -1", "sii", {"y"}, {-1, Flat}, 1, nullptr},
    {34, "AddChildElement k v", "ssi", {"k", "v"}, {Flat}, 1, nullptr},
    {33, "AddChildElementInt l 5", "sii", {"l"}, {5, Flat}, 1, nullptr},
    {36, "InsertChildElement j u", "ssi", {"j", "u"}, {Flat}, 1, nullptr},
    {35, "InsertChildElementInt i 4", "sii", {"i"}, {4, Flat}, 1, nullptr},
    {28,
     "GetDocumentText",
     "bn",
     {},
     {},
     NoAnswer,
     "<r><m/><b>2</b><y>-1<k>v</k><i>4</i><j>u</j><l>5</l></y>"
     "<z>0</z><c>3</c></r>"},
    {38, "SetAttribute p a&b", "ss", {"p", "a&b"}, {}, 1, nullptr},
    {37, "SetAttributeInt q 7", "si", {"q"}, {7}, 1, nullptr},
    {40, "SetChildAttribute p c", "ss", {"p", "c"}, {}, 1, nullptr},
    {39, "SetChildAttributeInt q 8", "si", {"q"}, {8}, 1, nullptr},
    {28,
     "GetDocumentText",
     "bn",
     {},
     {},
     NoAnswer,
     "<r><m/><b>2</b><y p=\"a&amp;b\" q=\"7\">-1<k>v</k>"
     "<i p=\"c\" q=\"8\">4</i><j>u</j><l>5</l></y><z>0</z><c>3</c></r>"},
    {53, "PutAttribute p d", "ss", {"p", "d"}, {}, 1, nullptr},
    {52, "PutAttributeInt q 9", "si", {"q"}, {9}, 1, nullptr},
    {55, "PutChildAttribute p e", "ss", {"p", "e"}, {}, 1, nullptr},
    {54, "PutChildAttributeInt q 10", "si", {"q"}, {10}, 1, nullptr},
    {28,
     "GetDocumentText",
     "bn",
     {},
     {},
     NoAnswer,
     "<r><m/><b>2</b><y p=\"d\" q=\"9\">-1<k>v</k>"
     "<i p=\"e\" q=\"10\">4</i><j>u</j><l>5</l></y><z>0</z><c>3</c></r>"},

    {4,
     "SetDocumentText <r><m>old</m><n/></r>",
     "s",
     {"<r><m>old</m><n/></r>"},
     {},
     1,
     nullptr},
    {6, "NextElement r", "s", {"r"}, {}, 1, nullptr},
    {7, "NextChildElement m", "s", {"m"}, {}, 1, nullptr},
    {8, "Descend", "", {}, {}, 1, nullptr},
    {57, "SetElementText a<b", "si", {"a<b"}, {0}, 1, nullptr},
    {15, "GetElementText", "bn", {}, {}, 1, "a<b"},
    {56, "SetElementTextInt 12", "i", {}, {12}, 1, nullptr},
    {15, "GetElementText", "bn", {}, {}, 1, "12"},
    {9, "Ascend", "", {}, {}, 1, nullptr},
    {59, "SetChildText x&y", "si", {"x&y"}, {0}, 1, nullptr},
    {16, "GetChildText", "bn", {}, {}, 1, "x&y"},
    {58, "SetChildTextInt -3", "i", {}, {-3}, 1, nullptr},
    {28, "GetDocumentText", "bn", {}, {}, NoAnswer, "<r><m>-3</m><n/></r>"},
    {44,
     "AddChildSubDocument <s1><t/></s1>",
     "s",
     {"<s1><t/></s1>"},
     {},
     1,
     nullptr},
    {45, "InsertChildSubDocument <s0/>", "s", {"<s0/>"}, {}, 1, nullptr},
    {8, "Descend", "", {}, {}, 1, nullptr},
    {41, "AddSubDocument <s2/>", "s", {"<s2/>"}, {}, 1, nullptr},
    {42, "InsertSubDocument <s3/>", "s", {"<s3/>"}, {}, 1, nullptr},
    {28,
     "GetDocumentText",
     "bn",
     {},
     {},
     NoAnswer,
     "<r><m>-3</m><s0/>\r\n<s3/>\r\n<s2/>\r\n<s1><t/></s1>\r\n<n/></r>"},
    {47,
     "AddNode NodeComment c1",
     "is",
     {"c1"},
     {zarvo::NodeComment},
     1,
     nullptr},
    {48,
     "InsertNode NodeProcessingInstruction pi x",
     "is",
     {"pi x"},
     {zarvo::NodeProcessingInstruction},
     1,
     nullptr},
    {51, "RemoveNode", "", {}, {}, 1, nullptr},
    {28,
     "GetDocumentText",
     "bn",
     {},
     {},
     NoAnswer,
     "<r><m>-3</m><s0/>\r\n<s3/>\r\n\r\n<!--c1-->\r\n<s2/>\r\n"
     "<s1><t/></s1>\r\n<n/></r>"},
    {11, "RewindMain", "", {}, {}, NoAnswer, nullptr},
    {6, "NextElement s1", "s", {"s1"}, {}, 1, nullptr},
    {7, "NextChildElement t", "s", {"t"}, {}, 1, nullptr},
    {50, "RemoveChildElement", "", {}, {}, 1, nullptr},
    {49, "RemoveElement", "", {}, {}, 1, nullptr},
    {13, "GetElementName", "bn", {}, {}, 1, "s2"},
    {9, "Ascend", "", {}, {}, 1, nullptr},
    {60,
     "ReplaceElementContent <n2>1</n2>",
     "s",
     {"<n2>1</n2>"},
     {},
     1,
     nullptr},
    {28, "GetDocumentText", "bn", {}, {}, NoAnswer, "<r><n2>1</n2></r>"},
    {5, "IsDocumentWellFormed", "", {}, {}, 1, nullptr},
    {2, "Release", "", {}, {}, NoAnswer, nullptr},
};

// Calls function with self and the arguments of shape through
// CallChecked, checks the registers and the stack pointer, and answers the
// whole of the answer register.
uintptr_t Call(void* function, void* self, const char* shape,
               const char* const* texts, const int32_t* ints,
               const char* what) {
  // Zeroed so that Count stays 0 for an empty shape, where the loop below does not run.
  CheckedCall call = {};
  call.Function = function;
  // The interface pointer takes place 0, so the letter at index k of the shape fills Arguments[k +
  // 1].
  call.Arguments[0] = reinterpret_cast<uintptr_t>(self);
  int t = 0, i = 0;
  for (int k = 0; shape[k] != '\0' && k < 3; ++k) {
    uintptr_t& argument = call.Arguments[k + 1];
    switch (shape[k]) {
      case 's':
        argument = reinterpret_cast<uintptr_t>(texts[t++]);
        break;
      // Sign-extended, as a compiler passes an int32_t.
      case 'i':
        // On a 64-bit build -1 fills the whole slot with ones instead of leaving the upper half
        // zero.
        argument = static_cast<uintptr_t>(static_cast<intptr_t>(ints[i++]));
        break;
      case 'b':
        argument = reinterpret_cast<uintptr_t>(Buffer);
        break;
      case 'n':
        // This is the size of the whole buffer, so text from a b argument paired with n may fill
        // Buffer to its end.
        argument = static_cast<uintptr_t>(BufferSize);
        break;
      default:
        argument = 0;
        break;
    }
    // Counts the arguments after the interface pointer: "bn" ends with 2, "sbn" with 3.
    call.Count = k + 1;
  }
  CallChecked(&call);
  // Both must hold, because a callee can keep every register and still leave the stack pointer
  // off, or the reverse.
  bool ok = call.Changed == 0 && call.StackMoved == 0;
  Line.Clear();
  Line.Add(ok ? "ok   " : "FAIL ").Add(what);
  if (call.StackMoved != 0) {
    Line.Add(": stack pointer moved by ")
        .Int(static_cast<int32_t>(call.StackMoved));
  }
  // Bit n of Changed belongs to PreservedRegisterNames[n], so one failing line names every
  // register that was lost.
  for (int bit = 0; bit < PreservedRegisterCount; ++bit) {
    if ((call.Changed >> bit) & 1) {
      Line.Add(": ").Add(PreservedRegisterNames[bit]).Add(" not preserved");
    }
  }
  if (!ok) Failed = true;
  Print(Line.Add("\n"));
  // Kept at full width because slot 0 of ComponentBase answers a pointer. SlotRun narrows it to
  // int32_t itself.
  return call.Answer;
}

// Prints one result line and records a failure without stopping, so the later checks still run.
void Expect(bool ok, const char* what) {
  // A text of its own, because callers pass Line.Data() as what. Building the output in Line would
  // clear the message before it was added.
  static Text line;
  line.Clear();
  Print(line.Add(ok ? "ok   " : "FAIL ").Add(what).Add("\n"));
  if (!ok) Failed = true;
}

// The check itself: a callee that changes preserved registers (and on x86
// pops too little) is caught.
void CheckerRun() {
  // Goes to CallChecked directly: through Call, the damage expected here would be reported as a
  // failure of the run.
  CheckedCall call = {};
  call.Function = reinterpret_cast<void*>(&CheckedCallClobbers);
  call.Count = 1;
  CallChecked(&call);
  Line.Clear();
  Line.Add("the stub catches a callee that breaks the convention:");
  for (int bit = 0; bit < PreservedRegisterCount; ++bit) {
    if ((call.Changed >> bit) & 1) {
      Line.Add(" ").Add(PreservedRegisterNames[bit]);
    }
  }
  Line.Add(", stack pointer moved by ")
      .Int(static_cast<int32_t>(call.StackMoved));
  // Requires exactly the expected set of registers and the exact stack offset, so a checker that
  // reports too much fails as well as one that reports too little.
  Expect(call.Changed == CheckedCallClobbered &&
             call.StackMoved == CheckedCallClobberStack,
         Line.Data());
}

// The first word of the object is the address of its function table. The slot number is not
// checked, so the caller must keep it inside the table.
void* SlotOf(void* object, int slot) {
  return (*static_cast<void***>(object))[slot];
}

// The ComponentBase table pointer lies one pointer after the interface's own, 4 bytes further on
// x86 and 8 on x64. Its slots must be called with this adjusted pointer as self.
void* BaseOf(IComponent* component) {
  return reinterpret_cast<char*>(component) + sizeof(void*);
}

// The rows share one document and its cursor, so each depends on those before it, and moving or
// adding a row can change later answers. The last row calls Release, after which doc must not be
// used.
void SlotRun(IComponent* doc) {
  for (const SlotCall& c : Calls) {
    memset(Buffer, 0, sizeof Buffer);
    Text& what = Line;
    // The row's name needs storage outside Line, since Call clears Line and the checks below use
    // the name again. It must fit in 160 bytes with its terminator.
    static char name[160];
    what.Clear();
    what.Add("slot ").Int(c.Slot).Add(" ").Add(c.Name);
    // The extra byte copies the terminator.
    memcpy(name, what.Data(), what.Size() + 1);
    // The interface's int32_t is the low half of the answer register.
    auto answer = static_cast<int32_t>(
        Call(SlotOf(doc, c.Slot), doc, c.Shape, c.Texts, c.Ints, name));
    // Rows without an answer still had their registers and stack pointer checked inside Call.
    if (c.Answer != NoAnswer && c.Answer != AnyAnswer) {
      Line.Clear();
      Line.Add(name).Add(" -> ").Int(answer);
      // The expected value is added only on a mismatch, so a passing line shows just the answer.
      if (answer != c.Answer) Line.Add(", expected ").Int(c.Answer);
      Expect(answer == c.Answer, Line.Data());
    }
    // Line is built afresh here, because the answer check above may have left its own message in
    // it.
    if (c.Text != nullptr) {
      Line.Clear();
      Line.Add(name).Add(" text ").Quoted(Buffer);
      bool same = SameText(Buffer, c.Text);
      if (!same) Line.Add(", expected ").Quoted(c.Text);
      Expect(same, Line.Data());
    }
  }
}

// MARK: ComponentBase

volatile long Breaks = 0;

// Handles breakpoints only. Any other exception goes on to the next handler, so a real crash is
// not hidden.
long __stdcall CountBreak(ExceptionPointers* info) {
  if (info->Record->Code != BreakpointException) return ContinueSearch;
  // ComponentBaseRun compares the running total, so a break must be counted once per destruction.
  ++Breaks;
  // 0xCC is the one-byte int3 instruction. If the instruction pointer still stands on it, resuming
  // would raise the same break again without end, so it is moved past that byte.
  if (*reinterpret_cast<const unsigned char*>(info->Context->Ip) == 0xCC) {
    info->Context->Ip += 1;
  }
  return ContinueExecution;
}

// Slot 1, QueryRegistryPath, with a name and into a buffer too short for
// it; slot 0, the scalar deleting destructor, with flags 0 and 1 on two
// live components (each raises the module's debugger break for a
// destruction other than by Release, and answers the component).
void ComponentBaseRun(IComponent* named, IComponent* destroyed,
                      IComponent* deleted) {
  const char* texts[] = {"custom.ini"};
  memset(Buffer, 0, sizeof Buffer);
  // The shape has no i, so null can stand for the integers: Call does not read them.
  Call(SlotOf(BaseOf(named), 1), BaseOf(named), "sbn", texts, nullptr,
       "ComponentBase slot 1 QueryRegistryPath custom.ini");
  Line.Clear();
  Line.Add("ComponentBase slot 1 text ").Quoted(Buffer);
  Expect(SameText(Buffer, "custom.ini"), Line.Data());
  // Eight marks and a terminator give the buffer known contents, so even one byte written by the
  // refused call would show.
  memset(Buffer, '#', 8);
  Buffer[8] = '\0';
  // Built by hand because the letter n in Call passes the full BufferSize, and this case needs a
  // length that is one too small.
  CheckedCall shortCall = {};
  shortCall.Function = SlotOf(BaseOf(named), 1);
  shortCall.Arguments[0] = reinterpret_cast<uintptr_t>(BaseOf(named));
  shortCall.Arguments[1] = reinterpret_cast<uintptr_t>("custom.ini");
  shortCall.Arguments[2] = reinterpret_cast<uintptr_t>(Buffer);
  shortCall.Arguments[3] = 10;  // needs 11
  shortCall.Count = 3;
  CallChecked(&shortCall);
  Expect(shortCall.Changed == 0 && shortCall.StackMoved == 0 &&
             SameText(Buffer, "########"),
         "ComponentBase slot 1 into 10 characters: registers kept, nothing "
         "written");

  // HeapValidate below asks about this heap, so the result says something only for components
  // allocated from it.
  Handle heap = reinterpret_cast<Handle>(_get_heap_handle());
  // A first argument of 1 puts the handler ahead of the other vectored handlers. It has to be in
  // place before either destructor call, or the break would go unhandled.
  void* handler = AddVectoredExceptionHandler(1, &CountBreak);
  // The flag's low bit tells a scalar deleting destructor whether to free the memory after
  // destroying the object.
  const int32_t keepMemory[] = {0}, freeMemory[] = {1};
  uintptr_t answer = Call(SlotOf(BaseOf(destroyed), 0), BaseOf(destroyed), "i",
                          nullptr, keepMemory, "ComponentBase slot 0 flags 0");
  // Breaks is 1 after this call and 2 after the next, so each destruction must raise exactly one
  // break. The block must still be valid on the heap, since flag 0 keeps it.
  Expect(answer == reinterpret_cast<uintptr_t>(destroyed) && Breaks == 1 &&
             HeapValidate(heap, 0, destroyed) != 0,
         "ComponentBase slot 0 flags 0: answers the component, destroyed, "
         "not freed");
  answer = Call(SlotOf(BaseOf(deleted), 0), BaseOf(deleted), "i", nullptr,
                freeMemory, "ComponentBase slot 0 flags 1");
  // The pointer is only compared and passed to HeapValidate here, not followed, because its memory
  // has been freed.
  Expect(answer == reinterpret_cast<uintptr_t>(deleted) && Breaks == 2 &&
             HeapValidate(heap, 0, deleted) == 0,
         "ComponentBase slot 0 flags 1: answers the component, destroyed and "
         "freed");
  RemoveVectoredExceptionHandler(handler);
}

}  // namespace

// Returns 1 at once when the module or a component is missing, since nothing later could run.
int HostMain() {
  Handle module = LoadLibraryA("zarvo_xml.dll");
  // The conditional keeps GetProcAddress from being called with a null module, so both kinds of
  // failure end as a null create.
  auto create = reinterpret_cast<ZarvoCreateComponentFn>(
      module ? GetProcAddress(module, "CreateComponent") : nullptr);
  Expect(create != nullptr, "LoadLibraryA and CreateComponent");
  if (create == nullptr) return 1;
  // Four separate components, because SlotRun and both destructor calls each use one up.
  IComponent* doc = create(zarvo::XmlDocumentComponentID, 1);
  IComponent* named = create(zarvo::XmlDocumentComponentID, 2);
  IComponent* destroyed = create(zarvo::XmlDocumentComponentID, 3);
  IComponent* deleted = create(zarvo::XmlDocumentComponentID, 4);
  Expect(doc && named && destroyed && deleted, "four components");
  if (!doc || !named || !destroyed || !deleted) return 1;
  // Runs first, so the report shows that the checker can detect damage before its "ok" lines count
  // for anything.
  CheckerRun();
  SlotRun(doc);
  ComponentBaseRun(named, destroyed, deleted);
  // The only component still alive: the last row of Calls released doc, and slot 0 destroyed the
  // other two.
  named->Release();
  // Comes after the last Release, because the code of the components lives in the module.
  FreeLibrary(module);
  return Failed ? 1 : 0;
}
