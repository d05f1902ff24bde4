// component/ComponentImpl.cpp
#include "component/ComponentImpl.h"

#include <cstring>

#include "host/ModuleHost.h"
#include "platform/Platform.h"

namespace zarvo {

void ComponentBase::QueryRegistryPath(const char*, char* buffer,
                                      int32_t length) {
  CopyRegistryPath(buffer, length);
}

int32_t ComponentImpl::GetComponentID() {
  return XmlDocumentComponentID;
}

int32_t ComponentImpl::GetComponentVersion() {
  return 1;
}

void ComponentImpl::Release() {
  if (Alive != 0) {
    OnRelease();
    RemoveLiveComponent(this);
    Alive = 0;
  }
  if (CallDepth == 0) DestroyThroughComponentBase();
}

// The entry a host would use to delete the component through its
// ComponentBase: the scalar deleting destructor, or the Itanium deleting
// destructor.
void ComponentImpl::DestroyThroughComponentBase() {
  ComponentBase* base = this;
#if defined(ZARVO_COMPONENTBASE_MSVC_LAYOUT)
  base->DestroyComponent(FreeMemory);
#else
  delete base;
#endif
}

#if defined(ZARVO_COMPONENTBASE_MSVC_LAYOUT)
void* ZARVO_SLOT_CALL ComponentImpl::DestroyComponent(uint32_t flags) {
  void* whole = static_cast<IXmlDocument*>(this);
  if ((flags & FreeMemory) != 0) {
    delete this;
  } else {
    this->~ComponentImpl();
  }
  return whole;
}
#endif

void ComponentImpl::QueryRegistryPath(const char* name, char* buffer,
                                      int32_t length) {
  if (buffer == nullptr || length <= 0) return;
  if (name != nullptr && name[0] != '\0') {
    size_t n = strlen(name);
    if (n < static_cast<size_t>(length)) memcpy(buffer, name, n + 1);
  } else {
    CopyRegistryPath(buffer, length);
  }
}

ComponentImpl::~ComponentImpl() {
  // Only Release may destroy a component, and only when released and idle.
  if (Alive != 0 || CallDepth != 0) Platform::BreakIntoDebugger();
}

void CallGuard::CalledAfterRelease() {
  Platform::BreakIntoDebugger();
}

}  // namespace zarvo
