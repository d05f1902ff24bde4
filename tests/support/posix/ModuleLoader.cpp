// tests/support/posix/ModuleLoader.cpp
#include "tests/support/ModuleLoader.h"

#include <dlfcn.h>

namespace zarvo_test {

std::string ModulePath() { return ZARVO_MODULE_PATH; }

LoadedModule::LoadedModule(const std::string& path)
    : Handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

LoadedModule::~LoadedModule() { Unload(); }

void* LoadedModule::Symbol(const char* name) const {
  return Handle != nullptr ? dlsym(Handle, name) : nullptr;
}

void LoadedModule::Unload() {
  if (Handle != nullptr) dlclose(Handle);
  Handle = nullptr;
}

bool LoadedModule::IsResident(const std::string& path) {
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h == nullptr) return false;
  dlclose(h);
  return true;
}

}  // namespace zarvo_test
