// tests/support/win32/ModuleLoader.cpp
// The DLL is built beside the test programs; it is loaded from the test
// program's own directory, as a host loads a module installed beside it.
#include "tests/support/ModuleLoader.h"

#include <windows.h>

namespace zarvo_test {

std::string ExecutablePath() {
  char exe[MAX_PATH + 1] = {0};
  DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  return std::string(exe, n <= MAX_PATH ? n : 0);
}

std::string ModulePath() {
  std::string built = ZARVO_MODULE_PATH;
  std::string name = built.substr(built.find_last_of("/\\") + 1);
  std::string exe = ExecutablePath();
  return exe.substr(0, exe.find_last_of('\\') + 1) + name;
}

LoadedModule::LoadedModule(const std::string& path)
    : Handle(LoadLibraryA(path.c_str())) {}

LoadedModule::~LoadedModule() {
  Unload();
}

void* LoadedModule::Symbol(const char* name) const {
  if (Handle == nullptr) return nullptr;
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(Handle), name));
}

void* LoadedModule::SymbolAtOrdinal(unsigned ordinal) const {
  if (Handle == nullptr) return nullptr;
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(Handle), MAKEINTRESOURCEA(ordinal)));
}

bool LoadedModule::HasOrdinals() {
  return true;
}

void LoadedModule::Unload() {
  if (Handle != nullptr) FreeLibrary(static_cast<HMODULE>(Handle));
  Handle = nullptr;
}

bool LoadedModule::IsResident(const std::string& path) {
  return GetModuleHandleA(path.c_str()) != nullptr;
}

}  // namespace zarvo_test
