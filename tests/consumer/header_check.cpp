// tests/consumer/header_check.cpp
// Compiled as C++11 with every warning an error: the public header must be
// clean in a strict host, and safe to include twice.
#include "zarvo/zarvo_xml.h"
#include "zarvo/zarvo_xml.h"

namespace {
// Every named constant is usable where a host needs it: masks of node
// kinds, flag words and option words.
const int32_t AllNodeKinds =
    zarvo::NodeElement | zarvo::NodeText | zarvo::NodeBlank | zarvo::NodeCData |
    zarvo::NodeProcessingInstruction | zarvo::NodeComment |
    zarvo::NodeDeclaration | zarvo::NodeStrayEndTag | zarvo::NodeMalformed;
const uint32_t SomeFlags = zarvo::AsCData | zarvo::NoLineBreak |
                           zarvo::SpacedEmptyTag | zarvo::KeepReferences |
                           zarvo::NoEndTag | zarvo::EscapeQuotes |
                           zarvo::InsertBefore | zarvo::AsChild;
}  // namespace

int32_t HeaderCheckConstants() {
  ZarvoCreateComponentFn create = &CreateComponent;
  ZarvoSetDLLRegistryFn setRegistry = &SetDLLRegistry;
  (void)create;
  (void)setRegistry;
  return AllNodeKinds + static_cast<int32_t>(SomeFlags) +
         zarvo::IgnoreNameCase + zarvo::XmlDocumentComponentID;
}
