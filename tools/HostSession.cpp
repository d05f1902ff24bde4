// tools/HostSession.cpp
#include "HostSession.h"

#include <algorithm>
#include <cstdio>

namespace zarvo_tool {

bool HostSession::Open(const HostOptions& options, std::string& error) {
  Close();
  try {
    Loaded = options.ModulePath.empty()
                 ? zarvo::Module::Load()
                 : zarvo::Module::Load(options.ModulePath);
  } catch (const zarvo::Error& e) {
    error = e.what();
    if (options.ModulePath.empty()) error += " (name it with --module PATH)";
    return false;
  }
  Keep = options.KeepComponents;
  Loaded.SetRegistryPath(options.HasRegistryPath ? options.RegistryPath.c_str()
                                                 : nullptr);
  return true;
}

zarvo::IXmlDocument* HostSession::Create(uint32_t creatorId) {
  if (!Loaded) return nullptr;
  zarvo::IComponent* component =
      Loaded.CreateComponent(zarvo::XmlDocumentComponentID, creatorId);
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
  if (!Loaded) return;
  if (!Keep) {
    // In creation order, so that a run's debugger output is reproducible.
    for (zarvo::IXmlDocument* document : Live) document->Release();
  }
  Live.clear();
  fflush(stdout);
  Loaded = zarvo::Module();  // unloads: no Document holds it
}

}  // namespace zarvo_tool
