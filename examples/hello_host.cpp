// examples/hello_host.cpp
// The smallest host: loads the module at run time, creates one component,
// prints its ComponentID and version, releases it and unloads the module.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "zarvo/zarvo_xml.h"

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : "./libzarvo_xml.so";
  // RTLD_NOW binds the module's undefined functions here, so a missing one fails this call and not
  // a later slot call. RTLD_LOCAL keeps its symbols out of the global lookup; the two exports are
  // reached through the handle.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    fprintf(stderr, "hello_host: cannot load %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  auto create = reinterpret_cast<ZarvoCreateComponentFn>(
      dlsym(module, "CreateComponent"));
  auto setRegistry = reinterpret_cast<ZarvoSetDLLRegistryFn>(
      dlsym(module, "SetDLLRegistry"));
  if (create == nullptr || setRegistry == nullptr) {
    fprintf(stderr, "hello_host: %s lacks the module exports\n", path.c_str());
    dlclose(module);
    return 1;
  }
  setRegistry(nullptr);
  zarvo::IComponent* component = create(zarvo::XmlDocumentComponentID, 42);
  if (component == nullptr) {
    dlclose(module);
    return 1;
  }
  // The downcast rests on the ID passed to create above, since nothing checks the type at run
  // time.
  auto* document = static_cast<zarvo::IXmlDocument*>(component);
  printf("ComponentID %d, version %d\n", document->GetComponentID(),
         document->GetComponentVersion());
  document->SetDocumentText("<greeting>hello</greeting>");
  printf("well formed: %d\n", document->IsDocumentWellFormed());
  // Release has to come before dlclose: the component's code lives in the module, so a call after
  // unloading would jump into unmapped memory.
  document->Release();
  dlclose(module);
  return 0;
}
