// tests/consumer/win32/LoadModule.cpp
#include "../LoadModule.h"

#include <windows.h>

// Wraps LoadLibraryA, GetProcAddress and FreeLibrary, keeping the module handle as a plain
// pointer; Unload clears it, so a repeated call does nothing.
bool ConsumerModule::Load(const char* path) {
  Handle = reinterpret_cast<void*>(LoadLibraryA(path));
  return Handle != nullptr;
}
void* ConsumerModule::Find(const char* name) {
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(Handle), name));
}
void ConsumerModule::Unload() {
  if (Handle != nullptr) FreeLibrary(static_cast<HMODULE>(Handle));
  Handle = nullptr;
}
