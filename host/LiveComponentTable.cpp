// host/LiveComponentTable.cpp
// The LiveComponentTable: every component CreateComponent handed out and
// Release has not yet removed, and the leak report over it, which the
// module's detach writes (host/ModuleLifeCycle.cpp).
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

typedef std::map<uintptr_t, ComponentRecord> ComponentMap;

// Keyed by the whole pointer value (all 64 bits on x64), ascending; owns
// its entries, never the components. Made on first use: the module's
// attach uses it first (PrepareLiveComponentTable), so that static
// destruction frees it only after the module's detach has reported on it.
ComponentMap& Table() {
  static ComponentMap table;
  return table;
}

uintptr_t KeyOf(IComponent* component) {
  return reinterpret_cast<uintptr_t>(component);
}

}  // namespace

void RecordLiveComponent(int32_t componentId, uint32_t creatorId,
                         IComponent* component) {
  // The entry is allocated before the lock is taken: without memory this
  // throws std::bad_alloc with the table unchanged and the lock free.
  ComponentMap entry;
  entry.emplace(KeyOf(component),
                ComponentRecord{componentId, creatorId, component});
  LockModule();
  auto found = Table().find(KeyOf(component));
  if (found != Table().end())
    found->second = entry.begin()->second;
  else
    Table().insert(entry.extract(entry.begin()));
  UnlockModule();
}

void RemoveLiveComponent(IComponent* component) {
  LockModule();
  auto found = Table().find(KeyOf(component));
  if (found == Table().end()) {
    // Full pointer width in upper-case digits, as the Windows "%p" writes.
    DebugTrace("Zarvo[Error]: To remove a component not exist\n");
    DebugTrace("Zarvo[Error]: IComponent* = 0x%0*" PRIXPTR "\n",
               static_cast<int>(sizeof(void*) * 2), KeyOf(component));
  } else {
    Table().erase(found);
  }
  UnlockModule();
}

void ReportLeakedComponents() {
  static const char Separator[] =
      "Zarvo[Error]:"
      "=================================================================\n";
  LockModule();
  if (!Table().empty()) {
    DebugTrace("%s", Separator);
    DebugTrace("Zarvo[Error]:Found leak Zarvo components. Count:%d\n",
               static_cast<int>(Table().size()));
    for (const auto& entry : Table()) {
      const ComponentRecord& r = entry.second;
      DebugTrace(
          "Zarvo[Error]:ComponentID:0x%08x CreatorID:0x%08x "
          "Pointer:0x%08" PRIxPTR "\n",
          static_cast<unsigned>(r.ComponentID),
          static_cast<unsigned>(r.CreatorID), KeyOf(r.Pointer));
    }
    DebugTrace("%s", Separator);
  }
  UnlockModule();
}

void PrepareLiveComponentTable() {
  Table();
}

int LiveComponentCount() {
  LockModule();
  int n = static_cast<int>(Table().size());
  UnlockModule();
  return n;
}

}  // namespace zarvo
