// tests/consumer/linked_host.cpp
// A host linked against the installed module: creates a component, edits
// a document through the interface and checks what it reads back.
#include <cstdio>
#include <cstring>

#include "zarvo/zarvo_xml.h"

int32_t HeaderCheckConstants();  // header_check.cpp, linked in

static int failures = 0;

static void Expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "linked_host: FAILED %s\n", what);
    ++failures;
  }
}

int main() {
  Expect(HeaderCheckConstants() != 0, "the header's constants");
  SetDLLRegistry(nullptr);
  zarvo::IComponent* component =
      CreateComponent(zarvo::XmlDocumentComponentID, 7);
  Expect(component != nullptr, "CreateComponent (1, 7)");
  if (component == nullptr) return 1;
  Expect(component->GetComponentID() == 1, "GetComponentID");
  Expect(CreateComponent(2, 7) == nullptr, "no ComponentID 2");

  auto* doc = static_cast<zarvo::IXmlDocument*>(component);
  Expect(doc->SetDocumentText("<r><a x=\"1\">text</a></r>") == 1,
         "SetDocumentText answers well formed");
  Expect(doc->NextElement("r") == 1 && doc->NextChildElement("a") == 1,
         "navigate to r and its child a");
  char buffer[64] = "";
  Expect(doc->GetChildAttribute("x", buffer, sizeof buffer) == 1 &&
             std::strcmp(buffer, "1") == 0,
         "GetChildAttribute x");
  Expect(doc->SetChildAttribute("x", "2") == 1, "SetChildAttribute x");
  doc->GetDocumentText(buffer, sizeof buffer);
  Expect(std::strcmp(buffer, "<r><a x=\"2\">text</a></r>") == 0,
         "document text after the edit");

  // The text-result rule: a result that does not fit leaves the buffer
  // untouched and still answers 1.
  char small[4] = "ab";
  Expect(doc->GetChildText(small, sizeof small) == 1 &&
             std::strcmp(small, "ab") == 0,
         "a text that does not fit leaves the buffer");
  Expect(doc->GetChildText(nullptr, 10) == 0, "null buffer answers 0");

  doc->Release();
  if (failures == 0) std::printf("linked_host: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
