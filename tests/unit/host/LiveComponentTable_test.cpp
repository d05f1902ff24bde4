// The LiveComponentTable keyed by the whole pointer. With 64-bit pointers,
// components whose addresses differ only above bit 32 are distinct entries,
// listed by the full address in the leak report and removed one by one.
// No allocator can be made to hand out such addresses on demand, so the
// keys are synthetic: the table stores and prints them, it never calls them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/ModuleHost.h"
#include "tests/support/DebugCapture.h"

using namespace zarvo;
using zarvo_test::DebugOutputCapture;

namespace {

const char Separator[] =
    "Zarvo[Error]:"
    "=================================================================\n";

IComponent* At(uint64_t address) {
  return reinterpret_cast<IComponent*>(static_cast<uintptr_t>(address));
}

struct SyntheticKey {
  uint64_t Address;
  uint32_t CreatorID;
  const char* Line;  // its line in the leak report
};

// In the order of insertion. Four of them share the low 32 bits 0x1000; E
// and D order one way by their low halves and the other by the whole value.
const SyntheticKey Keys[] = {
    {0x0000000300001000u, 0xA,
     "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x0000000a "
     "Pointer:0x300001000\n"},
    {0x00000000FFFFF000u, 0xD,
     "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x0000000d "
     "Pointer:0xfffff000\n"},
    {0x00007FF000001000u, 0xF,
     "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x0000000f "
     "Pointer:0x7ff000001000\n"},
    {0x0000000100001000u, 0xB,
     "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x0000000b "
     "Pointer:0x100001000\n"},
    {0x0000000100000800u, 0xE,
     "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x0000000e "
     "Pointer:0x100000800\n"},
    {0x0000000200001000u, 0xC,
     "Zarvo[Error]:ComponentID:0x00000001 CreatorID:0x0000000c "
     "Pointer:0x200001000\n"},
};

std::string Report(const char* count, std::initializer_list<int> order) {
  std::string text = Separator;
  text += "Zarvo[Error]:Found leak Zarvo components. Count:";
  text += count;
  text += "\n";
  for (int i : order) text += Keys[i].Line;
  return text + Separator;
}

}  // namespace

TEST(LiveComponentTable, KeysDifferingOnlyAboveBit32AreDistinctAndInFullOrder) {
  if (sizeof(void*) < 8) GTEST_SKIP() << "no address above bit 32 here";
  DebugOutputCapture capture;
  for (const SyntheticKey& key : Keys) {
    RecordLiveComponent(1, key.CreatorID, At(key.Address));
  }
  EXPECT_EQ(LiveComponentCount(), 6);
  ReportLeakedComponents();
  // Ascending by the whole address: D, E, B, C, A, F.
  EXPECT_EQ(capture.Finish(), Report("6", {1, 4, 3, 5, 0, 2}));

  // Removing B leaves C, A and F, which share its low 32 bits; a second
  // removal of B finds nothing and says so with the whole pointer.
  DebugOutputCapture removal;
  RemoveLiveComponent(At(Keys[3].Address));
  RemoveLiveComponent(At(Keys[3].Address));
  ReportLeakedComponents();
  EXPECT_EQ(removal.Finish(),
            "Zarvo[Error]: To remove a component not exist\n"
            "Zarvo[Error]: IComponent* = 0x0000000100001000\n" +
                Report("5", {1, 4, 5, 0, 2}));

  // Recording an address again overwrites only the entry of that address.
  DebugOutputCapture overwrite;
  RecordLiveComponent(1, 0xC, At(Keys[0].Address & 0xFFFFFFFFu));
  RecordLiveComponent(1, 0xA, At(Keys[0].Address));
  EXPECT_EQ(LiveComponentCount(), 6);
  RemoveLiveComponent(At(Keys[0].Address & 0xFFFFFFFFu));
  for (const SyntheticKey& key : Keys) {
    if (key.Address != Keys[3].Address) RemoveLiveComponent(At(key.Address));
  }
  EXPECT_EQ(LiveComponentCount(), 0);
  EXPECT_EQ(overwrite.Finish(), "");
}
