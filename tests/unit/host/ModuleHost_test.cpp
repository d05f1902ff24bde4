// Module-wide services: factory table, exports' failure reports, registry
// path, debugger output. Each test runs in its own process, so the module's
// static tables start as the module's start-up leaves them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "component/XmlDocumentComponent.h"
#include "host/ModuleHost.h"
#include "platform/Platform.h"
#include "tests/support/DebugCapture.h"

using namespace zarvo;
using zarvo_test::DebugOutputCapture;

namespace {

// Stands in for a factory that fails: registered under a free id it reaches CreateComponent's null
// report, and elsewhere it fills the table or competes for an id already taken.
IComponent* NullFactory() {
  return nullptr;
}
// Offered only under id 0, which the table refuses, so it is never called.
IComponent* OtherFactory() {
  return nullptr;
}

// The RegistryPath as a component hands it out.
std::string RegistryPathNow() {
  // Goes through a real component, since the path is read back by QueryRegistryPath with a null
  // name. Releasing it at once keeps the live count as it was for the calling test.
  auto* c = static_cast<XmlDocumentComponent*>(CreateComponent(1, 0));
  char buffer[RegistryPathSize + 8];
  memset(buffer, 'x', sizeof buffer);
  c->QueryRegistryPath(nullptr, buffer, sizeof buffer);
  c->Release();
  return buffer;
}

// The + 1 keeps the trailing separator, so "/opt/bin/app" gives "/opt/bin/" and a file name can be
// appended directly. Without a separator, rfind's npos wraps to 0 and the result is empty.
std::string ExecutableDirectory() {
  std::string exe = Platform::HostExecutablePath();
  return exe.substr(0, exe.rfind(Platform::DirectorySeparator()) + 1);
}

}  // namespace

struct UnknownIdCase {
  int32_t id;
  uint32_t creator;
  // The second line of the report, which ends without a newline. The id prints signed and the
  // creator unsigned, hence the cases -5 and 4294967295.
  const char* second;
};
const UnknownIdCase UnknownIdCases[] = {
    {2, 7, "Zarvo[Error]: ComponentID=2 CreatorID=7"},
    {-5, 4294967295u, "Zarvo[Error]: ComponentID=-5 CreatorID=4294967295"},
    {0, 0, "Zarvo[Error]: ComponentID=0 CreatorID=0"},
};

TEST(CreateComponent, UnknownIdWritesTwoLinesAndAnswersNull) {
  for (const UnknownIdCase& c : UnknownIdCases) {
    SCOPED_TRACE(c.second);
    DebugOutputCapture capture;
    EXPECT_EQ(CreateComponent(c.id, c.creator), nullptr);
    EXPECT_EQ(capture.Finish(),
              std::string("Zarvo[Error]: Can't find the factory method of "
                          "Component\n") +
                  c.second);
  }
}

TEST(CreateComponent, FactoryReturningNullIsReportedAndNotRecorded) {
  RegisterFactory(9, &NullFactory);
  DebugOutputCapture capture;
  EXPECT_EQ(CreateComponent(9, 3), nullptr);
  EXPECT_EQ(capture.Finish(),
            "Zarvo[Error]:CreateComponent method return NULL.\n"
            "Zarvo[Error]: ComponentID=9 CreatorID=3");
  // A null result must leave no entry behind, or the leak report would later list a component that
  // never existed.
  EXPECT_EQ(LiveComponentCount(), 0);
}

TEST(CreateComponent, EachCallGivesADistinctRecordedComponent) {
  DebugOutputCapture capture;
  // Both calls pass the same ids, so only the pointers can tell the two entries apart. The count
  // goes from 2 back to 0 through Release alone.
  IComponent* a = CreateComponent(1, 5);
  IComponent* b = CreateComponent(1, 5);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(LiveComponentCount(), 2);
  EXPECT_EQ(a->GetComponentID(), 1);
  EXPECT_EQ(a->GetComponentVersion(), 1);
  a->Release();
  b->Release();
  EXPECT_EQ(LiveComponentCount(), 0);
  EXPECT_EQ(capture.Finish(), "");
}

TEST(FactoryTable, InvalidAndOverflowingRegistrationsChangeNothing) {
  RegisterFactory(0, &OtherFactory);
  RegisterFactory(50, nullptr);
  EXPECT_EQ(FindFactory(0), nullptr);
  EXPECT_EQ(FindFactory(50), nullptr);
  // Start-up registered ComponentID 1, so at most 99 more entries fit (in a
  // fresh process exactly 99; other tests in the same process take some).
  int id = 1000;
  // Stops at the first id the table refuses, so id - 1000 is the number accepted: in a fresh
  // process 1000 to 1098 fit, 1099 fails and the difference is 99. The bound of 1200 ends the loop
  // should the table never fill.
  while (id < 1200) {
    RegisterFactory(id, &NullFactory);
    if (FindFactory(id) == nullptr) break;
    ++id;
  }
  EXPECT_LE(id - 1000, 99);
  EXPECT_GE(id - 1000, 90);
  RegisterFactory(2000, &NullFactory);  // beyond the 100th
  EXPECT_EQ(FindFactory(2000), nullptr);
  // The entry made at start-up must survive the overflow.
  EXPECT_EQ(FindFactory(1), &CreateXmlDocumentComponent);
}

// Checks only what the lookup answers; whether the later registration is dropped or merely
// shadowed is not told apart.
TEST(FactoryTable, FirstEntryOfAnIdWins) {
  RegisterFactory(1, &NullFactory);
  EXPECT_EQ(FindFactory(1), &CreateXmlDocumentComponent);
}

TEST(SetDLLRegistry, NullAndEmptySelectTheExecutablesDirectory) {
  const char* inputs[] = {nullptr, ""};
  for (const char* input : inputs) {
    DebugOutputCapture capture;
    // The result is 0 for accepted and refused paths alike, so these tests judge the outcome by
    // the debugger output and the path read back.
    EXPECT_EQ(SetDLLRegistry(input), 0);
    EXPECT_EQ(capture.Finish(), "");
    EXPECT_EQ(RegistryPathNow(), ExecutableDirectory() + "zarvo.ini");
  }
}

TEST(SetDLLRegistry, MissingFileIsReportedAndKeepsThePath) {
  std::string before = RegistryPathNow();  // "" in a fresh process
  const char* missing = "/nonexistent/zarvo-registry.ini";
  DebugOutputCapture capture;
  EXPECT_EQ(SetDLLRegistry(missing), 0);
  EXPECT_EQ(capture.Finish(),
            std::string("Zarvo[Error]:SetDLLRegistry Registry file not "
                        "exist.\nZarvo[Error]:Registry file=") +
                missing + "\n");
  EXPECT_EQ(RegistryPathNow(), before);
}

// A directory passes the existence check too, and is kept as given: no "zarvo.ini" is appended,
// unlike for null or empty input.
TEST(SetDLLRegistry, ExistingFileOrDirectoryIsStoredUnchanged) {
  std::string dir = ExecutableDirectory();
  EXPECT_EQ(SetDLLRegistry(dir.c_str()), 0);
  EXPECT_EQ(RegistryPathNow(), dir);
  std::string exe = Platform::HostExecutablePath();
  EXPECT_EQ(SetDLLRegistry(exe.c_str()), 0);
  EXPECT_EQ(RegistryPathNow(), exe);
}

TEST(SetDLLRegistry, PathTooLongForTheRegistryIsRefused) {
  std::string dir = ExecutableDirectory();
  // Stores a known path first, so that the last check can show the refused call left it in place.
  SetDLLRegistry(dir.c_str());
  // An existing path of 260+ characters: the directory plus "./" repeats.
  std::string longPath = dir;
  while (longPath.size() < RegistryPathSize) longPath += "./";
  // The long path must exist, or the refusal would prove nothing about length: both cases write
  // the same "not exist" message.
  if (!Platform::PathExists(longPath.c_str())) {
    GTEST_SKIP() << "the file system refuses paths this long";
  }
  DebugOutputCapture capture;
  EXPECT_EQ(SetDLLRegistry(longPath.c_str()), 0);
  EXPECT_EQ(capture.Finish(),
            "Zarvo[Error]:SetDLLRegistry Registry file not exist.\n"
            "Zarvo[Error]:Registry file=" +
                longPath + "\n");
  EXPECT_EQ(RegistryPathNow(), dir);
}

TEST(DebugTrace, OutputIsCutTo1023Characters) {
  std::string text(1500, 'a');
  // A cycling alphabet makes a shifted or dropped stretch visible, which a single repeated letter
  // would hide. The last character kept has index 1022, and 1022 % 26 is 8, an "i".
  for (size_t i = 0; i < text.size(); ++i) text[i] = 'a' + i % 26;
  DebugOutputCapture capture;
  DebugTrace("%s", text.c_str());
  EXPECT_EQ(capture.Finish(), text.substr(0, 1023));
}

TEST(QueryRegistryPath, CopiesOnlyWhatFitsAndNeverWritesBeyondLength) {
  std::string dir = ExecutableDirectory();
  SetDLLRegistry(dir.c_str());
  auto* c = static_cast<XmlDocumentComponent*>(CreateComponent(1, 0));
  ComponentBase* base = c;
  char buffer[RegistryPathSize + 8];

  struct Case {
    const char* name;
    int32_t length;
    std::string expected;  // "" + untouched marker: see below
    bool written;
  };
  // A null or empty name selects the stored path, any other name is handed out itself. A length of
  // dir.size() leaves no room for the NUL, so nothing is copied, not even a shortened path.
  const Case cases[] = {
      {nullptr, static_cast<int32_t>(sizeof buffer), dir, true},
      {"", static_cast<int32_t>(sizeof buffer), dir, true},
      {"custom.ini", static_cast<int32_t>(sizeof buffer), "custom.ini", true},
      {"custom.ini", 11, "custom.ini", true},  // text and NUL exactly fit
      {"custom.ini", 10, "", false},           // one short: untouched
      {nullptr, static_cast<int32_t>(dir.size()), "", false},
      {"custom.ini", 0, "", false},
      {"custom.ini", -1, "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name ? k.name : "(null)") + " / " +
                 std::to_string(k.length));
    memset(buffer, '#', sizeof buffer);
    c->QueryRegistryPath(k.name, buffer, k.length);
    if (k.written) {
      EXPECT_EQ(std::string(buffer), k.expected);
      // The byte behind the NUL must keep its marker. For "custom.ini" the NUL is at 10 and the
      // marker at 11, the first byte outside a length of 11.
      EXPECT_EQ(buffer[k.expected.size() + 1], '#');
    } else {
      // Compares the whole buffer by explicit size, because an untouched one holds no NUL to end a
      // C string.
      EXPECT_EQ(std::string(buffer, sizeof buffer),
                std::string(sizeof buffer, '#'));
    }
  }
  memset(buffer, '#', sizeof buffer);
  c->QueryRegistryPath("x", nullptr, 10);  // null buffer: nothing to do

  // The base version hands out the RegistryPath whatever the name says, and
  // is bounded the same way.
  base->ComponentBase::QueryRegistryPath("ignored", buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), dir);
  memset(buffer, '#', sizeof buffer);
  // The qualified call bypasses the derived override. Three bytes cannot hold the path and its
  // NUL, so even the first byte stays as it was.
  base->ComponentBase::QueryRegistryPath(nullptr, buffer, 3);
  EXPECT_EQ(buffer[0], '#');
  base->ComponentBase::QueryRegistryPath(nullptr, buffer, 0);
  EXPECT_EQ(buffer[0], '#');
  c->Release();
}
