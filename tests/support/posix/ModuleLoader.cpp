// tests/support/posix/ModuleLoader.cpp
#include "tests/support/ModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

namespace zarvo_test {

// Implements the loader with dlopen and dlsym; the module's path is fixed at build time, and the
// handle stays null when loading fails.
std::string ModulePath() {
  return ZARVO_MODULE_PATH;
}

std::string ExecutablePath() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no terminator and cuts silently, so a full buffer counts as failure.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

LoadedModule::LoadedModule(const std::string& path)
    : Handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

LoadedModule::~LoadedModule() {
  Unload();
}

void* LoadedModule::Symbol(const char* name) const {
  return Handle != nullptr ? dlsym(Handle, name) : nullptr;
}

// ELF shared objects export by name only.
void* LoadedModule::SymbolAtOrdinal(unsigned) const {
  return nullptr;
}
bool LoadedModule::HasOrdinals() {
  return false;
}

void LoadedModule::Unload() {
  if (Handle != nullptr) dlclose(Handle);
  // Clearing the handle lets the destructor call Unload again after an explicit one.
  Handle = nullptr;
}

bool LoadedModule::IsResident(const std::string& path) {
  // RTLD_NOLOAD loads nothing but does add a reference, which dlclose gives back.
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h == nullptr) return false;
  dlclose(h);
  return true;
}

}  // namespace zarvo_test
