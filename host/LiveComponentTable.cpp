// host/LiveComponentTable.cpp
// The LiveComponentTable and the module's entry: DllMain on Windows, a
// static lifetime object elsewhere. Both call ModuleAttach when the module
// is loaded and ModuleDetach (leak report, then the lock is deleted) when it
// is unloaded, while the table still exists: the loader runs DllMain after
// static construction and before static destruction, and the lifetime
// object is defined behind the table in this file, so it is destroyed first.
// The component layer registers its factory itself; this frame knows no
// component type.
#include <cinttypes>
#include <map>

#include "host/ModuleHost.h"
#include "platform/Platform.h"

namespace zarvo {

namespace {

struct ComponentRecord {
  int32_t ComponentID;
  uint32_t CreatorID;
  IComponent* Pointer;
};

// Keyed by the whole pointer value (all 64 bits on x64), ascending; owns
// its entries, never the components.
std::map<uintptr_t, ComponentRecord> LiveComponentTable;

#if !defined(_WIN32)
// dlopen and dlclose (or process start and exit) construct and destroy it.
struct ModuleLifetime {
  ModuleLifetime() { ModuleAttach(); }
  ~ModuleLifetime() { ModuleDetach(); }
  ModuleLifetime(const ModuleLifetime&) = delete;
  ModuleLifetime& operator=(const ModuleLifetime&) = delete;
};
ModuleLifetime Lifetime;
#endif

uintptr_t KeyOf(IComponent* component) {
  return reinterpret_cast<uintptr_t>(component);
}

}  // namespace

void RecordLiveComponent(int32_t componentId, uint32_t creatorId,
                         IComponent* component) {
  // The entry is allocated before the lock is taken: without memory this
  // throws std::bad_alloc with the table unchanged and the lock free.
  std::map<uintptr_t, ComponentRecord> entry;
  entry.emplace(KeyOf(component),
                ComponentRecord{componentId, creatorId, component});
  LockModule();
  auto found = LiveComponentTable.find(KeyOf(component));
  if (found != LiveComponentTable.end())
    found->second = entry.begin()->second;
  else
    LiveComponentTable.insert(entry.extract(entry.begin()));
  UnlockModule();
}

void RemoveLiveComponent(IComponent* component) {
  LockModule();
  auto found = LiveComponentTable.find(KeyOf(component));
  if (found == LiveComponentTable.end()) {
    // Full pointer width in upper-case digits, as the Windows "%p" writes.
    DebugTrace("Zarvo[Error]: To remove a component not exist\n");
    DebugTrace("Zarvo[Error]: IComponent* = 0x%0*" PRIXPTR "\n",
               static_cast<int>(sizeof(void*) * 2), KeyOf(component));
  } else {
    LiveComponentTable.erase(found);
  }
  UnlockModule();
}

void ReportLeakedComponents() {
  static const char Separator[] =
      "Zarvo[Error]:"
      "=================================================================\n";
  LockModule();
  if (!LiveComponentTable.empty()) {
    DebugTrace("%s", Separator);
    DebugTrace("Zarvo[Error]:Found leak Zarvo components. Count:%d\n",
               static_cast<int>(LiveComponentTable.size()));
    for (const auto& entry : LiveComponentTable) {
      const ComponentRecord& r = entry.second;
      DebugTrace(
          "Zarvo[Error]:ComponentID:0x%08x CreatorID:0x%08x "
          "Pointer:0x%08" PRIxPTR "\n",
          static_cast<unsigned>(r.ComponentID), static_cast<unsigned>(r.CreatorID),
          KeyOf(r.Pointer));
    }
    DebugTrace("%s", Separator);
  }
  UnlockModule();
}

int LiveComponentCount() {
  LockModule();
  int n = static_cast<int>(LiveComponentTable.size());
  UnlockModule();
  return n;
}

}  // namespace zarvo

#if defined(_WIN32)
// The DLL entry point. Declared without <windows.h>: HINSTANCE, DWORD and
// LPVOID are a pointer, a 32-bit unsigned and a pointer; BOOL is int.
extern "C" int __stdcall DllMain(void* /*instance*/, unsigned long reason,
                                 void* /*reserved*/) {
  const unsigned long ProcessDetach = 0, ProcessAttach = 1;
  if (reason == ProcessAttach) {
    zarvo::ModuleAttach();
  } else if (reason == ProcessDetach) {
    zarvo::ModuleDetach();
  }
  return 1;
}
#endif
