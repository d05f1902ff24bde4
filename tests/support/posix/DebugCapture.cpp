// tests/support/posix/DebugCapture.cpp
// The POSIX module writes debugger output to standard error and raises
// SIGTRAP for a debugger break.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>

#include "tests/support/DebugCapture.h"

namespace zarvo_test {

DebugOutputCapture::DebugOutputCapture() : Active(true) {
  testing::internal::CaptureStderr();
}

DebugOutputCapture::~DebugOutputCapture() {
  if (Active) testing::internal::GetCapturedStderr();
}

std::string DebugOutputCapture::Finish() {
  Active = false;
  return testing::internal::GetCapturedStderr();
}

namespace {
std::atomic<int> Breaks{0};
struct sigaction Previous;
void OnTrap(int) {
  ++Breaks;
}
}  // namespace

DebugBreakCounter::DebugBreakCounter() {
  Breaks = 0;
  struct sigaction action = {};
  action.sa_handler = OnTrap;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTRAP, &action, &Previous);
}

DebugBreakCounter::~DebugBreakCounter() {
  sigaction(SIGTRAP, &Previous, nullptr);
}

int DebugBreakCounter::Count() const {
  return Breaks;
}

}  // namespace zarvo_test
