// Component lifecycle: Release with destruction deferred while an operation
// is in progress, the CallGuard's debugger break on a released component,
// the removal report, and many threads creating and releasing at once.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "component/XmlDocumentComponent.h"
#include "host/ModuleHost.h"
#include "tests/support/DebugCapture.h"

using namespace zarvo;
using zarvo_test::DebugBreakCounter;
using zarvo_test::DebugOutputCapture;

namespace {

// Both counts outlive a test, so the tests that use CountingComponent set them to zero first. They
// are plain ints: the threaded test creates its components through CreateComponent and leaves them
// alone.
int Destroyed = 0;
int Released = 0;

// Counts the release and the destruction apart, so that a test can see the time between them, when
// a component is released but still exists.
class CountingComponent : public XmlDocumentComponent {
 public:
  ~CountingComponent() override { ++Destroyed; }
  void OnRelease() override { ++Released; }
};

// A plain new puts nothing into the table of live components, so the entry is made by hand;
// without it Release would print the removal report. The caller never deletes the result: Release
// ends its life.
CountingComponent* NewRecordedComponent() {
  auto* c = new CountingComponent;
  RecordLiveComponent(1, 77, c);
  return c;
}

}  // namespace

TEST(Release, IdleComponentIsUnregisteredAndDestroyedAtOnce) {
  Destroyed = Released = 0;
  DebugOutputCapture capture;
  CountingComponent* c = NewRecordedComponent();
  EXPECT_EQ(LiveComponentCount(), 1);
  c->Release();
  EXPECT_EQ(Released, 1);
  EXPECT_EQ(Destroyed, 1);
  EXPECT_EQ(LiveComponentCount(), 0);
  // Silence shows that Release found the entry made by NewRecordedComponent.
  EXPECT_EQ(capture.Finish(), "");
}

TEST(Release, BusyComponentIsDestroyedOnceWhenTheOutermostGuardEnds) {
  Destroyed = Released = 0;
  DebugBreakCounter breaks;
  CountingComponent* c = NewRecordedComponent();
  {
    CallGuard outer(c);
    {
      CallGuard inner(c);
      c->Release();
      EXPECT_EQ(Released, 1);
      // The entry leaves the table at Release, not at destruction: the count is 0 while the object
      // still exists.
      EXPECT_EQ(LiveComponentCount(), 0);
      EXPECT_EQ(Destroyed, 0);
    }
    EXPECT_EQ(Destroyed, 0);  // the outer operation is still running
    c->Release();             // a second Release changes nothing
    EXPECT_EQ(Released, 1);
    EXPECT_EQ(Destroyed, 0);
    EXPECT_EQ(c->GetComponentID(), 1);
    EXPECT_EQ(c->GetComponentVersion(), 1);

    // An operation on the released component breaks once, then completes.
    c->SetDocumentOptions(-1);
    // The count runs from the start of the test, so 1 also proves that the second Release and the
    // ID and version reads above did not break.
    EXPECT_EQ(breaks.Count(), 1);
    EXPECT_EQ(c->GetDocumentOptions(), -1);
    EXPECT_EQ(breaks.Count(), 2);
    EXPECT_EQ(Destroyed, 0);

    // The slots that only read or move the cursor skip the guard on a live
    // component; on a released one each still breaks once, then answers.
    c->SetDocumentOptions(0);
    // One child with an attribute and a text gives the reading slots below something to answer.
    c->SetDocumentText("<r><e a='1'>t</e></r>");
    char out[16];
    // The rows depend on their order, because they share one cursor: NextElement and
    // NextChildElement place it, Descend makes "e" the element that the GetElement rows read, and
    // Ascend and the rewinds take it back before NextNode. Slots without a result answer 0 through
    // the comma operator, so that they fit the same signature.
    const struct {
      const char* slot;
      std::function<int32_t()> call;
      int32_t answer;
      const char* text;  // the answer's text, or null
    } calls[] = {
        {"NextElement", [&] { return c->NextElement("r"); }, 1, nullptr},
        {"NextChildElement", [&] { return c->NextChildElement("e"); }, 1,
         nullptr},
        {"GetChildText", [&] { return c->GetChildText(out, 16); }, 1, "t"},
        {"GetChildAttribute",
         [&] { return c->GetChildAttribute("a", out, 16); }, 1, "1"},
        {"GetChildName", [&] { return c->GetChildName(out, 16); }, 1, "e"},
        {"Descend", [&] { return c->Descend(); }, 1, nullptr},
        {"GetElementName", [&] { return c->GetElementName(out, 16); }, 1,
         "e"},
        {"GetAttributeNameAt",
         [&] { return c->GetAttributeNameAt(0, out, 16); }, 1, "a"},
        {"GetElementAttribute",
         [&] { return c->GetElementAttribute("a", out, 16); }, 1, "1"},
        {"GetElementText", [&] { return c->GetElementText(out, 16); }, 1,
         "t"},
        {"GetNodeType", [&] { return c->GetNodeType(); }, NodeElement,
         nullptr},
        {"Ascend", [&] { return c->Ascend(); }, 1, nullptr},
        {"RewindChildren", [&] { return c->RewindChildren(), 0; }, 0,
         nullptr},
        {"RewindMain", [&] { return c->RewindMain(), 0; }, 0, nullptr},
        {"RewindAll", [&] { return c->RewindAll(), 0; }, 0, nullptr},
        {"NextNode", [&] { return c->NextNode(0); }, NodeElement, nullptr},
    };
    for (const auto& call : calls) {
      const int before = breaks.Count();
      // Clears the last row's answer. Otherwise the "e" left by GetChildName would let
      // GetElementName pass without writing anything.
      out[0] = '\0';
      EXPECT_EQ(call.call(), call.answer) << call.slot;
      EXPECT_EQ(breaks.Count() - before, 1) << call.slot;
      if (call.text != nullptr) EXPECT_STREQ(out, call.text) << call.slot;
    }
    EXPECT_EQ(Destroyed, 0);
  }
  // The end of the outer guard's scope destroyed the component, so c must not be used from here
  // on.
  EXPECT_EQ(Destroyed, 1);
  EXPECT_EQ(Released, 1);
}

TEST(Release, UnrecordedComponentIsReportedAndStillDestroyed) {
  Destroyed = Released = 0;
  // Keeps one entry in the table, so the failed removal also has to leave a foreign entry alone.
  IComponent* other = CreateComponent(1, 1);
  auto* c = new CountingComponent;
  char expected[128];
  // Built before Release, which destroys c. The width is two hex digits per byte, 16 for an 8-byte
  // pointer, and the address is that of the IComponent base, which need not equal c's own.
  snprintf(expected, sizeof expected,
           "Zarvo[Error]: To remove a component not exist\n"
           "Zarvo[Error]: IComponent* = 0x%0*" PRIXPTR "\n",
           static_cast<int>(sizeof(void*) * 2),
           reinterpret_cast<uintptr_t>(static_cast<IComponent*>(c)));
  DebugOutputCapture capture;
  c->Release();
  EXPECT_EQ(capture.Finish(), expected);
  EXPECT_EQ(Destroyed, 1);
  EXPECT_EQ(LiveComponentCount(), 1);  // the recorded one stays
  other->Release();
}

TEST(Release, ManyThreadsCreatingAndReleasingLeaveTheTableEmpty) {
  DebugOutputCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t) {
    // t is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < 300; ++i) {
        IComponent* a = CreateComponent(1, static_cast<uint32_t>(t));
        IComponent* b = CreateComponent(1, static_cast<uint32_t>(i));
        auto* doc = static_cast<IXmlDocument*>(a);
        doc->SetDocumentText("<r><a/></r>");
        doc->SetDocumentOptions(i);
        // i differs from the round before, so a value left over or written by another thread's
        // component would show here.
        if (doc->GetDocumentOptions() != i) ADD_FAILURE();
        b->Release();
        a->Release();
      }
    });
  }
  // The count and the captured output are final only after the last thread has ended.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(LiveComponentCount(), 0);
  ReportLeakedComponents();  // silent with nothing alive
  EXPECT_EQ(capture.Finish(), "");
}
