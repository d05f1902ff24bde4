// host/ModuleLifeCycle.cpp
// The module's life cycle, in the order it runs. The entry point (DllMain
// on Windows, a static lifetime object elsewhere) calls ModuleAttach when
// the module is loaded and ModuleDetach when it is unloaded. Attach makes
// the ModuleLock's system lock (unless static initialisation already did)
// and the LiveComponentTable; detach writes the leak report and then
// deletes the lock. Detach runs while the table still exists: the loader
// calls DllMain after static construction and before static destruction,
// and the table, made during attach, is destroyed after the lifetime
// object. The component layer registers its factory itself; this frame
// knows no component type.
#include "host/ModuleHost.h"

namespace zarvo {

void ModuleAttach() {
  EnsureModuleLock();
  PrepareLiveComponentTable();
}

void ModuleDetach() {
  if (!ModuleLockExists()) return;
  ReportLeakedComponents();
  DeleteModuleLock();
}

namespace {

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

}  // namespace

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
