// examples/win32_host.cpp
// The smallest Windows host: loads zarvo_xml.dll at run time as a host
// framework does, resolves the exports by ordinal (by name works as well),
// creates one component, reads from it, releases it and unloads the DLL.
// Diagnostics of the module go to the debugger output.
//
//   win32_host [path of zarvo_xml.dll]
#include <windows.h>

#include <cstdio>

#include "zarvo/zarvo_xml.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "zarvo_xml.dll";
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) {
    fprintf(stderr, "win32_host: cannot load %s (error %lu)\n", path,
            GetLastError());
    return 1;
  }
  // GetProcAddress answers a generic function pointer; the header's
  // typedefs give each export its real type and convention.
  void* first = reinterpret_cast<void*>(
      GetProcAddress(module, MAKEINTRESOURCEA(1)));  // CreateComponent
  void* second = reinterpret_cast<void*>(
      GetProcAddress(module, MAKEINTRESOURCEA(2)));  // SetDLLRegistry
  auto create = reinterpret_cast<ZarvoCreateComponentFn>(first);
  auto setRegistry = reinterpret_cast<ZarvoSetDLLRegistryFn>(second);
  if (create == nullptr || setRegistry == nullptr) {
    fprintf(stderr, "win32_host: %s lacks the module exports\n", path);
    FreeLibrary(module);
    return 1;
  }

  setRegistry(nullptr);  // the registry file: zarvo.ini beside this program
  zarvo::IComponent* component = create(zarvo::XmlDocumentComponentID, 42);
  if (component == nullptr) {
    FreeLibrary(module);
    return 1;
  }
  // Every operation is a virtual call through the interface's slot table.
  auto* document = static_cast<zarvo::IXmlDocument*>(component);
  document->SetDocumentText("<greeting lang=\"en\">hello</greeting>");
  char text[64] = "";
  char lang[16] = "";
  document->NextElement("greeting");
  document->GetElementText(text, sizeof text);
  document->GetElementAttribute("lang", lang, sizeof lang);
  printf("greeting: %s (%s), well formed: %d\n", text, lang,
         document->IsDocumentWellFormed());
  document->Release();  // never delete a component
  FreeLibrary(module);
  return 0;
}
