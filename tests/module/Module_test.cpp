// The built module as a host loads it: exports, start-up, the leak report at
// unload, and that unloading really unmaps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/DebugCapture.h"
#include "tests/support/ModuleLoader.h"
#include "zarvo/zarvo_xml.h"

using zarvo_test::DebugOutputCapture;
using zarvo_test::LoadedModule;
using zarvo_test::ModulePath;

namespace {

// Loads the built library, looks up its two exports by name, and checks what unloading writes to
// the debugger output. Library is declared before Create and SetRegistry because members
// initialise in that order and both look themselves up in it. The tests create components, then
// unload through Unload or by ending the scope of the Module, and compare the captured text with
// the expected report.
struct Module {
  LoadedModule Library{ModulePath()};
  ZarvoCreateComponentFn Create = reinterpret_cast<ZarvoCreateComponentFn>(
      Library.Symbol("CreateComponent"));
  ZarvoSetDLLRegistryFn SetRegistry =
      reinterpret_cast<ZarvoSetDLLRegistryFn>(Library.Symbol("SetDLLRegistry"));
};

const char Separator[] =
    "Zarvo[Error]:"
    "=================================================================\n";

}  // namespace

TEST(Module, UnloadWithNothingAliveWritesNothingAndUnmaps) {
  DebugOutputCapture capture;
  {
    Module m;
    ASSERT_TRUE(m.Library.Loaded());
    ASSERT_NE(m.Create, nullptr);
    ASSERT_NE(m.SetRegistry, nullptr);
    zarvo::IComponent* c = m.Create(1, 9);
    ASSERT_NE(c, nullptr);
    // The release has to come before the scope ends, since the component's code lives in the
    // library that m unloads.
    c->Release();
  }
  EXPECT_EQ(capture.Finish(), "");
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
}

TEST(Module, UnloadListsEveryLiveComponentInAddressOrder) {
  Module m;
  ASSERT_TRUE(m.Library.Loaded());
  zarvo::IComponent* first = m.Create(1, 255);
  zarvo::IComponent* second = m.Create(1, 4294967295u);
  std::vector<std::pair<uintptr_t, uint32_t>> live = {
      {reinterpret_cast<uintptr_t>(first), 255u},
      {reinterpret_cast<uintptr_t>(second), 4294967295u}};
  // Creation order does not tell which address is lower, so the pairs are sorted by their first
  // member, the address.
  std::sort(live.begin(), live.end());

  std::string expected = Separator;
  expected += "Zarvo[Error]:Found leak Zarvo components. Count:2\n";
  for (const auto& entry : live) {
    char line[160];
    // The creator 255 prints as 0x000000ff and 4294967295 as 0xffffffff; a pointer longer than
    // eight digits is printed in full.
    snprintf(line, sizeof line,
             "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x%08x "
             "Pointer:0x%08" PRIxPTR "\n",
             entry.second, entry.first);
    expected += line;
  }
  expected += Separator;

  // Capturing starts after both creations, so the comparison covers the unload alone.
  DebugOutputCapture capture;
  m.Library.Unload();
  EXPECT_EQ(capture.Finish(), expected);
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
}

TEST(Module, AFreshLoadStartsWithNothingAlive) {
  {
    Module m;
    m.Create(1, 1);  // left alive: reported at this unload
    DebugOutputCapture capture;
    m.Library.Unload();
    EXPECT_NE(capture.Finish().find("Count:1\n"), std::string::npos);
  }
  DebugOutputCapture capture;
  {
    Module m;
    m.Create(1, 2)->Release();
  }
  EXPECT_EQ(capture.Finish(), "");
}
