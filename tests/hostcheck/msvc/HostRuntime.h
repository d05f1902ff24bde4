// tests/hostcheck/msvc/HostRuntime.h
// The little that the MSVC-ABI test hosts need of Win32 and of a C runtime,
// declared here so that they build freestanding (clang for
// i686-pc-windows-msvc or x86_64-pc-windows-msvc, lld-link, no SDK and no
// CRT). The hosts import only
// KERNEL32.dll (and msvcrt.dll for its heap handle) besides the module.
#ifndef ZARVO_TESTS_HOSTCHECK_MSVC_HOSTRUNTIME_H
#define ZARVO_TESTS_HOSTCHECK_MSVC_HOSTRUNTIME_H

#include <stddef.h>
#include <stdint.h>

#define HOST_IMPORT extern "C" __declspec(dllimport)

// MARK: Win32
typedef void* Handle;
typedef unsigned long Dword;

struct ExceptionRecord {
  Dword Code;
  Dword Flags;
  ExceptionRecord* Inner;
  void* Address;
  Dword ParameterCount;
  uintptr_t Parameters[15];
};
#if defined(_WIN64)
// x64 CONTEXT up to Rip, the instruction pointer.
struct ThreadContext {
  uint64_t HomeRegisters[6];
  Dword Flags;
  Dword MxCsr;
  uint16_t Segments[6];
  Dword EFlags;
  uint64_t DebugRegisters[6];
  uint64_t Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
  uint64_t R8, R9, R10, R11, R12, R13, R14, R15;
  uint64_t Ip;
};
static_assert(offsetof(ThreadContext, Ip) == 0xF8, "x64 CONTEXT layout");
#else
// x86 CONTEXT up to Eip, the instruction pointer.
struct ThreadContext {
  Dword Flags;
  Dword DebugRegisters[6];
  unsigned char FloatSave[112];
  Dword Segments[4];
  Dword Edi, Esi, Ebx, Edx, Ecx, Eax, Ebp, Ip;
};
static_assert(offsetof(ThreadContext, Ip) == 0xB8, "x86 CONTEXT layout");
#endif
struct ExceptionPointers {
  ExceptionRecord* Record;
  ThreadContext* Context;
};
typedef long(__stdcall* VectoredHandler)(ExceptionPointers*);

const long ContinueExecution = -1;  // EXCEPTION_CONTINUE_EXECUTION
const long ContinueSearch = 0;      // EXCEPTION_CONTINUE_SEARCH
const Dword BreakpointException = 0x80000003;
const Dword DebugPrintException = 0x40010006;

HOST_IMPORT Handle __stdcall LoadLibraryA(const char* name);
HOST_IMPORT int __stdcall FreeLibrary(Handle module);
HOST_IMPORT void* __stdcall GetProcAddress(Handle module, const char* name);
HOST_IMPORT Dword __stdcall GetModuleFileNameA(Handle module, char* buffer,
                                               Dword size);
HOST_IMPORT const char* __stdcall GetCommandLineA();
HOST_IMPORT Handle __stdcall GetStdHandle(Dword which);
HOST_IMPORT Handle __stdcall CreateFileA(const char* name, Dword access,
                                         Dword share, void* security,
                                         Dword disposition, Dword attributes,
                                         Handle templateFile);
HOST_IMPORT int __stdcall WriteFile(Handle file, const void* data, Dword size,
                                    Dword* written, void* overlapped);
HOST_IMPORT int __stdcall CloseHandle(Handle handle);
HOST_IMPORT void __stdcall ExitProcess(unsigned code);
HOST_IMPORT void* __stdcall AddVectoredExceptionHandler(Dword first,
                                                        VectoredHandler h);
HOST_IMPORT Dword __stdcall RemoveVectoredExceptionHandler(void* handler);
HOST_IMPORT int __stdcall HeapValidate(Handle heap, Dword flags,
                                       const void* block);
// msvcrt.dll: the heap its malloc, and so the module's operator new, uses.
HOST_IMPORT intptr_t __cdecl _get_heap_handle();

// MARK: C runtime pieces the compiler may call
extern "C" void* __cdecl memset(void* target, int value, size_t size);
extern "C" void* __cdecl memcpy(void* target, const void* source, size_t size);
extern "C" size_t __cdecl strlen(const char* text);
bool SameText(const char* a, const char* b);  // null equals only null

// MARK: Output
// A growing transcript in static storage (the hosts keep big buffers off
// the stack: there is no __chkstk).
class Text {
 public:
  Text& Add(const char* text);
  Text& Add(const char* text, size_t size);
  Text& Int(int32_t value);
  // Lower-case digits, at least eight, as many as the value needs (the
  // leak report's "%08" of a pointer).
  Text& HexPointer(uintptr_t value);
  Text& Quoted(const char* text);  // "..." with C escapes; null as null
  const char* Data() const { return Buffer; }
  size_t Size() const { return Used; }
  void Clear();

 private:
  char Buffer[16384] = {};
  size_t Used = 0;
};

// Writes text to standard output.
void Print(const Text& text);
// Creates or truncates path and writes text; false on any failure.
bool WriteWholeFile(const char* path, const Text& text);

// The stack pointer, read where the call stands. Reads are ordered with
// every call around them (the memory clobber).
inline uintptr_t StackPointer() {
  uintptr_t sp;
#if defined(_WIN64)
  __asm__ volatile("movq %%rsp, %0" : "=r"(sp) : : "memory");
#else
  __asm__ volatile("movl %%esp, %0" : "=r"(sp) : : "memory");
#endif
  return sp;
}

// MARK: Calls that check what the callee must preserve
// One call of Function with Arguments[0] (the interface pointer) and Count
// further integer or pointer arguments, by CallChecked (CheckedCall.cpp):
// it loads a known value into every register the callee must preserve,
// calls as an MSVC-built caller does (x64: registers and home space; x86:
// __thiscall), and fills in the answer, a bit per preserved register (and
// the direction flag) the callee did not give back, and how far the stack
// pointer ended from where it was before the call (0 when caller and
// callee agree on the arguments).
struct CheckedCall {
  void* Function;
  uintptr_t Arguments[4];
  uintptr_t Answer;
  intptr_t StackMoved;
  uint32_t Changed;
  int32_t Count;
};
extern "C" void __cdecl CallChecked(CheckedCall* call);
// The name of bit i of Changed.
extern const char* const PreservedRegisterNames[];
extern const int PreservedRegisterCount;
// A callee that breaks the convention, to show that CallChecked sees it:
// called with one argument it answers with CheckedCallClobbered in Changed
// and CheckedCallClobberStack in StackMoved.
extern "C" void __cdecl CheckedCallClobbers();
extern const uint32_t CheckedCallClobbered;
extern const intptr_t CheckedCallClobberStack;

// Splits the command line into at most max words (no quoting: the tests
// pass plain words) behind the program name; answers their number.
int CommandWords(char (*words)[260], int max);

// Defined by each host: the exit status.
int HostMain();

#endif  // ZARVO_TESTS_HOSTCHECK_MSVC_HOSTRUNTIME_H
