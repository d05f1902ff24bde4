// tests/support/TestMain.cpp
// Runs the unit tests; a test that leaves a live component behind fails the
// run (the count of live components must be what it was at its start).
#include <gtest/gtest.h>

#include <cstdio>

#include "host/ModuleHost.h"

namespace {

class LiveComponentCheck : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    Before = zarvo::LiveComponentCount();
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    int after = zarvo::LiveComponentCount();
    if (after != Before) {
      fprintf(stderr, "%s.%s left %d live component(s) behind\n",
              info.test_suite_name(), info.name(), after - Before);
      Leaked = true;
    }
  }
  bool Leaked = false;

 private:
  int Before = 0;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto* check = new LiveComponentCheck;
  testing::UnitTest::GetInstance()->listeners().Append(check);
  int result = RUN_ALL_TESTS();
  return (result != 0 || check->Leaked) ? 1 : 0;
}
