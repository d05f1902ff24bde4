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

// ComponentBase follows the C++ ABI of the hosts of each build. On Windows,
// 32-bit and x64, that is Microsoft's, whatever compiler builds the module:
// slot 0 is the scalar deleting destructor, slot 1 QueryRegistryPath (on x64
// `this` in RCX and the flags in EDX). Elsewhere it
// is the Itanium ABI of GCC and Clang: a virtual destructor (two entries,
// complete and deleting), then QueryRegistryPath.
#if defined(_WIN32)
#define ZARVO_COMPONENTBASE_MSVC_LAYOUT 1
#endif

// The second base of every component, independent of the interface. A host
// that holds it may destroy the whole component through it; the module
// itself destroys a component through the same entry (Release).
class ComponentBase {
 public:
#if defined(ZARVO_COMPONENTBASE_MSVC_LAYOUT)
  // Bit 0 of the flags of the scalar deleting destructor: free the memory.
  static const uint32_t FreeMemory = 1;
  // Slot 0, MSVC's scalar deleting destructor: destroys the whole
  // component, and frees its memory when flags has FreeMemory set (delete)
  // or leaves it allocated when not (an explicit destructor call). Other
  // bits are ignored. __thiscall on 32-bit, the callee pops flags; answers
  // the address of the whole component, as MSVC's does.
  virtual void* ZARVO_SLOT_CALL DestroyComponent(uint32_t flags) = 0;
#else
  virtual ~ComponentBase() = default;
#endif
  // Copies the RegistryPath into buffer when it fits in length characters
  // with its terminator; otherwise writes nothing. name has no effect here.
  virtual void QueryRegistryPath(const char* name, char* buffer,
                                 int32_t length);

#if defined(ZARVO_COMPONENTBASE_MSVC_LAYOUT)
 protected:
  ~ComponentBase() = default;  // destroyed through DestroyComponent
#endif
};

class ComponentImpl : public IXmlDocument, public ComponentBase {
 public:
  int32_t GetComponentID() override;
  int32_t GetComponentVersion() override;
  void Release() override;
  // Called once, by the first Release. Declared first of the new virtual
  // operations, so it is slot 61, right behind the interface's 61.
  virtual void OnRelease() = 0;
  // Copies name when it is not empty, else the RegistryPath, into buffer
  // when it fits in length characters with its terminator; else nothing.
  void QueryRegistryPath(const char* name, char* buffer,
                         int32_t length) override;
#if defined(ZARVO_COMPONENTBASE_MSVC_LAYOUT)
  void* ZARVO_SLOT_CALL DestroyComponent(uint32_t flags) override;
#endif

 protected:
  ComponentImpl() = default;
#if defined(ZARVO_COMPONENTBASE_MSVC_LAYOUT)
  virtual ~ComponentImpl();
#else
  ~ComponentImpl() override;
#endif
  // Called by the most derived constructor once every member is built. A
  // component whose construction failed (out of memory) was never alive,
  // so unwinding it is no destruction of a live component.
  void ConstructionDone() {
    Alive = 1;
  }
  // Whether no Release came yet. A slot that only reads the document and
  // the cursor calls no host and never releases the component, so on a
  // live component, which one thread calls at a time, nothing can end it
  // while such a slot runs: it may skip the CallGuard then. On a released
  // one it takes the guard, which breaks into the debugger.
  bool IsLive() const { return Alive != 0; }

 private:
  friend class CallGuard;
  void DestroyThroughComponentBase();
  int32_t Alive = 0;      // 1 from ConstructionDone until the first Release
  int32_t CallDepth = 0;  // CallGuards alive on this component
};

// Held for the whole of every operation of slots 3 to 60 that may change the
// document. A call into a released component breaks into the debugger, then
// runs as usual. When the last guard of a released component ends, the
// component is destroyed. Inline, and one pointer: every such slot pays for
// it, and only the released cases leave the inline path.
class CallGuard {
 public:
  explicit CallGuard(ComponentImpl* component) : Component(component) {
    if (component->Alive == 0) CalledAfterRelease();
    ++component->CallDepth;
  }
  ~CallGuard() {
    if (--Component->CallDepth == 0 && Component->Alive == 0)
      Component->Release();
  }
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;

 private:
  // Breaks into the debugger: the component was released.
  static void CalledAfterRelease();

  ComponentImpl* Component;
};

}  // namespace zarvo

#endif  // ZARVO_COMPONENT_COMPONENTIMPL_H
