// tests/hostcheck/HostCheck.cpp
// A host that knows the module only as a host built by another compiler
// does: it loads the built module, resolves both exports, calls the
// interface through its own slot numbers with plain function pointers,
// releases, leaves two components alive and unloads; then loads it again
// and leaves one component alive until the process exits.
//
// Usage: zarvo_host_check TRANSCRIPT EXPECTED-DEBUG
// TRANSCRIPT gets the results, which are the same on every platform.
// EXPECTED-DEBUG gets the exact bytes the run must have written to the
// debugger output (pointers included); the runner compares them with what
// the debugger channel received. Exit status 0 when every check passed.
#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ModuleLoader.h"
#include "zarvo/zarvo_xml.h"

using zarvo_test::LoadedModule;

namespace {

// This host's own declaration of the interface: slot numbers only.
enum Slot {
  SlotGetComponentID = 0,
  SlotGetComponentVersion = 1,
  SlotRelease = 2,
  SlotSetDocumentText = 4,
  SlotIsDocumentWellFormed = 5,
  SlotNextElement = 6,
  SlotNextChildElement = 7,
  SlotGetElementName = 13,
  SlotGetChildName = 14,
  SlotGetChildText = 16,
  SlotGetChildAttribute = 19,
  SlotGetDocumentText = 28,
  SlotAddChildElement = 34,
  SlotSetChildAttribute = 40,
  SlotRemoveChildElement = 50,
  SlotReplaceElementContent = 60
};

// Calls slot N of the object's first vtable, the object pointer first.
template <typename R, typename... A>
R CallSlot(void* object, int slot, A... args) {
  typedef R(ZARVO_SLOT_CALL * Operation)(void*, A...);
  void** table = *static_cast<void***>(object);
  return reinterpret_cast<Operation>(table[slot])(object, args...);
}

// QueryRegistryPath lives in the component's second base, right behind the
// interface's vtable pointer. On Windows that base has MSVC's layout (one
// destructor entry), elsewhere the Itanium one (two).
void QueryRegistryPath(void* component, const char* name, char* buffer,
                       int32_t length) {
#if defined(_WIN32)
  const int slot = 1;
#else
  const int slot = 2;
#endif
  void* base = static_cast<char*>(component) + sizeof(void*);
  CallSlot<void>(base, slot, name, buffer, length);
}

std::string Transcript;
std::string ExpectedDebug;
bool Failed = false;

void Line(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Transcript += buffer;
  Transcript += '\n';
}

void Check(bool ok, const char* what) {
  Line("%s: %s", what, ok ? "ok" : "FAIL");
  if (!ok) Failed = true;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A text result: the answer and the text the buffer holds.
std::string Text(int32_t answer, const char* buffer) {
  return std::to_string(answer) + " " + Quoted(buffer);
}

void FailureLines(int32_t componentId, uint32_t creatorId, bool noFactory) {
  ExpectedDebug +=
      noFactory ? "Zarvo[Error]: Can't find the factory method of Component\n"
                : "Zarvo[Error]:CreateComponent method return NULL.\n";
  char line[128];
  snprintf(line, sizeof line, "Zarvo[Error]: ComponentID=%d CreatorID=%u",
           static_cast<int>(componentId), static_cast<unsigned>(creatorId));
  ExpectedDebug += line;  // no line break: the module writes none
}

const char Separator[] =
    "Zarvo[Error]:"
    "=================================================================\n";

void LeakReport(std::vector<std::pair<uintptr_t, uint32_t>> live) {
  std::sort(live.begin(), live.end());
  ExpectedDebug += Separator;
  ExpectedDebug += "Zarvo[Error]:Found leak Zarvo components. Count:" +
                   std::to_string(live.size()) + "\n";
  for (const auto& entry : live) {
    char line[160];
    snprintf(line, sizeof line,
             "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x%08x "
             "Pointer:0x%08" PRIxPTR "\n",
             static_cast<unsigned>(entry.second), entry.first);
    ExpectedDebug += line;
  }
  ExpectedDebug += Separator;
}

void DocumentCalls(void* doc) {
  char buffer[256];
  auto text = [&](int32_t answer) { return Text(answer, buffer); };
  const char* markup = "<r><a x=\"1\">hi &amp; bye</a><b/></r>";

  Line("GetComponentID -> %d", CallSlot<int32_t>(doc, SlotGetComponentID));
  Line("GetComponentVersion -> %d",
       CallSlot<int32_t>(doc, SlotGetComponentVersion));
  Line("SetDocumentText %s -> %d", Quoted(markup).c_str(),
       CallSlot<int32_t>(doc, SlotSetDocumentText, markup));
  Line("IsDocumentWellFormed -> %d",
       CallSlot<int32_t>(doc, SlotIsDocumentWellFormed));
  Line("NextElement \"r\" -> %d", CallSlot<int32_t>(doc, SlotNextElement, "r"));
  buffer[0] = '\0';
  Line("GetElementName -> %s",
       text(CallSlot<int32_t>(doc, SlotGetElementName, buffer,
                              int32_t(sizeof buffer)))
           .c_str());
  Line("NextChildElement \"a\" -> %d",
       CallSlot<int32_t>(doc, SlotNextChildElement, "a"));
  buffer[0] = '\0';
  Line("GetChildName -> %s",
       text(CallSlot<int32_t>(doc, SlotGetChildName, buffer,
                              int32_t(sizeof buffer)))
           .c_str());
  buffer[0] = '\0';
  Line("GetChildText -> %s",
       text(CallSlot<int32_t>(doc, SlotGetChildText, buffer,
                              int32_t(sizeof buffer)))
           .c_str());
  Line("SetChildAttribute \"x\" \"2<3\" -> %d",
       CallSlot<int32_t>(doc, SlotSetChildAttribute, "x", "2<3"));
  buffer[0] = '\0';
  Line("GetChildAttribute \"x\" -> %s",
       text(CallSlot<int32_t>(doc, SlotGetChildAttribute, "x", buffer,
                              int32_t(sizeof buffer)))
           .c_str());
  // A buffer one character short of the text and its terminator.
  strcpy(buffer, "untouched");
  Line("GetChildAttribute \"x\" (3 characters) -> %s",
       text(CallSlot<int32_t>(doc, SlotGetChildAttribute, "x", buffer,
                              int32_t(3)))
           .c_str());
  Line("AddChildElement \"c\" \"d\" 0 -> %d",
       CallSlot<int32_t>(doc, SlotAddChildElement, "c", "d", uint32_t(0)));
  buffer[0] = '\0';
  CallSlot<void>(doc, SlotGetDocumentText, buffer, int32_t(sizeof buffer));
  Line("GetDocumentText -> %s", Quoted(buffer).c_str());
  Line("RemoveChildElement -> %d",
       CallSlot<int32_t>(doc, SlotRemoveChildElement));
  Line("ReplaceElementContent \"<z/>\" -> %d",
       CallSlot<int32_t>(doc, SlotReplaceElementContent, "<z/>"));
  buffer[0] = '\0';
  CallSlot<void>(doc, SlotGetDocumentText, buffer, int32_t(sizeof buffer));
  Line("GetDocumentText -> %s", Quoted(buffer).c_str());
}

bool WriteFile(const char* path, const std::string& bytes) {
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stdout, "usage: zarvo_host_check TRANSCRIPT EXPECTED-DEBUG\n");
    return 2;
  }
  const std::string path = zarvo_test::ModulePath();
  std::vector<std::pair<uintptr_t, uint32_t>> alive;
  {
    LoadedModule module(path);
    Check(module.Loaded(), "module loaded");
    if (!module.Loaded()) return WriteFile(argv[1], Transcript), 1;
    auto create = reinterpret_cast<ZarvoCreateComponentFn>(
        module.Symbol("CreateComponent"));
    auto setRegistry = reinterpret_cast<ZarvoSetDLLRegistryFn>(
        module.Symbol("SetDLLRegistry"));
    bool resolved = create != nullptr && setRegistry != nullptr;
    if (LoadedModule::HasOrdinals()) {
      resolved =
          resolved &&
          module.SymbolAtOrdinal(1) == reinterpret_cast<void*>(create) &&
          module.SymbolAtOrdinal(2) == reinterpret_cast<void*>(setRegistry) &&
          module.SymbolAtOrdinal(3) == nullptr;
    }
    Check(resolved,
          "both exports resolved (by ordinal too where exports "
          "have ordinals)");
    if (!resolved) return WriteFile(argv[1], Transcript), 1;

    Line("SetDLLRegistry \"no-such-registry.ini\" -> %d",
         setRegistry("no-such-registry.ini"));
    ExpectedDebug +=
        "Zarvo[Error]:SetDLLRegistry Registry file not exist.\n"
        "Zarvo[Error]:Registry file=no-such-registry.ini\n";
    Line("SetDLLRegistry null -> %d", setRegistry(nullptr));

    Line("CreateComponent 2 7 -> %s", create(2, 7) ? "a component" : "null");
    FailureLines(2, 7, true);
    Line("CreateComponent -5 4294967295 -> %s",
         create(-5, 4294967295u) ? "a component" : "null");
    FailureLines(-5, 4294967295u, true);

    void* doc = create(1, 42);
    Check(doc != nullptr, "CreateComponent 1 42 gives a component");
    if (doc == nullptr) return WriteFile(argv[1], Transcript), 1;

    std::string exe = zarvo_test::ExecutablePath();
    std::string expected =
        exe.substr(0, exe.find_last_of("/\\") + 1) + "zarvo.ini";
    char registry[300] = "";
    QueryRegistryPath(doc, nullptr, registry, int32_t(sizeof registry));
    Check(!exe.empty() && expected == registry,
          "default registry path is the executable's directory + zarvo.ini");
    Line("SetDLLRegistry <the executable> -> %d", setRegistry(exe.c_str()));
    registry[0] = '\0';
    QueryRegistryPath(doc, nullptr, registry, int32_t(sizeof registry));
    Check(exe == registry, "registry path is the executable's path");
    QueryRegistryPath(doc, "custom.ini", registry, int32_t(sizeof registry));
    Line("QueryRegistryPath \"custom.ini\" -> %s", Quoted(registry).c_str());

    DocumentCalls(doc);
    CallSlot<void>(doc, SlotRelease);
    Line("Release");

    void* first = create(1, 255);
    void* second = create(1, 4294967295u);
    Check(first != nullptr && second != nullptr && first != second,
          "two more components, left alive");
    alive.push_back({reinterpret_cast<uintptr_t>(first), 255u});
    alive.push_back({reinterpret_cast<uintptr_t>(second), 4294967295u});
    Line("SetDocumentText \"<kept/>\" on one of them -> %d",
         CallSlot<int32_t>(first, SlotSetDocumentText, "<kept/>"));
    module.Unload();
    LeakReport(alive);
    Check(!LoadedModule::IsResident(path), "module unloaded");
  }
  {
    // A fresh load starts with nothing alive: nothing is reported.
    LoadedModule module(path);
    auto create = reinterpret_cast<ZarvoCreateComponentFn>(
        module.Symbol("CreateComponent"));
    void* doc = create != nullptr ? create(1, 1) : nullptr;
    Check(doc != nullptr, "reloaded module gives a component");
    if (doc != nullptr) CallSlot<void>(doc, SlotRelease);
    module.Unload();
    Check(!LoadedModule::IsResident(path), "reloaded module unloaded");
  }
  {
    // Loaded until the process exits, with one component alive: the leak
    // report comes from the exit's detach handling.
    auto* module = new LoadedModule(path);
    auto create = reinterpret_cast<ZarvoCreateComponentFn>(
        module->Symbol("CreateComponent"));
    void* doc = create != nullptr ? create(1, 3) : nullptr;
    Check(doc != nullptr, "component left alive until exit");
    if (doc != nullptr) LeakReport({{reinterpret_cast<uintptr_t>(doc), 3u}});
  }
  if (!WriteFile(argv[1], Transcript) || !WriteFile(argv[2], ExpectedDebug)) {
    return 2;
  }
  return Failed ? 1 : 0;
}
