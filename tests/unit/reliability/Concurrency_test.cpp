// Components on many threads at once: each thread creates, uses and
// releases its own components while the others do the same. A component
// shares nothing with another but the module's locked tables, so every
// thread must see exactly what a single thread sees for the same calls
// (built under ThreadSanitizer by the tsan preset). Bounded in count and,
// on a slow machine, in time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/ModuleHost.h"
#include "tests/support/DebugCapture.h"

using namespace zarvo;

namespace {

const int ThreadCount = 16;
const int RoundsPerThread = 150;
const auto TimeBudget = std::chrono::seconds(60);

const char* const Documents[] = {
    "<?xml version=\"1.0\"?>\r\n<r a=\"1\"><b>x &amp; y</b><!--c--><b/>"
    "<c k='v'><d>1</d><d>2</d></c></r>",
    "<root><item id=\"7\">seven</item>\r\n  <item id=\"8\"><![CDATA[<8>]]>"
    "</item><empty/></root>",
    "<a><b><c><d><e>deep</e></d></c></b></a>",
    "<r><open><x>unended</r><stray/></y>",
};

void Append(std::string& log, int32_t answer) {
  log += std::to_string(answer);
  log += ';';
}

void AppendText(std::string& log, const char* text) {
  log += text;
  log += '|';
}

// One round on a fresh component: parse, walk, read, store and recall a
// position, edit, read the whole text back. Every answer goes into the log.
std::string UseOneComponent(int variant, int round) {
  std::string log;
  char buffer[512];
  IComponent* c = CreateComponent(1, static_cast<uint32_t>(round));
  if (c == nullptr) return "no component";
  auto* doc = static_cast<IXmlDocument*>(c);

  Append(log, doc->SetDocumentText(Documents[variant]));
  Append(log, doc->IsDocumentWellFormed());
  Append(log, doc->NextElement(nullptr));
  buffer[0] = '\0';
  Append(log, doc->GetElementName(buffer, sizeof buffer));
  AppendText(log, buffer);
  Append(log, doc->GetElementAttribute("a", buffer, sizeof buffer));
  AppendText(log, buffer);
  while (doc->NextChildElement(nullptr)) {
    Append(log, doc->GetChildName(buffer, sizeof buffer));
    AppendText(log, buffer);
    Append(log, doc->GetChildText(buffer, sizeof buffer));
    AppendText(log, buffer);
  }
  Append(log, doc->StorePosition("here"));
  Append(log, doc->Descend());
  Append(log, doc->NextElement(nullptr));
  Append(log, doc->GetElementInnerMarkup(buffer, sizeof buffer));
  AppendText(log, buffer);
  Append(log, doc->Ascend());
  doc->RewindAll();
  for (int i = 0; i < 16; ++i) {
    int32_t kind = doc->NextNode(-1);
    Append(log, kind);
    if (kind == 0) break;
  }
  Append(log, doc->RecallPosition("here"));
  Append(log, doc->AddChildElementInt("n", round, 0));
  Append(log, doc->SetChildAttribute("t", "a<b"));
  Append(log, doc->SetAttribute("edited", "1"));
  doc->GetDocumentText(buffer, sizeof buffer);
  AppendText(log, buffer);
  doc->GetSubDocument(buffer, sizeof buffer);
  AppendText(log, buffer);
  c->Release();
  return log;
}

}  // namespace

TEST(Concurrency, ThreadsUsingTheirOwnComponentsSeeWhatOneThreadSees) {
  const int variants = sizeof Documents / sizeof Documents[0];
  const int distinctRounds = 5;  // rounds differ by the value they add
  std::vector<std::string> expected;
  for (int v = 0; v < variants; ++v)
    for (int r = 0; r < distinctRounds; ++r)
      expected.push_back(UseOneComponent(v, r));

  // The rounds do real work: the first document parses well formed and
  // gains its new child with the escaped attribute.
  ASSERT_EQ(expected[1].compare(0, 4, "1;1;"), 0) << expected[1];
  EXPECT_NE(expected[1].find("<n t=\"a&lt;b\">1</n>"), std::string::npos)
      << expected[1];

  zarvo_test::DebugOutputCapture capture;
  const auto deadline = std::chrono::steady_clock::now() + TimeBudget;
  std::atomic<int> mismatches{0};
  std::atomic<int> rounds{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < ThreadCount; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < RoundsPerThread; ++i) {
        if (std::chrono::steady_clock::now() > deadline) break;
        int v = (t + i) % variants;
        int r = i % distinctRounds;
        // A second component lives across the round, so creation and
        // release of many components interleave in the module's table.
        IComponent* other = CreateComponent(1, static_cast<uint32_t>(t));
        if (UseOneComponent(v, r) != expected[v * distinctRounds + r])
          ++mismatches;
        if (i % 10 == 0) SetDLLRegistry(nullptr);
        if (other != nullptr) other->Release();
        ++rounds;
      }
    });
  }
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_GT(rounds.load(), ThreadCount);  // the time budget left real work
  EXPECT_EQ(LiveComponentCount(), 0);
  EXPECT_EQ(capture.Finish(), "");
}
