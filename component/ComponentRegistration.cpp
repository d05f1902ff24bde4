// component/ComponentRegistration.cpp
// Registers the module's one component kind, ComponentID 1, in the module's
// FactoryTable during static initialisation, before any host can call
// CreateComponent. The component layer registers itself, so the module
// frame below it (host/) names no component type.
#include "component/XmlDocumentComponent.h"
#include "host/ModuleHost.h"

namespace zarvo {

namespace {

const bool FactoryRegistered =
    (RegisterFactory(XmlDocumentComponentID, &CreateXmlDocumentComponent),
     true);

}  // namespace

}  // namespace zarvo
