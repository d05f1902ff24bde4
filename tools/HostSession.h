// tools/HostSession.h
// The module as this program hosts it: loaded at run time through
// zarvo::Module, the registry named, and every raw component it hands out
// tracked so that all of them are released before the module is unloaded.
// Components stay raw here because call scripts release them by slot and
// --keep leaves them alive for the leak report.
#ifndef ZARVO_TOOLS_HOSTSESSION_H
#define ZARVO_TOOLS_HOSTSESSION_H

#include <cstdint>
#include <string>
#include <vector>

#include "zarvo/document.hpp"

namespace zarvo_tool {

struct HostOptions {
  std::string ModulePath;    // empty: the module beside the executable
  std::string RegistryPath;  // handed to SetDLLRegistry; empty: null
  bool HasRegistryPath = false;
  bool KeepComponents = false;  // leave components alive for the leak report
};

class HostSession {
 public:
  HostSession() = default;
  ~HostSession() { Close(); }
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Loads the module and calls SetDLLRegistry. On failure error says why
  // and nothing stays loaded.
  bool Open(const HostOptions& options, std::string& error);

  // A new document component (ComponentID 1) recorded under creatorId, or
  // null when the module hands out none.
  zarvo::IXmlDocument* Create(uint32_t creatorId);
  // Releases a component handed out by Create; the pointer is dead after.
  void Release(zarvo::IXmlDocument* document);
  // Forgets a component that the caller released through its own slot.
  void Forget(zarvo::IXmlDocument* document);

  // Releases every live component (unless the options keep them), then
  // unloads the module. Safe to call twice.
  void Close();

  const std::string& ModulePath() const { return Loaded.Path(); }

 private:
  zarvo::Module Loaded;
  bool Keep = false;
  std::vector<zarvo::IXmlDocument*> Live;
};

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_HOSTSESSION_H
