// tests/hostcheck/msvc/LinkedHost.cpp
// A host built with Microsoft's C++ ABI and linked by lld-link (/SAFESEH on
// 32-bit) against the module's import library zarvo_xml.lib, as a Visual Studio
// project links it: the exports are imported by the loader, not resolved
// at run time. Exit status 0 when every check passed.
#include "tests/hostcheck/msvc/HostRuntime.h"
#include "zarvo/zarvo_xml.h"

namespace {

Text Transcript;
bool Failed = false;

void Check(bool ok, const char* what) {
  Transcript.Add(ok ? "ok   " : "FAIL ").Add(what).Add("\n");
  if (!ok) Failed = true;
}

}  // namespace

int HostMain() {
  static char text[64];
  uintptr_t before = StackPointer();
  Check(SetDLLRegistry(nullptr) == 0, "SetDLLRegistry null (imported) -> 0");
  auto* doc = static_cast<zarvo::IXmlDocument*>(
      CreateComponent(zarvo::XmlDocumentComponentID, 5));
  Check(doc != nullptr, "CreateComponent 1 5 (imported) gives a component");
  if (doc == nullptr) return Print(Transcript), 1;
  Check(doc->SetDocumentText("<linked by=\"lld-link\"/>") == 1,
        "slot 4 SetDocumentText -> 1");
  Check(doc->NextElement(nullptr) == 1, "slot 6 NextElement null -> 1");
  Check(doc->GetElementAttribute("by", text, sizeof text) == 1 &&
            SameText(text, "lld-link"),
        "slot 18 GetElementAttribute by -> 1 \"lld-link\"");
  doc->Release();
  Check(StackPointer() == before, "stack pointer unchanged");
  Print(Transcript);
  return Failed ? 1 : 0;
}
