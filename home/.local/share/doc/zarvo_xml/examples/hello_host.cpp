// examples/hello_host.cpp
// The smallest host, through zarvo/document.hpp: loads the module (beside
// this program, or at the path given), creates one document, reads from it.
// The document is released and the module unloaded on the way out.
//
//   hello_host [path of the module]
#include <cstdio>

#include "zarvo/document.hpp"

int main(int argc, char** argv) {
  try {
    zarvo::Module module =
        argc > 1 ? zarvo::Module::Load(argv[1]) : zarvo::Module::Load();
    module.SetRegistryPath();  // zarvo.ini beside this program
    zarvo::Document doc = module.NewDocument(42);
    bool wellFormed = doc.Parse("<greeting lang=\"en\">hello</greeting>");
    doc->NextElement("greeting");  // any slot, through operator->
    std::printf("ComponentID %d, version %d\n", doc->GetComponentID(),
                doc->GetComponentVersion());
    std::printf("greeting: %s (%s), well formed: %d\n",
                doc.ElementText().c_str(), doc.Attribute("lang").c_str(),
                wellFormed ? 1 : 0);
    return 0;
  } catch (const zarvo::Error& e) {
    std::fprintf(stderr, "hello_host: %s\n", e.what());
    return 1;
  }
}
