#include <cstdio>
#include <string>
#include "zarvo/document.hpp"

int main() try {
  zarvo::Module module = zarvo::Module::Linked();  // Module::Load(): at run time
  module.SetRegistryPath();            // the host framework's registry file: default
  zarvo::Document doc = module.NewDocument();

  doc.Load("settings.xml");            // true: read and well formed
  doc->NextElement("settings");        // main position: the root element
  doc->NextChildElement("network");    // child position: <network>
  doc->Descend();                      // parent: settings, main: network
  doc->Descend();                      // parent: network, main: none
  doc->NextElement("server");          // main: the first <server>
  std::string old = doc.Attribute("port");  // "8080", whole at any length
  doc->SetAttribute("port", "8443");   // rewrites port="..." in place
  doc.Save("settings.xml");            // byte for byte
} catch (const zarvo::Error& e) {      // the module could not be had
  std::fprintf(stderr, "%s\n", e.what());
  return 1;
}
