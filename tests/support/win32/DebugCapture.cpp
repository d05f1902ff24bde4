// tests/support/win32/DebugCapture.cpp
// OutputDebugStringA raises exception 0x40010006 with the text; a vectored
// handler sees it first when no debugger is attached, so the capture is
// in-process and byte-exact. A debugger break (int3) is counted and stepped
// over the same way.
#include <windows.h>

#include <string>

#include "tests/support/DebugCapture.h"

namespace zarvo_test {

namespace {

const DWORD DebugPrintException = 0x40010006;  // DBG_PRINTEXCEPTION_C

std::string Captured;
PVOID OutputHandler = nullptr;
volatile LONG Breaks = 0;
PVOID BreakHandler = nullptr;

LONG CALLBACK OnDebugOutput(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* r = info->ExceptionRecord;
  if (r->ExceptionCode != DebugPrintException || r->NumberParameters < 2) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // Information[0] is the length with the terminator.
  size_t length = static_cast<size_t>(r->ExceptionInformation[0]);
  const char* text = reinterpret_cast<const char*>(r->ExceptionInformation[1]);
  if (text != nullptr && length > 0) Captured.append(text, length - 1);
  return EXCEPTION_CONTINUE_EXECUTION;
}

LONG CALLBACK OnBreak(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != EXCEPTION_BREAKPOINT) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  InterlockedIncrement(&Breaks);
  // The context points at the int3 (one byte): resume behind it.
#if defined(_WIN64)
  DWORD64& next = info->ContextRecord->Rip;
#else
  DWORD& next = info->ContextRecord->Eip;
#endif
  if (*reinterpret_cast<const BYTE*>(next) == 0xCC) next += 1;
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

DebugOutputCapture::DebugOutputCapture() : Active(true) {
  Captured.clear();
  OutputHandler = AddVectoredExceptionHandler(1, &OnDebugOutput);
}

DebugOutputCapture::~DebugOutputCapture() {
  if (Active) Finish();
}

std::string DebugOutputCapture::Finish() {
  if (Active) {
    RemoveVectoredExceptionHandler(OutputHandler);
    OutputHandler = nullptr;
    Active = false;
  }
  std::string text;
  text.swap(Captured);
  return text;
}

DebugBreakCounter::DebugBreakCounter() {
  Breaks = 0;
  BreakHandler = AddVectoredExceptionHandler(1, &OnBreak);
}

DebugBreakCounter::~DebugBreakCounter() {
  RemoveVectoredExceptionHandler(BreakHandler);
  BreakHandler = nullptr;
}

int DebugBreakCounter::Count() const {
  return Breaks;
}

}  // namespace zarvo_test
