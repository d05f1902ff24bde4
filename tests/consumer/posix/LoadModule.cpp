// tests/consumer/posix/LoadModule.cpp
#include "../LoadModule.h"

#include <dlfcn.h>

// Keeps one dlopen handle: RTLD_NOW makes unresolved symbols fail the load, and Unload clears the
// handle afterwards.
bool ConsumerModule::Load(const char* path) {
  Handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  return Handle != nullptr;
}
void* ConsumerModule::Find(const char* name) {
  return dlsym(Handle, name);
}
void ConsumerModule::Unload() {
  if (Handle != nullptr) dlclose(Handle);
  Handle = nullptr;
}
