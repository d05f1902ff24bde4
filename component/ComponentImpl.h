// component/ComponentImpl.h
// The object behind every interface pointer the module hands out, and the
// CallGuard every document operation holds. A component is destroyed by
// Release, at once when idle, else when the outermost operation in progress
// ends. Components have no lock: one thread calls one component at a time.
#ifndef ZARVO_COMPONENT_COMPONENTIMPL_H
#define ZARVO_COMPONENT_COMPONENTIMPL_H

#include <cstdint>

#include "zarvo/zarvo_xml.h"

namespace zarvo {

// The second base of every component; its virtual destructor destroys and
// frees the whole component.
class ComponentBase {
 public:
  virtual ~ComponentBase() = default;
  // Copies the RegistryPath into buffer when it fits in length characters
  // with its terminator; otherwise writes nothing. name has no effect here.
  virtual void QueryRegistryPath(const char* name, char* buffer,
                                 int32_t length);
};

class ComponentImpl : public IXmlDocument, public ComponentBase {
 public:
  int32_t GetComponentID() override;
  int32_t GetComponentVersion() override;
  void Release() override;
  // Copies name when it is not empty, else the RegistryPath, into buffer
  // when it fits in length characters with its terminator; else nothing.
  void QueryRegistryPath(const char* name, char* buffer,
                         int32_t length) override;
  // Called once, by the first Release.
  virtual void OnRelease() = 0;

 protected:
  ComponentImpl() = default;
  ~ComponentImpl() override;
  // Called by the most derived constructor once every member is built. A
  // component whose construction failed (out of memory) was never alive,
  // so unwinding it is no destruction of a live component.
  void ConstructionDone() { Alive = 1; }

 private:
  friend class CallGuard;
  int32_t Alive = 0;      // 1 from ConstructionDone until the first Release
  int32_t CallDepth = 0;  // CallGuards alive on this component
};

// Held for the whole of every operation of slots 3 to 60. A call into a
// released component breaks into the debugger, then runs as usual. When the
// last guard of a released component ends, the component is destroyed.
class CallGuard {
 public:
  explicit CallGuard(ComponentImpl* component);
  virtual ~CallGuard();
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;

 private:
  int32_t& Alive;
  int32_t& CallDepth;
  ComponentImpl* Component;
};

}  // namespace zarvo

#endif  // ZARVO_COMPONENT_COMPONENTIMPL_H
