// host/ModuleHost.cpp
// The ModuleLock, the FactoryTable, the RegistryPath, DebugTrace and the two
// exported functions. Everything here is constant-initialised, so it is
// usable from any other file's static initialisation.
#include "host/ModuleHost.h"

#include <cinttypes>
#include <cstdarg>
#include <cstring>
#include <new>
#include <string>

#include "platform/Platform.h"

namespace zarvo {

namespace {

struct ModuleLockState {
  Platform::LockStorage Lock;
  int32_t Initialised;
};

struct FactoryEntry {
  int32_t ComponentID;
  ComponentFactory Factory;
};

ModuleLockState ModuleLock;
uint32_t FactoryCount;
FactoryEntry FactoryTable[FactoryTableSize];
char RegistryPath[RegistryPathSize];

// Copies text with its terminator when both fit in length characters.
void CopyIfFits(const char* text, char* buffer, int32_t length) {
  if (buffer == nullptr || length <= 0) return;
  size_t n = strlen(text);
  if (n < static_cast<size_t>(length)) memcpy(buffer, text, n + 1);
}

}  // namespace

void LockModule() {
  EnsureModuleLock();
  Platform::EnterLock(ModuleLock.Lock);
}

void UnlockModule() {
  Platform::LeaveLock(ModuleLock.Lock);
}

void EnsureModuleLock() {
  if (ModuleLock.Initialised == 0) {
    Platform::InitializeLock(ModuleLock.Lock);
    ModuleLock.Initialised = 1;
  }
}

bool ModuleLockExists() {
  return ModuleLock.Initialised == 1;
}

void DeleteModuleLock() {
  if (ModuleLock.Initialised == 1) {
    Platform::DeleteLock(ModuleLock.Lock);
    ModuleLock.Initialised = 0;
  }
}

void RegisterFactory(int32_t componentId, ComponentFactory factory) {
  LockModule();
  if (FactoryCount < FactoryTableSize && componentId != 0 &&
      factory != nullptr) {
    FactoryTable[FactoryCount].ComponentID = componentId;
    FactoryTable[FactoryCount].Factory = factory;
    ++FactoryCount;
  }
  UnlockModule();
}

ComponentFactory FindFactory(int32_t componentId) {
  ComponentFactory found = nullptr;
  LockModule();
  for (uint32_t i = 0; i < FactoryCount; ++i) {
    if (FactoryTable[i].ComponentID == componentId) {
      found = FactoryTable[i].Factory;
      break;
    }
  }
  UnlockModule();
  return found;
}

void DebugTrace(const char* format, ...) {
  char buffer[1024] = {0};
  va_list args;
  va_start(args, format);
  Platform::FormatText(buffer, sizeof buffer, format, args);
  va_end(args);
  Platform::WriteDebugOutput(buffer);
}

void CopyRegistryPath(char* buffer, int32_t length) {
  LockModule();
  CopyIfFits(RegistryPath, buffer, length);
  UnlockModule();
}

}  // namespace zarvo

using namespace zarvo;

extern "C" ZARVO_EXPORT IComponent* ZARVO_CALL
CreateComponent(int32_t ComponentID, uint32_t CreatorID) {
  ComponentFactory factory = FindFactory(ComponentID);
  if (factory == nullptr) {
    DebugTrace("Zarvo[Error]: Can't find the factory method of Component\n");
    DebugTrace("Zarvo[Error]: ComponentID=%d CreatorID=%u", ComponentID,
               CreatorID);
    return nullptr;
  }
  IComponent* component = factory();
  if (component == nullptr) {
    DebugTrace("Zarvo[Error]:CreateComponent method return NULL.\n");
    DebugTrace("Zarvo[Error]: ComponentID=%d CreatorID=%u", ComponentID,
               CreatorID);
    return nullptr;
  }
  try {
    RecordLiveComponent(ComponentID, CreatorID, component);
  } catch (const std::bad_alloc&) {
    // No memory to record it: the component is released again (its
    // removal reports an unrecorded component) and the answer is null.
    component->Release();
    return nullptr;
  }
  return component;
}

extern "C" ZARVO_EXPORT int32_t ZARVO_CALL SetDLLRegistry(const char* path) {
  LockModule();
  if (path != nullptr && path[0] != '\0') {
    // A path that does not fit RegistryPath is refused like a missing one,
    // so the stored path is never cut.
    if (strlen(path) < RegistryPathSize && Platform::PathExists(path)) {
      memcpy(RegistryPath, path, strlen(path) + 1);
    } else {
      DebugTrace("Zarvo[Error]:SetDLLRegistry Registry file not exist.\n");
      DebugTrace("Zarvo[Error]:Registry file=%s\n", path);
    }
  } else {
    std::string full = Platform::HostExecutablePath();
    size_t cut = full.rfind(Platform::DirectorySeparator());
    std::string dflt =
        (cut == std::string::npos ? std::string() : full.substr(0, cut + 1)) +
        "zarvo.ini";
    if (dflt.size() < RegistryPathSize) {
      memcpy(RegistryPath, dflt.c_str(), dflt.size() + 1);
    } else {
      DebugTrace("Zarvo[Error]:SetDLLRegistry Registry file not exist.\n");
      DebugTrace("Zarvo[Error]:Registry file=%s\n", dflt.c_str());
    }
  }
  UnlockModule();
  return 0;
}
