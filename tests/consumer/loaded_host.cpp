// tests/consumer/loaded_host.cpp
// A host that has only the header: it loads the module at run time,
// resolves the two exports by name and calls the interface by slot.
#include <cstdio>
#include <cstring>

#include "LoadModule.h"
#include "zarvo/zarvo_xml.h"

// Loads the module named on the command line, resolves both exports, creates one document and
// checks that element navigation reaches the second of two sibling items. The component is
// released before the module is unloaded, because its code lives in the module. The exit status is
// 2 for wrong usage, 1 for a failed step and 0 on success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: loaded_host <module>\n");
    return 2;
  }
  ConsumerModule module;
  if (!module.Load(argv[1])) {
    std::fprintf(stderr, "loaded_host: cannot load %s\n", argv[1]);
    return 1;
  }
  auto create =
      reinterpret_cast<ZarvoCreateComponentFn>(module.Find("CreateComponent"));
  auto setRegistry =
      reinterpret_cast<ZarvoSetDLLRegistryFn>(module.Find("SetDLLRegistry"));
  if (create == nullptr || setRegistry == nullptr) {
    std::fprintf(stderr, "loaded_host: the exports are missing\n");
    return 1;
  }
  setRegistry(nullptr);
  auto* doc = static_cast<zarvo::IXmlDocument*>(
      create(zarvo::XmlDocumentComponentID, 9));
  if (doc == nullptr) return 1;

  int status = 0;
  doc->SetDocumentText("<list><item>one</item><item>two</item></list>");
  char name[16] = "", text[16] = "";
  // The chain stops at the first call that answers zero. NextElement("item") runs twice to step
  // past "one", so the text read must be "two".
  if (!(doc->NextElement("list") && doc->Descend() &&
        doc->NextElement("item") && doc->NextElement("item") &&
        doc->GetElementName(name, sizeof name) &&
        doc->GetElementText(text, sizeof text) &&
        std::strcmp(name, "item") == 0 && std::strcmp(text, "two") == 0)) {
    std::fprintf(stderr, "loaded_host: FAILED reading the second item\n");
    status = 1;
  }
  doc->Release();
  module.Unload();
  if (status == 0) std::printf("loaded_host: all checks passed\n");
  return status;
}
