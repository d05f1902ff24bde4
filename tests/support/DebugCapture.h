// tests/support/DebugCapture.h
// What the module wrote to the debugger output, and how many debugger
// breaks it raised, while an object of these classes was alive.
#ifndef ZARVO_TESTS_SUPPORT_DEBUGCAPTURE_H
#define ZARVO_TESTS_SUPPORT_DEBUGCAPTURE_H

#include <string>

namespace zarvo_test {

class DebugOutputCapture {
 public:
  DebugOutputCapture();
  ~DebugOutputCapture();
  // Ends the capture and answers every byte written since construction.
  std::string Finish();

 private:
  bool Active;
};

class DebugBreakCounter {
 public:
  DebugBreakCounter();
  ~DebugBreakCounter();
  int Count() const;
};

}  // namespace zarvo_test

#endif
