// tests/support/ModuleLoader.h
// Loads the built module the way a host does, for tests of start-up,
// unload and the exports.
#ifndef ZARVO_TESTS_SUPPORT_MODULELOADER_H
#define ZARVO_TESTS_SUPPORT_MODULELOADER_H

#include <string>

namespace zarvo_test {

// Path of the built module (set by the build).
std::string ModulePath();
// Full path of the running program, as the system names it.
std::string ExecutablePath();

class LoadedModule {
 public:
  explicit LoadedModule(const std::string& path);
  ~LoadedModule();  // unloads when still loaded
  bool Loaded() const { return Handle != nullptr; }
  void* Symbol(const char* name) const;
  // Address of the export with that ordinal; null where the platform has
  // no export ordinals (see HasOrdinals).
  void* SymbolAtOrdinal(unsigned ordinal) const;
  static bool HasOrdinals();
  void Unload();
  // Whether the module at path is still mapped in the process.
  static bool IsResident(const std::string& path);

 private:
  void* Handle;
};

}  // namespace zarvo_test

#endif
