// tools/HostSession.cpp
#include "HostSession.h"

#include <algorithm>
#include <cstdio>

#include "HostPlatform.h"

namespace zarvo_tool {

bool HostSession::Open(const HostOptions& options, std::string& error) {
  Close();
  LoadedPath = options.ModulePath.empty()
                   ? ExecutableDirectory() + ModuleFileName()
                   : options.ModulePath;
  std::string reason;
  void* module = LoadModule(LoadedPath, reason);
  if (module == nullptr) {
    error = "cannot load the module " + LoadedPath + ": " + reason;
    if (options.ModulePath.empty()) error += " (name it with --module PATH)";
    return false;
  }
  auto create =
      reinterpret_cast<ZarvoCreateComponentFn>(FindExport(module, "CreateComponent"));
  auto setRegistry =
      reinterpret_cast<ZarvoSetDLLRegistryFn>(FindExport(module, "SetDLLRegistry"));
  if (create == nullptr || setRegistry == nullptr) {
    error = LoadedPath + " does not export CreateComponent and SetDLLRegistry";
    UnloadModule(module);
    return false;
  }
  Module = module;
  CreateFn = create;
  Keep = options.KeepComponents;
  setRegistry(options.HasRegistryPath ? options.RegistryPath.c_str() : nullptr);
  return true;
}

zarvo::IXmlDocument* HostSession::Create(uint32_t creatorId) {
  if (CreateFn == nullptr) return nullptr;
  zarvo::IComponent* component =
      CreateFn(zarvo::XmlDocumentComponentID, creatorId);
  if (component == nullptr) return nullptr;
  // ComponentID 1 is a document component: its IComponent pointer is its
  // IXmlDocument pointer.
  auto* document = static_cast<zarvo::IXmlDocument*>(component);
  Live.push_back(document);
  return document;
}

void HostSession::Forget(zarvo::IXmlDocument* document) {
  Live.erase(std::remove(Live.begin(), Live.end(), document), Live.end());
}

void HostSession::Release(zarvo::IXmlDocument* document) {
  Forget(document);
  document->Release();
}

void HostSession::Close() {
  if (Module == nullptr) return;
  if (!Keep) {
    // In creation order, so that a run's debugger output is reproducible.
    for (zarvo::IXmlDocument* document : Live) document->Release();
  }
  Live.clear();
  fflush(stdout);
  UnloadModule(Module);
  Module = nullptr;
  CreateFn = nullptr;
}

}  // namespace zarvo_tool
