// tests/hostcheck/msvc/MsvcHost.cpp
// A host built as Microsoft's compiler builds one: clang in the MSVC C++ ABI
// for i686-pc-windows-msvc or x86_64-pc-windows-msvc, linked by lld-link.
// It loads zarvo_xml.dll with LoadLibraryA and calls the interface through
// the public header, so every call follows MSVC's vtable layout and
// convention (__thiscall on 32-bit, the x64 convention on x64).
//
//   zarvo_msvc_host TRANSCRIPT EXPECTED-DEBUG
//     Resolves both exports by name and by ordinal, calls each of the 61
//     interface slots with a checked answer and ComponentBase's slot 1,
//     checks the stack pointer across the calls, releases every component
//     but one and unloads. TRANSCRIPT gets one line per check; EXPECTED-DEBUG
//     the exact debugger output the run must produce (the leak report of
//     the component left alive among it), which the test compares with what
//     zarvo_debug_host recorded.
//   zarvo_msvc_host destroy
//     Destroys two live components through ComponentBase's slot 0, the
//     scalar deleting destructor, with flags 0 (explicit destructor call)
//     and 1 (delete).
// Exit status 0 when every check passed.
#include "tests/hostcheck/msvc/HostRuntime.h"
#include "zarvo/zarvo_xml.h"

using zarvo::IComponent;
using zarvo::IXmlDocument;

// The host framework's second base of every component, declared as a host
// compiled by MSVC declares it: slot 0 its (scalar deleting) destructor,
// slot 1 QueryRegistryPath. It sits right behind the interface's vtable
// pointer. Only called through the vtable, so never defined here.
class ComponentBase {
 public:
  virtual ~ComponentBase();
  virtual void QueryRegistryPath(const char* name, char* buffer,
                                 int32_t length);
};

namespace {

ComponentBase* BaseOf(IComponent* component) {
  return reinterpret_cast<ComponentBase*>(reinterpret_cast<char*>(component) +
                                          sizeof(void*));
}

Text Transcript;
Text ExpectedDebug;
Text Line;
bool Failed = false;

// Each line also goes to standard output at once, so a run that dies
// shows how far it came.
void Check(bool ok, const Text& what) {
  static Text line;
  line.Clear();
  line.Add(ok ? "ok   " : "FAIL ").Add(what.Data()).Add("\n");
  Print(line);
  Transcript.Add(line.Data());
  if (!ok) Failed = true;
}

// slot < 0: one of the exports.
Text& Slot(int slot, const char* operation) {
  Line.Clear();
  if (slot < 0) return Line.Add("export ").Add(operation);
  return Line.Add("slot ").Int(slot).Add(" ").Add(operation);
}

// A slot answering an integer.
void ExpectAnswer(int slot, const char* operation, int32_t answer,
                  int32_t expected) {
  Slot(slot, operation).Add(" -> ").Int(answer);
  if (answer != expected) Line.Add(", expected ").Int(expected);
  Check(answer == expected, Line);
}

// The reading buffer: cleared before each read, so a reader that wrote
// nothing leaves the empty text.
char Buffer[4096];
const int32_t BufferSize = sizeof Buffer;
char* Clean() {
  memset(Buffer, 0, sizeof Buffer);
  return Buffer;
}

// A slot with a text result: answer 1 and the text in Buffer.
void ExpectText(int slot, const char* operation, int32_t answer,
                const char* expected) {
  Slot(slot, operation).Add(" -> ").Int(answer).Add(" ").Quoted(Buffer);
  bool ok = answer == 1 && SameText(Buffer, expected);
  if (!ok) Line.Add(", expected 1 ").Quoted(expected);
  Check(ok, Line);
}

// A slot without an answer, checked by what a later call reads.
void ExpectEffect(int slot, const char* operation, const char* effect,
                  bool ok) {
  Slot(slot, operation).Add(": ").Add(effect);
  Check(ok, Line);
}

// A slot without an answer that fills Buffer.
void ExpectBuffer(int slot, const char* operation, const char* expected) {
  Slot(slot, operation).Add(" -> ").Quoted(Buffer);
  bool ok = SameText(Buffer, expected);
  if (!ok) Line.Add(", expected ").Quoted(expected);
  Check(ok, Line);
}

// MARK: Stack balance
// Caller and callee agree on who pops the arguments exactly when the stack
// pointer is where it was before a run of calls.
uintptr_t StackAtStart;

void ExpectBalancedStack(const char* after, uintptr_t now) {
  Line.Clear();
  Line.Add("stack pointer unchanged after ").Add(after);
  if (now != StackAtStart) {
    Line.Add(": moved by ").Int(static_cast<int32_t>(now - StackAtStart));
  }
  Check(now == StackAtStart, Line);
}

bool Contains(const char* text, const char* part) {
  size_t n = strlen(part);
  for (; *text != '\0'; ++text) {
    size_t i = 0;
    while (i < n && text[i] == part[i]) ++i;
    if (i == n) return true;
  }
  return n == 0;
}

// MARK: The 61 slots

const char* const ReadDocument =
    "<root a=\"1\"><item id=\"x\">text &amp; more</item><!--note-->"
    "<group><sub k=\"v\">s</sub></group></root>";

// Slots 0, 1 and 3 to 28 on a document to read; other is a second
// component that loads the saved file.
void ReadingSlots(IXmlDocument* doc, IXmlDocument* other) {
  StackAtStart = StackPointer();
  ExpectAnswer(0, "GetComponentID", doc->GetComponentID(), 1);
  ExpectAnswer(1, "GetComponentVersion", doc->GetComponentVersion(), 1);
  ExpectAnswer(4, "SetDocumentText", doc->SetDocumentText(ReadDocument), 1);
  ExpectAnswer(5, "IsDocumentWellFormed", doc->IsDocumentWellFormed(), 1);
  ExpectAnswer(25, "GetDocumentOptions", doc->GetDocumentOptions(), 0);
  doc->SetDocumentOptions(-1);
  ExpectEffect(26, "SetDocumentOptions -1", "stored whole",
               doc->GetDocumentOptions() == -1);
  doc->SetDocumentOptions(0);
  ExpectBalancedStack("the document and option slots", StackPointer());

  ExpectAnswer(6, "NextElement root", doc->NextElement("root"), 1);
  ExpectText(13, "GetElementName", doc->GetElementName(Clean(), BufferSize),
             "root");
  ExpectText(18, "GetElementAttribute a",
             doc->GetElementAttribute("a", Clean(), BufferSize), "1");
  ExpectText(20, "GetAttributeNameAt 0",
             doc->GetAttributeNameAt(0, Clean(), BufferSize), "a");
  ExpectAnswer(7, "NextChildElement item", doc->NextChildElement("item"), 1);
  ExpectText(14, "GetChildName", doc->GetChildName(Clean(), BufferSize),
             "item");
  ExpectText(16, "GetChildText", doc->GetChildText(Clean(), BufferSize),
             "text & more");
  ExpectText(19, "GetChildAttribute id",
             doc->GetChildAttribute("id", Clean(), BufferSize), "x");
  ExpectText(17, "GetElementInnerMarkup",
             doc->GetElementInnerMarkup(Clean(), BufferSize),
             "<item id=\"x\">text &amp; more</item><!--note-->"
             "<group><sub k=\"v\">s</sub></group>");
  ExpectAnswer(23, "StorePosition item", doc->StorePosition("item"), 1);
  ExpectAnswer(8, "Descend", doc->Descend(), 1);
  ExpectText(15, "GetElementText", doc->GetElementText(Clean(), BufferSize),
             "text & more");
  ExpectAnswer(21, "NextNode NodeComment", doc->NextNode(zarvo::NodeComment),
               zarvo::NodeComment);
  ExpectAnswer(22, "GetNodeType", doc->GetNodeType(), zarvo::NodeComment);
  doc->RewindChildren();
  ExpectEffect(10, "RewindChildren",
               "the element before the comment is current again",
               doc->GetNodeType() == zarvo::NodeElement);
  ExpectAnswer(9, "Ascend", doc->Ascend(), 1);
  doc->GetChildName(Clean(), BufferSize);
  ExpectEffect(9, "Ascend", "main was item, is child now",
               SameText(Buffer, "item"));
  doc->RewindMain();
  doc->GetElementName(Clean(), BufferSize);
  ExpectEffect(11, "RewindMain", "main is none", SameText(Buffer, ""));
  ExpectAnswer(24, "RecallPosition item", doc->RecallPosition("item"), 1);
  doc->GetChildName(Clean(), BufferSize);
  ExpectEffect(24, "RecallPosition item", "child is item again",
               SameText(Buffer, "item"));
  doc->RewindAll();
  doc->GetElementName(Clean(), BufferSize);
  ExpectEffect(12, "RewindAll", "main is none at the top level",
               SameText(Buffer, "") && doc->NextElement(nullptr) == 1);
  ExpectBalancedStack("the navigation and reading slots", StackPointer());

  doc->GetSubDocument(Clean(), BufferSize);
  ExpectBuffer(43, "GetSubDocument", ReadDocument);
  doc->NextChildElement("group");
  doc->GetChildSubDocument(Clean(), BufferSize);
  ExpectBuffer(46, "GetChildSubDocument",
               "<group><sub k=\"v\">s</sub></group>");
  ExpectAnswer(27, "SaveToFile msvc-host.xml", doc->SaveToFile("msvc-host.xml"),
               1);
  ExpectAnswer(3, "LoadFromFile msvc-host.xml (second component)",
               other->LoadFromFile("msvc-host.xml"), 1);
  other->GetDocumentText(Clean(), BufferSize);
  ExpectBuffer(28, "GetDocumentText (second component)", ReadDocument);

  // The text-result rule, through one slot: a text that does not fit
  // leaves the buffer as it was and still answers 1; no buffer answers 0.
  memset(Buffer, '#', 8);
  Buffer[8] = '\0';
  int32_t answer = doc->GetElementName(Buffer, 4);  // "root" needs 5
  Slot(13, "GetElementName into 4 characters")
      .Add(" -> ")
      .Int(answer)
      .Add(" ")
      .Quoted(Buffer);
  Check(answer == 1 && SameText(Buffer, "########"), Line);
  ExpectAnswer(13, "GetElementName without a buffer",
               doc->GetElementName(nullptr, 10), 0);
  ExpectBalancedStack("the file and sub-document reading slots",
                      StackPointer());
}

// Slots 29 to 40 and 52 to 55.
void PlacingSlots(IXmlDocument* doc) {
  StackAtStart = StackPointer();
  const uint32_t Flat = zarvo::NoLineBreak;
  doc->SetDocumentText("<r><m/></r>");
  doc->NextElement("r");
  doc->NextChildElement("m");
  doc->Descend();
  // Each placement makes the new element main (or child) at once.
  ExpectAnswer(30, "AddElement b 2", doc->AddElement("b", "2", Flat), 1);
  ExpectText(30, "AddElement: main", doc->GetElementName(Clean(), BufferSize),
             "b");
  ExpectAnswer(29, "AddElementInt c 3", doc->AddElementInt("c", 3, Flat), 1);
  ExpectText(29, "AddElementInt: main",
             doc->GetElementName(Clean(), BufferSize), "c");
  ExpectAnswer(32, "InsertElement z 0", doc->InsertElement("z", "0", Flat), 1);
  ExpectText(32, "InsertElement: main",
             doc->GetElementName(Clean(), BufferSize), "z");
  ExpectAnswer(31, "InsertElementInt y -1",
               doc->InsertElementInt("y", -1, Flat), 1);
  ExpectText(31, "InsertElementInt: main",
             doc->GetElementName(Clean(), BufferSize), "y");
  ExpectAnswer(34, "AddChildElement k v", doc->AddChildElement("k", "v", Flat),
               1);
  ExpectText(34, "AddChildElement: child",
             doc->GetChildName(Clean(), BufferSize), "k");
  ExpectAnswer(33, "AddChildElementInt l 5",
               doc->AddChildElementInt("l", 5, Flat), 1);
  ExpectText(33, "AddChildElementInt: child",
             doc->GetChildName(Clean(), BufferSize), "l");
  ExpectAnswer(36, "InsertChildElement j u",
               doc->InsertChildElement("j", "u", Flat), 1);
  ExpectText(36, "InsertChildElement: child",
             doc->GetChildName(Clean(), BufferSize), "j");
  ExpectAnswer(35, "InsertChildElementInt i 4",
               doc->InsertChildElementInt("i", 4, Flat), 1);
  ExpectText(35, "InsertChildElementInt: child",
             doc->GetChildName(Clean(), BufferSize), "i");
  doc->GetDocumentText(Clean(), BufferSize);
  ExpectBuffer(28, "GetDocumentText after the placements",
               "<r><m/><b>2</b><y>-1<k>v</k><i>4</i><j>u</j><l>5</l></y>"
               "<z>0</z><c>3</c></r>");
  ExpectBalancedStack("the placing slots", StackPointer());

  // Main is y, child is i.
  ExpectAnswer(38, "SetAttribute p a&b", doc->SetAttribute("p", "a&b"), 1);
  ExpectText(38, "SetAttribute: main's p",
             doc->GetElementAttribute("p", Clean(), BufferSize), "a&b");
  ExpectAnswer(37, "SetAttributeInt q 7", doc->SetAttributeInt("q", 7), 1);
  ExpectText(37, "SetAttributeInt: main's q",
             doc->GetElementAttribute("q", Clean(), BufferSize), "7");
  ExpectAnswer(40, "SetChildAttribute p c", doc->SetChildAttribute("p", "c"),
               1);
  ExpectText(40, "SetChildAttribute: child's p",
             doc->GetChildAttribute("p", Clean(), BufferSize), "c");
  ExpectAnswer(39, "SetChildAttributeInt q 8",
               doc->SetChildAttributeInt("q", 8), 1);
  ExpectText(39, "SetChildAttributeInt: child's q",
             doc->GetChildAttribute("q", Clean(), BufferSize), "8");
  doc->GetDocumentText(Clean(), BufferSize);
  ExpectEffect(38, "SetAttribute", "the value is written escaped",
               Contains(Buffer, "<y p=\"a&amp;b\" q=\"7\">") &&
                   Contains(Buffer, "<i p=\"c\" q=\"8\">"));
  ExpectAnswer(53, "PutAttribute p d", doc->PutAttribute("p", "d"), 1);
  ExpectText(53, "PutAttribute: main's p",
             doc->GetElementAttribute("p", Clean(), BufferSize), "d");
  ExpectAnswer(52, "PutAttributeInt q 9", doc->PutAttributeInt("q", 9), 1);
  ExpectText(52, "PutAttributeInt: main's q",
             doc->GetElementAttribute("q", Clean(), BufferSize), "9");
  ExpectAnswer(55, "PutChildAttribute p e", doc->PutChildAttribute("p", "e"),
               1);
  ExpectText(55, "PutChildAttribute: child's p",
             doc->GetChildAttribute("p", Clean(), BufferSize), "e");
  ExpectAnswer(54, "PutChildAttributeInt q 10",
               doc->PutChildAttributeInt("q", 10), 1);
  ExpectText(54, "PutChildAttributeInt: child's q",
             doc->GetChildAttribute("q", Clean(), BufferSize), "10");
  doc->GetDocumentText(Clean(), BufferSize);
  ExpectBuffer(28, "GetDocumentText after the attributes",
               "<r><m/><b>2</b><y p=\"d\" q=\"9\">-1<k>v</k>"
               "<i p=\"e\" q=\"10\">4</i><j>u</j><l>5</l></y><z>0</z>"
               "<c>3</c></r>");
  ExpectBalancedStack("the attribute slots", StackPointer());
}

// Slots 41 to 51 and 56 to 60.
void EditingSlots(IXmlDocument* doc) {
  StackAtStart = StackPointer();
  doc->SetDocumentText("<r><m>old</m><n/></r>");
  doc->NextElement("r");
  doc->NextChildElement("m");
  doc->Descend();
  ExpectAnswer(57, "SetElementText a<b", doc->SetElementText("a<b", 0), 1);
  ExpectText(57, "SetElementText: main's data",
             doc->GetElementText(Clean(), BufferSize), "a<b");
  ExpectAnswer(56, "SetElementTextInt 12", doc->SetElementTextInt(12), 1);
  ExpectText(56, "SetElementTextInt: main's data",
             doc->GetElementText(Clean(), BufferSize), "12");
  doc->Ascend();  // main r, child m
  ExpectAnswer(59, "SetChildText x&y", doc->SetChildText("x&y", 0), 1);
  ExpectText(59, "SetChildText: child's data",
             doc->GetChildText(Clean(), BufferSize), "x&y");
  ExpectAnswer(58, "SetChildTextInt -3", doc->SetChildTextInt(-3), 1);
  ExpectText(58, "SetChildTextInt: child's data",
             doc->GetChildText(Clean(), BufferSize), "-3");
  doc->GetDocumentText(Clean(), BufferSize);
  ExpectBuffer(28, "GetDocumentText after the data slots",
               "<r><m>-3</m><n/></r>");
  ExpectBalancedStack("the data slots", StackPointer());

  ExpectAnswer(44, "AddChildSubDocument <s1><t/></s1>",
               doc->AddChildSubDocument("<s1><t/></s1>"), 1);
  ExpectText(44, "AddChildSubDocument: child",
             doc->GetChildName(Clean(), BufferSize), "s1");
  ExpectAnswer(45, "InsertChildSubDocument <s0/>",
               doc->InsertChildSubDocument("<s0/>"), 1);
  ExpectText(45, "InsertChildSubDocument: child",
             doc->GetChildName(Clean(), BufferSize), "s0");
  doc->Descend();  // parent r, main s0
  ExpectAnswer(41, "AddSubDocument <s2/>", doc->AddSubDocument("<s2/>"), 1);
  ExpectText(41, "AddSubDocument: main",
             doc->GetElementName(Clean(), BufferSize), "s2");
  ExpectAnswer(42, "InsertSubDocument <s3/>", doc->InsertSubDocument("<s3/>"),
               1);
  ExpectText(42, "InsertSubDocument: main",
             doc->GetElementName(Clean(), BufferSize), "s3");
  doc->GetDocumentText(Clean(), BufferSize);
  ExpectBuffer(28, "GetDocumentText after the sub-documents",
               "<r><m>-3</m><s0/>\r\n<s3/>\r\n<s2/>\r\n<s1><t/></s1>\r\n<n/>"
               "</r>");
  ExpectAnswer(47, "AddNode NodeComment c1",
               doc->AddNode(zarvo::NodeComment, "c1"), 1);
  ExpectAnswer(47, "AddNode: GetNodeType", doc->GetNodeType(),
               zarvo::NodeComment);
  ExpectAnswer(48, "InsertNode NodeProcessingInstruction pi x",
               doc->InsertNode(zarvo::NodeProcessingInstruction, "pi x"), 1);
  ExpectAnswer(48, "InsertNode: GetNodeType", doc->GetNodeType(),
               zarvo::NodeProcessingInstruction);
  ExpectAnswer(51, "RemoveNode", doc->RemoveNode(), 1);
  doc->GetDocumentText(Clean(), BufferSize);
  ExpectBuffer(28, "GetDocumentText after the nodes",
               "<r><m>-3</m><s0/>\r\n<s3/>\r\n\r\n<!--c1-->\r\n<s2/>\r\n"
               "<s1><t/></s1>\r\n<n/></r>");
  doc->RewindMain();
  doc->NextElement("s1");
  doc->NextChildElement("t");
  ExpectAnswer(50, "RemoveChildElement", doc->RemoveChildElement(), 1);
  ExpectText(50, "RemoveChildElement: child",
             doc->GetChildName(Clean(), BufferSize), "");
  ExpectAnswer(49, "RemoveElement", doc->RemoveElement(), 1);
  ExpectText(49, "RemoveElement: main steps back",
             doc->GetElementName(Clean(), BufferSize), "s2");
  doc->Ascend();  // main r
  ExpectAnswer(60, "ReplaceElementContent <n2>1</n2>",
               doc->ReplaceElementContent("<n2>1</n2>"), 1);
  doc->GetDocumentText(Clean(), BufferSize);
  ExpectBuffer(28, "GetDocumentText after ReplaceElementContent",
               "<r><n2>1</n2></r>");
  ExpectAnswer(5, "IsDocumentWellFormed", doc->IsDocumentWellFormed(), 1);
  ExpectBalancedStack("the sub-document, node and removal slots",
                      StackPointer());
}

// The route of hosts that call by number: ZARVO_SLOT_CALL pointers taken
// from the vtable, the interface pointer first.
void NumberedSlots(IXmlDocument* doc) {
  StackAtStart = StackPointer();
  typedef int32_t(ZARVO_SLOT_CALL * Answer)(void*);
  typedef int32_t(ZARVO_SLOT_CALL * Reader)(void*, char*, int32_t);
  typedef int32_t(ZARVO_SLOT_CALL * Setter)(void*, const char*);
  void** table = *reinterpret_cast<void***>(doc);
  ExpectAnswer(0, "GetComponentID by number",
               reinterpret_cast<Answer>(table[0])(doc), 1);
  ExpectAnswer(4, "SetDocumentText by number",
               reinterpret_cast<Setter>(table[4])(doc, "<by-number/>"), 1);
  reinterpret_cast<Setter>(table[6])(doc, nullptr);
  ExpectText(13, "GetElementName by number",
             reinterpret_cast<Reader>(table[13])(doc, Clean(), BufferSize),
             "by-number");
  ExpectBalancedStack("the calls by number", StackPointer());
}

// MARK: ComponentBase

// Slot 1 of ComponentBase, QueryRegistryPath; the module's default
// registry path is the host executable's directory and zarvo.ini.
void ComponentBaseSlots(IComponent* component,
                        int32_t(ZARVO_CALL* setRegistry)(const char*)) {
  static char exe[300];
  static char expected[320];
  Dword n = GetModuleFileNameA(nullptr, exe, 260);
  size_t cut = 0;
  for (Dword i = 0; i < n; ++i) {
    if (exe[i] == '\\') cut = i + 1;
  }
  memcpy(expected, exe, cut);
  memcpy(expected + cut, "zarvo.ini", 10);

  StackAtStart = StackPointer();
  ComponentBase* base = BaseOf(component);
  ExpectAnswer(-1, "SetDLLRegistry null", setRegistry(nullptr), 0);
  base->QueryRegistryPath(nullptr, Clean(), BufferSize);
  Line.Clear();
  Line.Add("ComponentBase slot 1 QueryRegistryPath null -> ").Quoted(Buffer);
  Check(n > 0 && SameText(Buffer, expected), Line);
  base->QueryRegistryPath("custom.ini", Clean(), BufferSize);
  Line.Clear();
  Line.Add("ComponentBase slot 1 QueryRegistryPath \"custom.ini\" -> ")
      .Quoted(Buffer);
  Check(SameText(Buffer, "custom.ini"), Line);
  memset(Buffer, '#', 8);
  Buffer[8] = '\0';
  base->QueryRegistryPath("custom.ini", Buffer, 10);  // needs 11
  Line.Clear();
  Line.Add("ComponentBase slot 1 QueryRegistryPath into 10 characters -> ")
      .Quoted(Buffer);
  Check(SameText(Buffer, "########"), Line);
  ExpectBalancedStack("ComponentBase's slot 1", StackPointer());
}

// MARK: Exports, the run, the leak report

void ExpectDebug(const char* text) {
  ExpectedDebug.Add(text);
}

int SlotRun(const char* transcriptPath, const char* debugPath) {
  Handle module = LoadLibraryA("zarvo_xml.dll");
  Line.Clear();
  Check(module != nullptr, Line.Add("LoadLibraryA zarvo_xml.dll"));
  if (module == nullptr) {
    WriteWholeFile(transcriptPath, Transcript);
    return 1;
  }
  void* createByName = GetProcAddress(module, "CreateComponent");
  void* registryByName = GetProcAddress(module, "SetDLLRegistry");
  void* createByOrdinal =
      GetProcAddress(module, reinterpret_cast<const char*>(1));
  void* registryByOrdinal =
      GetProcAddress(module, reinterpret_cast<const char*>(2));
  Line.Clear();
  Check(createByName != nullptr && createByName == createByOrdinal,
        Line.Add("CreateComponent by name is ordinal 1"));
  Line.Clear();
  Check(registryByName != nullptr && registryByName == registryByOrdinal,
        Line.Add("SetDLLRegistry by name is ordinal 2"));
  if (createByName == nullptr || registryByName == nullptr) {
    WriteWholeFile(transcriptPath, Transcript);
    return 1;
  }
  auto create = reinterpret_cast<ZarvoCreateComponentFn>(createByOrdinal);
  auto setRegistry = reinterpret_cast<ZarvoSetDLLRegistryFn>(registryByOrdinal);

  StackAtStart = StackPointer();
  Line.Clear();
  Check(create(2, 7) == nullptr, Line.Add("CreateComponent 2 7 -> null"));
  ExpectDebug("Zarvo[Error]: Can't find the factory method of Component\n");
  ExpectDebug("Zarvo[Error]: ComponentID=2 CreatorID=7");
  ExpectAnswer(-1, "SetDLLRegistry no-such-registry.ini",
               setRegistry("no-such-registry.ini"), 0);
  ExpectDebug("Zarvo[Error]:SetDLLRegistry Registry file not exist.\n");
  ExpectDebug("Zarvo[Error]:Registry file=no-such-registry.ini\n");
  ExpectBalancedStack("the exports", StackPointer());

  IComponent* doc = create(zarvo::XmlDocumentComponentID, 1);
  IComponent* other = create(zarvo::XmlDocumentComponentID, 2);
  IComponent* kept = create(zarvo::XmlDocumentComponentID, 0xC0FFEE);
  Line.Clear();
  Check(doc != nullptr && other != nullptr && kept != nullptr,
        Line.Add("CreateComponent 1 gives three components"));
  if (doc == nullptr || other == nullptr || kept == nullptr) {
    WriteWholeFile(transcriptPath, Transcript);
    return 1;
  }

  ComponentBaseSlots(doc, setRegistry);
  // Every component the factory makes is an IXmlDocument.
  ReadingSlots(static_cast<IXmlDocument*>(doc),
               static_cast<IXmlDocument*>(other));
  PlacingSlots(static_cast<IXmlDocument*>(doc));
  EditingSlots(static_cast<IXmlDocument*>(doc));
  NumberedSlots(static_cast<IXmlDocument*>(doc));

  // The module allocates from the C runtime's heap: a released component's
  // block is no longer valid there, a live one's is. The leak report below
  // shows the same from the module's side.
  Handle heap = reinterpret_cast<Handle>(_get_heap_handle());
  StackAtStart = StackPointer();
  other->Release();
  doc->Release();
  ExpectBalancedStack("Release", StackPointer());
  ExpectEffect(2, "Release",
               "the two released components are freed, the "
               "third is not",
               HeapValidate(heap, 0, other) == 0 &&
                   HeapValidate(heap, 0, doc) == 0 &&
                   HeapValidate(heap, 0, kept) != 0);

  // Unloading with one component alive: its leak report.
  static const char Separator[] =
      "Zarvo[Error]:"
      "=================================================================\n";
  ExpectDebug(Separator);
  ExpectDebug("Zarvo[Error]:Found leak Zarvo components. Count:1\n");
  ExpectedDebug
      .Add(
          "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x00c0ffee "
          "Pointer:0x")
      .HexPointer(reinterpret_cast<uintptr_t>(kept))
      .Add("\n");
  ExpectDebug(Separator);
  Line.Clear();
  Check(FreeLibrary(module) != 0,
        Line.Add("FreeLibrary with one component alive"));

  bool written = WriteWholeFile(debugPath, ExpectedDebug);
  if (!WriteWholeFile(transcriptPath, Transcript) || !written) return 2;
  return Failed ? 1 : 0;
}

// MARK: Scalar deleting destructor

volatile long Breaks = 0;

long __stdcall CountBreak(ExceptionPointers* info) {
  if (info->Record->Code != BreakpointException) return ContinueSearch;
  ++Breaks;
  // The context points at the int3 (one byte): resume behind it.
  if (*reinterpret_cast<const unsigned char*>(info->Context->Ip) == 0xCC) {
    info->Context->Ip += 1;
  }
  return ContinueExecution;
}

// Both components are alive when destroyed, so the module's destructor
// raises one debugger break each (it flags destruction by any path other
// than Release); the break proves the destructor ran. Whether the memory
// was freed shows in the C runtime's heap, which the module allocates from.
int DestroyRun() {
  void* handler = AddVectoredExceptionHandler(1, &CountBreak);
  Handle module = LoadLibraryA("zarvo_xml.dll");
  auto create = reinterpret_cast<ZarvoCreateComponentFn>(
      module ? GetProcAddress(module, "CreateComponent") : nullptr);
  Line.Clear();
  Check(create != nullptr, Line.Add("LoadLibraryA and CreateComponent"));
  if (create == nullptr) return 1;
  Handle heap = reinterpret_cast<Handle>(_get_heap_handle());

  IComponent* kept = create(zarvo::XmlDocumentComponentID, 1);
  IComponent* freed = create(zarvo::XmlDocumentComponentID, 2);
  StackAtStart = StackPointer();
  Line.Clear();
  Check(HeapValidate(heap, 0, kept) != 0 && HeapValidate(heap, 0, freed) != 0,
        Line.Add("both components are blocks of the C runtime's heap"));

  BaseOf(kept)->~ComponentBase();  // slot 0 with flags 0
  Line.Clear();
  Line.Add("ComponentBase slot 0, flags 0: destroyed (breaks: ")
      .Int(Breaks)
      .Add("), not freed");
  Check(Breaks == 1 && HeapValidate(heap, 0, kept) != 0, Line);
  ExpectBalancedStack("slot 0 with flags 0", StackPointer());

  delete BaseOf(freed);  // slot 0 with flags 1
  Line.Clear();
  Line.Add("ComponentBase slot 0, flags 1: destroyed (breaks: ")
      .Int(Breaks)
      .Add(") and freed");
  Check(Breaks == 2 && HeapValidate(heap, 0, freed) == 0, Line);
  ExpectBalancedStack("slot 0 with flags 1", StackPointer());

  // The module goes on working.
  auto* doc =
      static_cast<IXmlDocument*>(create(zarvo::XmlDocumentComponentID, 3));
  Line.Clear();
  Check(doc != nullptr && doc->SetDocumentText("<after/>") == 1,
        Line.Add("a new component works after both"));
  if (doc != nullptr) doc->Release();
  Line.Clear();
  Check(Breaks == 2, Line.Add("no other debugger break"));
  FreeLibrary(module);
  RemoveVectoredExceptionHandler(handler);
  return Failed ? 1 : 0;
}

}  // namespace

int HostMain() {
  static char words[2][260];
  int n = CommandWords(words, 2);
  if (n == 1 && SameText(words[0], "destroy")) return DestroyRun();
  if (n == 2) return SlotRun(words[0], words[1]);
  Line.Clear();
  Print(
      Line.Add("usage: zarvo_msvc_host TRANSCRIPT EXPECTED-DEBUG | destroy\n"));
  return 2;
}
