// host/ModuleHost.h
// Module-wide services: the ModuleLock, the FactoryTable, the RegistryPath,
// the debugger output and the LiveComponentTable. All state is static, one
// instance per loaded module; every table is guarded by the ModuleLock,
// which is never held while a factory or a component operation runs.
#ifndef ZARVO_HOST_MODULEHOST_H
#define ZARVO_HOST_MODULEHOST_H

#include <cstdint>

#include "zarvo/zarvo_xml.h"

namespace zarvo {

// Makes a new component, or answers null when it cannot.
typedef IComponent* (*ComponentFactory)();

const int FactoryTableSize = 100;
const int RegistryPathSize = 260;  // characters, terminator included

// Enter and leave the ModuleLock. The first LockModule initialises the
// system lock (during static initialisation, serialised by the loader).
void LockModule();
void UnlockModule();
// The ModuleLock's system lock: made unless it exists, whether it exists,
// and deleted (nothing when it does not exist). Used by the module's
// attach and detach.
void EnsureModuleLock();
bool ModuleLockExists();
void DeleteModuleLock();

// Appends (componentId, factory) while the table has room; a full table,
// ID 0 or a null factory are ignored silently.
void RegisterFactory(int32_t componentId, ComponentFactory factory);
// The factory of the first entry with that ID, or null.
ComponentFactory FindFactory(int32_t componentId);

// printf-style output to the debugger, cut to 1023 characters.
void DebugTrace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Copies the RegistryPath into buffer when it fits in length characters
// with its terminator; otherwise leaves buffer untouched. Takes the lock.
void CopyRegistryPath(char* buffer, int32_t length);

// Records a component handed out by CreateComponent under its pointer,
// overwriting an entry with the same pointer.
void RecordLiveComponent(int32_t componentId, uint32_t creatorId,
                         IComponent* component);
// Removes the component from the LiveComponentTable, reporting a pointer
// that was never recorded.
void RemoveLiveComponent(IComponent* component);
// Lists every live component on the debugger output; changes nothing.
void ReportLeakedComponents();
// Makes the (empty) LiveComponentTable now, so that it outlives whatever
// is made after it; the module's attach calls it.
void PrepareLiveComponentTable();
// Number of live components (diagnosis and tests).
int LiveComponentCount();

// The module's life cycle (host/ModuleLifeCycle.cpp), called by its entry
// point. Attach makes the lock and the table; detach writes the leak
// report and then deletes the lock, before static destruction.
void ModuleAttach();
void ModuleDetach();

}  // namespace zarvo

#endif  // ZARVO_HOST_MODULEHOST_H
