// bench/zarvo_bench.cpp
// Side-by-side benchmarks of the module and pugixml on the same bytes, with
// memcpy and memchr baselines, in one binary and one run. The module is
// reached only through CreateComponent and the IXmlDocument slots, as a host
// reaches it; pugixml through its ordinary API with default options.
//
// Families (name/engine/input): parse, fileload (the parse of an input
// read from its file), walk (zarvo, pugixml, and tape: the
// module's recorded answers replayed behind the same interface,
// bench/TapeEngine.h), loadwalk, memory (and filememory: the peak heap of
// a load from the file), memcpy, memchr, the edits append,
// setattr, insert, at scale positions and attributes, the edit passes
// (pass, walk-after, isolated), and the cost of single slot calls
// (slotcalls, slotfloor). bench/run turns the JSON output into the table of
// bench/RESULTS.md.
//
// Own options, read before Google Benchmark's:
//   --input=FILE        a document to measure (repeatable)
//   --generate=SHAPE:MB a generated document: flat, deep, attrs, text
//   --suite=LIST        read,memory,edit,scale,pass,floor (default: the
//                       first four; pass: the edit passes at document
//                       scale; floor: slot calls per element of the walk
//                       and the cost of the cheapest slot calls on each
//                       input)
//   --edit-sizes=LIST   document sizes in MB for the insertion benchmarks
//   --pass-items=LIST   item counts for the edit passes
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
// The heap counts replace glibc's allocator (HeapCounter.cpp); elsewhere,
// as in the 32-bit Windows build run under Wine, there is no memory family.
#define ZARVO_BENCH_HEAP 1
#include <malloc.h>
#else
#define ZARVO_BENCH_HEAP 0
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchInputs.h"
#if ZARVO_BENCH_HEAP
#include "HeapCounter.h"
#endif
#include "TapeEngine.h"
#include "zarvo/document.hpp"
#include "zarvo/zarvo_xml.h"

using zarvo::IXmlDocument;
using zarvo_bench::BenchInput;

namespace {

const uint32_t BenchCreatorID = 0xBE9C;

// MARK: Module side, through the interface

IXmlDocument* NewDocument() {
  zarvo::IComponent* component =
      CreateComponent(zarvo::XmlDocumentComponentID, BenchCreatorID);
  if (component == nullptr) {
    fprintf(stderr, "zarvo_bench: CreateComponent answered null\n");
    exit(1);
  }
  return static_cast<IXmlDocument*>(component);
}

struct WalkTotals {
  int64_t Elements = 0;
  int64_t Attributes = 0;
  int64_t Bytes = 0;  // names, attribute names and values, element data
};

// Text buffers as a host would keep them: large enough for any answer, so
// no text is refused for want of room.
struct WalkBuffers {
  std::vector<char> Value, Name;
  explicit WalkBuffers(size_t documentSize)
      : Value(documentSize + 1), Name(documentSize + 1) {}
};

// Every element in document order: its name, every attribute name and
// value, and the data of each element without child elements. `call` runs
// before every slot call, told whether the slot answers a text (the timed
// walk passes NoCount, which compiles away; the slotcalls family counts).
struct NoCount {
  void operator()(bool) const {}
};

template <typename Call = NoCount>
void WalkModule(IXmlDocument* doc, WalkBuffers& buffers, WalkTotals& totals,
                Call call = Call()) {
  char* value = buffers.Value.data();
  char* name = buffers.Name.data();
  const int32_t size = static_cast<int32_t>(buffers.Value.size());
  call(false);
  doc->RewindAll();
  int depth = 0;
  call(false);
  bool have = doc->NextElement(nullptr) != 0;
  for (;;) {
    if (have) {
      ++totals.Elements;
      value[0] = '\0';
      call(true);
      doc->GetElementName(value, size);
      totals.Bytes += static_cast<int64_t>(strlen(value));
      for (int32_t i = 0;; ++i) {
        name[0] = '\0';
        call(true);
        doc->GetAttributeNameAt(i, name, size);
        if (name[0] == '\0') break;
        ++totals.Attributes;
        value[0] = '\0';
        call(true);
        doc->GetElementAttribute(name, value, size);
        totals.Bytes += static_cast<int64_t>(strlen(name) + strlen(value));
      }
      call(false);
      doc->Descend();
      call(false);
      if (doc->NextElement(nullptr)) {
        ++depth;  // the first child is the main position now
        continue;
      }
      call(false);
      doc->Ascend();  // back on the element, which has no child element
      value[0] = '\0';
      call(true);
      doc->GetElementText(value, size);
      totals.Bytes += static_cast<int64_t>(strlen(value));
      call(false);
      have = doc->NextElement(nullptr) != 0;
    } else {
      if (depth == 0) break;
      call(false);
      doc->Ascend();
      --depth;
      call(false);
      have = doc->NextElement(nullptr) != 0;
    }
  }
}

// The timed walk of the module and of the tape: one copy of the host loop
// for both, so the two differ only behind the interface pointer.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void WalkSlots(IXmlDocument* doc, WalkBuffers& buffers, WalkTotals& totals) {
  WalkModule(doc, buffers, totals);
}

bool SameTotals(const WalkTotals& a, const WalkTotals& b) {
  return a.Elements == b.Elements && a.Attributes == b.Attributes &&
         a.Bytes == b.Bytes;
}

// MARK: The tape of a walk

// The module's walk over one input recorded, and checked before anything
// is timed: the walk through the recorder and the checked replay of the
// tape see the totals of the plain module walk, and the replay makes the
// recorded calls with the recorded arguments, no more and no fewer. Kept
// for the last input asked for (the 100 MB document's tape is large).
struct CheckedTape {
  const BenchInput* Input = nullptr;
  zarvo_bench::Tape Recorded;
  WalkTotals Module;
  std::string Fault;  // empty when the tape agrees with the module
};

std::string TotalsText(const WalkTotals& t) {
  return std::to_string(t.Elements) + " elements, " +
         std::to_string(t.Attributes) + " attributes, " +
         std::to_string(t.Bytes) + " bytes";
}

const CheckedTape& TapeOf(const BenchInput* input) {
  static CheckedTape tape;
  if (tape.Input == input) return tape;
  tape = CheckedTape();
  tape.Input = input;
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(input->Bytes.c_str());
  WalkBuffers buffers(input->Bytes.size());
  WalkModule(doc, buffers, tape.Module);
  IXmlDocument* recorder = zarvo_bench::NewTapeRecorder(doc, tape.Recorded);
  WalkTotals recorded;
  WalkModule(recorder, buffers, recorded);
  recorder->Release();
  doc->Release();
  WalkTotals replayed;
  std::string replayFault;
  IXmlDocument* checked =
      zarvo_bench::NewCheckedTapePlayer(tape.Recorded, replayFault);
  WalkModule(checked, buffers, replayed);
  checked->Release();
  if (!tape.Recorded.Fault.empty())
    tape.Fault = "recording: " + tape.Recorded.Fault;
  else if (!replayFault.empty())
    tape.Fault = "replay: " + replayFault;
  else if (!SameTotals(recorded, tape.Module) ||
           !SameTotals(replayed, tape.Module))
    tape.Fault = "module " + TotalsText(tape.Module) + ", recorded " +
                 TotalsText(recorded) + ", replayed " + TotalsText(replayed);
  if (!tape.Fault.empty())
    fprintf(stderr, "zarvo_bench: %s: the tape differs from the module: %s\n",
            input->Label.c_str(), tape.Fault.c_str());
  return tape;
}

// MARK: pugixml side

void WalkPugi(const pugi::xml_document& doc, WalkTotals& totals) {
  pugi::xml_node node = doc.first_child();
  while (node) {
    bool descend = false;
    if (node.type() == pugi::node_element) {
      ++totals.Elements;
      totals.Bytes += static_cast<int64_t>(strlen(node.name()));
      for (pugi::xml_attribute a = node.first_attribute(); a;
           a = a.next_attribute()) {
        ++totals.Attributes;
        totals.Bytes +=
            static_cast<int64_t>(strlen(a.name()) + strlen(a.value()));
      }
      int64_t data = 0;
      for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        pugi::xml_node_type type = c.type();
        if (type == pugi::node_element) {
          descend = true;
          break;
        }
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
          data += static_cast<int64_t>(strlen(c.value()));
      }
      if (!descend) totals.Bytes += data;
    }
    if (descend) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) {
      node = node.parent();
      if (node.type() == pugi::node_document) node = pugi::xml_node();
    }
    if (node) node = node.next_sibling();
  }
}

bool LoadPugi(pugi::xml_document& doc, const std::string& bytes) {
  return doc.load_buffer(bytes.data(), bytes.size());
}

// MARK: Read benchmarks

void ParseModule(benchmark::State& state, const BenchInput* input) {
  for (auto _ : state) {
    IXmlDocument* doc = NewDocument();
    int32_t ok = doc->SetDocumentText(input->Bytes.c_str());
    benchmark::DoNotOptimize(ok);
    doc->Release();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

void ParsePugi(benchmark::State& state, const BenchInput* input) {
  for (auto _ : state) {
    pugi::xml_document doc;
    bool ok = LoadPugi(doc, input->Bytes);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

// The same inputs loaded from their files: the read into the document's
// own buffer and the parse, as a host that opens a file has them.
void FileLoadModule(benchmark::State& state, const BenchInput* input) {
  // A load answers as the parse of the same bytes: anything else is a file
  // that was not read (or changed since).
  IXmlDocument* parsed = NewDocument();
  const int32_t expected = parsed->SetDocumentText(input->Bytes.c_str());
  parsed->Release();
  for (auto _ : state) {
    IXmlDocument* doc = NewDocument();
    int32_t ok = doc->LoadFromFile(input->Path.c_str());
    benchmark::DoNotOptimize(ok);
    doc->Release();
    if (ok != expected) {
      state.SkipWithError(("LoadFromFile did not load " + input->Path).c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

void FileLoadPugi(benchmark::State& state, const BenchInput* input) {
  for (auto _ : state) {
    pugi::xml_document doc;
    bool ok = doc.load_file(input->Path.c_str());
    benchmark::DoNotOptimize(ok);
    if (!ok) {
      state.SkipWithError(("pugixml could not load " + input->Path).c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

void SetWalkCounters(benchmark::State& state, const WalkTotals& totals) {
  state.counters["elements"] = static_cast<double>(totals.Elements);
  state.counters["attributes"] = static_cast<double>(totals.Attributes);
  state.counters["read_bytes"] = static_cast<double>(totals.Bytes);
}

void WalkModuleBench(benchmark::State& state, const BenchInput* input) {
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(input->Bytes.c_str());
  WalkBuffers buffers(input->Bytes.size());
  WalkTotals totals;
  for (auto _ : state) {
    totals = WalkTotals();
    WalkSlots(doc, buffers, totals);
    benchmark::DoNotOptimize(totals);
  }
  doc->Release();
  SetWalkCounters(state, totals);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

// The module's walk replayed from its tape by the same host loop.
void WalkTapeBench(benchmark::State& state, const BenchInput* input) {
  const CheckedTape& tape = TapeOf(input);
  if (!tape.Fault.empty()) {
    state.SkipWithError(
        ("the tape differs from the module: " + tape.Fault).c_str());
    return;
  }
  IXmlDocument* player = zarvo_bench::NewTapePlayer(tape.Recorded);
  WalkBuffers buffers(input->Bytes.size());
  WalkTotals totals;
  for (auto _ : state) {
    totals = WalkTotals();
    WalkSlots(player, buffers, totals);
    benchmark::DoNotOptimize(totals);
  }
  player->Release();
  if (!SameTotals(totals, tape.Module))
    state.SkipWithError(("the timed replay saw " + TotalsText(totals) +
                         ", the module " + TotalsText(tape.Module))
                            .c_str());
  SetWalkCounters(state, totals);
  state.counters["slot_calls"] =
      static_cast<double>(tape.Recorded.Entries.size());
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

void WalkPugiBench(benchmark::State& state, const BenchInput* input) {
  pugi::xml_document doc;
  LoadPugi(doc, input->Bytes);
  WalkTotals totals;
  for (auto _ : state) {
    totals = WalkTotals();
    WalkPugi(doc, totals);
    benchmark::DoNotOptimize(totals);
  }
  SetWalkCounters(state, totals);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

void LoadWalkModule(benchmark::State& state, const BenchInput* input) {
  WalkBuffers buffers(input->Bytes.size());
  WalkTotals totals;
  for (auto _ : state) {
    IXmlDocument* doc = NewDocument();
    doc->SetDocumentText(input->Bytes.c_str());
    totals = WalkTotals();
    WalkModule(doc, buffers, totals);
    benchmark::DoNotOptimize(totals);
    doc->Release();
  }
  SetWalkCounters(state, totals);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

void LoadWalkPugi(benchmark::State& state, const BenchInput* input) {
  WalkTotals totals;
  for (auto _ : state) {
    pugi::xml_document doc;
    LoadPugi(doc, input->Bytes);
    totals = WalkTotals();
    WalkPugi(doc, totals);
    benchmark::DoNotOptimize(totals);
  }
  SetWalkCounters(state, totals);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

void MemcpyBaseline(benchmark::State& state, const BenchInput* input) {
  std::vector<char> target(input->Bytes.size());
  for (auto _ : state) {
    memcpy(target.data(), input->Bytes.data(), input->Bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

void MemchrBaseline(benchmark::State& state, const BenchInput* input) {
  const char* begin = input->Bytes.data();
  const char* end = begin + input->Bytes.size();
  int64_t count = 0;
  for (auto _ : state) {
    count = 0;
    for (const char* p = begin;; ++p) {
      p = static_cast<const char*>(memchr(p, '<', end - p));
      if (p == nullptr) break;
      ++count;
    }
    benchmark::DoNotOptimize(count);
  }
  state.counters["lt"] = static_cast<double>(count);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(input->Bytes.size()));
}

#if ZARVO_BENCH_HEAP

// MARK: Memory

void SetHeapCounters(benchmark::State& state, const BenchInput* input,
                     const zarvo_bench::HeapFigures& figures) {
  state.counters["peak_bytes"] = static_cast<double>(figures.PeakBytes);
  state.counters["live_bytes"] = static_cast<double>(figures.LiveBytes);
  state.counters["allocations"] = static_cast<double>(figures.Allocations);
  state.counters["peak_per_input_byte"] =
      static_cast<double>(figures.PeakBytes) /
      static_cast<double>(input->Bytes.size());
}

// Peak heap from the creation of the document to the moment just before it
// is released, `load` (the parse) included.
template <typename Load>
void ModuleHeap(benchmark::State& state, const BenchInput* input, Load load) {
  zarvo_bench::HeapFigures figures;
  for (auto _ : state) {
    zarvo_bench::StartCounting();
    IXmlDocument* doc = NewDocument();
    load(doc);
    figures = zarvo_bench::StopCounting();
    doc->Release();
  }
  SetHeapCounters(state, input, figures);
}

template <typename Load>
void PugiHeap(benchmark::State& state, const BenchInput* input, Load load) {
  zarvo_bench::HeapFigures figures;
  for (auto _ : state) {
    zarvo_bench::StartCounting();
    {
      pugi::xml_document doc;
      load(doc);
      figures = zarvo_bench::StopCounting();
    }
  }
  SetHeapCounters(state, input, figures);
}

void MemoryModule(benchmark::State& state, const BenchInput* input) {
  ModuleHeap(state, input, [&](IXmlDocument* doc) {
    doc->SetDocumentText(input->Bytes.c_str());
  });
}

void MemoryPugi(benchmark::State& state, const BenchInput* input) {
  PugiHeap(state, input,
           [&](pugi::xml_document& doc) { LoadPugi(doc, input->Bytes); });
}

// The same from the input's file: the load reads into a buffer the
// document then keeps, pugixml's load_file into one it parses in place.
void FileMemoryModule(benchmark::State& state, const BenchInput* input) {
  ModuleHeap(state, input, [&](IXmlDocument* doc) {
    doc->LoadFromFile(input->Path.c_str());
  });
}

void FileMemoryPugi(benchmark::State& state, const BenchInput* input) {
  PugiHeap(state, input, [&](pugi::xml_document& doc) {
    doc.load_file(input->Path.c_str());
  });
}

#endif  // ZARVO_BENCH_HEAP

// MARK: Edits

// Appends N elements one by one as last children of the root.
void AppendModule(benchmark::State& state) {
  const int64_t count = state.range(0);
  int64_t failed = 0;
  for (auto _ : state) {
    IXmlDocument* doc = NewDocument();
    doc->SetDocumentText("<root/>");
    doc->NextElement(nullptr);
    for (int64_t i = 0; i < count; ++i)
      if (!doc->AddChildElement("item", "x", 0)) ++failed;
    state.PauseTiming();
    doc->Release();
    state.ResumeTiming();
  }
  state.counters["failed"] = static_cast<double>(failed);
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}

void AppendPugi(benchmark::State& state) {
  const int64_t count = state.range(0);
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    for (int64_t i = 0; i < count; ++i)
      root.append_child("item").text().set("x");
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}

// Sets one attribute on every element of a 2 MB document, visiting them in
// document order.
const std::string& SetAttributeDocument() {
  static const std::string text = zarvo_bench::FlatDocument(2 << 20);
  return text;
}

void SetAttributeModule(benchmark::State& state) {
  const std::string& text = SetAttributeDocument();
  int64_t elements = 0, failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    IXmlDocument* doc = NewDocument();
    doc->SetDocumentText(text.c_str());
    elements = 0;
    state.ResumeTiming();
    doc->RewindAll();
    int depth = 0;
    bool have = doc->NextElement(nullptr) != 0;
    for (;;) {
      if (have) {
        ++elements;
        if (!doc->SetAttribute("mark", "1")) ++failed;
        doc->Descend();
        if (doc->NextElement(nullptr)) {
          ++depth;
          continue;
        }
        doc->Ascend();
        have = doc->NextElement(nullptr) != 0;
      } else {
        if (depth == 0) break;
        doc->Ascend();
        --depth;
        have = doc->NextElement(nullptr) != 0;
      }
    }
    state.PauseTiming();
    doc->Release();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["failed"] = static_cast<double>(failed);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(text.size()));
}

void SetAttributePugi(benchmark::State& state) {
  const std::string& text = SetAttributeDocument();
  int64_t elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<pugi::xml_document>();
    LoadPugi(*doc, text);
    elements = 0;
    state.ResumeTiming();
    pugi::xml_node node = doc->first_child();
    while (node) {
      if (node.type() == pugi::node_element) {
        ++elements;
        pugi::xml_attribute a = node.attribute("mark");
        if (!a) a = node.append_attribute("mark");
        a.set_value("1");
      }
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node && !node.next_sibling()) {
        node = node.parent();
        if (node.type() == pugi::node_document) node = pugi::xml_node();
      }
      if (node) node = node.next_sibling();
    }
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(text.size()));
}

enum class Where { Front, Middle, End };
const char* const WhereNames[] = {"front", "middle", "end"};

const std::string& InsertDocument(int64_t megabytes) {
  static std::vector<std::pair<int64_t, std::string>> cache;
  for (auto& entry : cache)
    if (entry.first == megabytes) return entry.second;
  cache.emplace_back(megabytes, zarvo_bench::FlatDocument(megabytes << 20));
  return cache.back().second;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// One insertion of <new>x</new> at the cursor's place (appended as the last
// child at the end, else in front of the child position), timed as the
// iteration's manual time. Answers what the slot answered.
int32_t TimedInsertion(benchmark::State& state, IXmlDocument* doc,
                       Where where) {
  Clock::time_point begin = Clock::now();
  int32_t ok = where == Where::End ? doc->AddChildElement("new", "x", 0)
                                   : doc->InsertChildElement("new", "x", 0);
  Clock::time_point end = Clock::now();
  state.SetIterationTime(Seconds(begin, end));
  return ok;
}

// One element inserted before the first, before the middle or after the
// last child of the root; only the insertion is timed. The element is
// removed again untimed, so every iteration edits the same document.
// Iterations run 50 times and report the mean.
void InsertModule(benchmark::State& state, Where where) {
  const std::string& text = InsertDocument(state.range(0));
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(text.c_str());
  doc->NextElement(nullptr);  // the root
  int64_t children = 0;
  while (children < (int64_t(1) << 31) && doc->NextChildElement(nullptr))
    ++children;
  doc->RewindChildren();
  for (int64_t i = 0; i < children; ++i) {
    doc->NextChildElement(nullptr);
    if (i == 0) doc->StorePosition("front");
    if (i == children / 2) doc->StorePosition("middle");
    if (i == children - 1) doc->StorePosition("end");
  }
  const char* mark = WhereNames[static_cast<int>(where)];
  int64_t failed = 0;
  // The first edit after a parse grows the text and the element table once
  // (amortised over later edits); it is made untimed, so the figure is the
  // cost of one edit in a document already being edited.
  doc->RecallPosition(mark);
  if (doc->InsertChildElement("new", "x", 0)) doc->RemoveChildElement();
  for (auto _ : state) {
    doc->RecallPosition(mark);
    int32_t ok = TimedInsertion(state, doc, where);
    if (!ok) ++failed;
    if (ok) doc->RemoveChildElement();
  }
  doc->Release();
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["children"] = static_cast<double>(children);
  state.counters["doc_bytes"] = static_cast<double>(text.size());
}

void InsertPugi(benchmark::State& state, Where where) {
  const std::string& text = InsertDocument(state.range(0));
  pugi::xml_document doc;
  LoadPugi(doc, text);
  pugi::xml_node root = doc.document_element();
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) items.push_back(c);
  pugi::xml_node reference = where == Where::Front    ? items.front()
                             : where == Where::Middle ? items[items.size() / 2]
                                                      : items.back();
  for (auto _ : state) {
    Clock::time_point begin = Clock::now();
    pugi::xml_node added = where == Where::End
                               ? root.insert_child_after("new", reference)
                               : root.insert_child_before("new", reference);
    added.text().set("x");
    Clock::time_point end = Clock::now();
    state.SetIterationTime(Seconds(begin, end));
    root.remove_child(added);
  }
  state.counters["children"] = static_cast<double>(items.size());
  state.counters["doc_bytes"] = static_cast<double>(text.size());
}

// Where an insertion at the front, the middle or the end of text falls.
size_t InsertionOffset(const std::string& text, Where where) {
  return where == Where::Front    ? 0
         : where == Where::Middle ? text.size() / 2
                                  : text.size();
}

// memmove of the text behind an insertion point (the whole text for the
// front, half of it for the middle, nothing for the end) by a few bytes, as
// a splice moves it.
void MemmoveBehind(benchmark::State& state, Where where) {
  const std::string& text = InsertDocument(state.range(0));
  std::vector<char> buffer(text.begin(), text.end());
  buffer.resize(text.size() + 64);
  const size_t offset = InsertionOffset(text, where);
  const size_t behind = text.size() - offset;
  for (auto _ : state) {
    Clock::time_point begin = Clock::now();
    memmove(buffer.data() + offset + 22, buffer.data() + offset, behind);
    benchmark::ClobberMemory();
    Clock::time_point end = Clock::now();
    state.SetIterationTime(Seconds(begin, end));
    memmove(buffer.data() + offset, buffer.data() + offset + 22, behind);
  }
  state.counters["moved_bytes"] = static_cast<double>(behind);
}

// The same text behind the insertion point moved as a gap buffer moves it:
// by the room a grown text keeps (a twelfth of the text), from a buffer the
// text was just copied into, as a new document text leaves it. It separates
// what the move's distance and the caches cost from what the engine adds.
void MemmoveByGap(benchmark::State& state, Where where) {
  const std::string& text = InsertDocument(state.range(0));
  const size_t gap = std::max<size_t>(text.size() / 12, 256);
  std::vector<char> buffer(text.size() + gap);
  const size_t offset = InsertionOffset(text, where);
  const size_t behind = text.size() - offset;
  for (auto _ : state) {
    state.PauseTiming();
    memcpy(buffer.data(), text.data(), text.size());
    state.ResumeTiming();
    Clock::time_point begin = Clock::now();
    memmove(buffer.data() + offset + gap, buffer.data() + offset, behind);
    benchmark::ClobberMemory();
    Clock::time_point end = Clock::now();
    state.SetIterationTime(Seconds(begin, end));
  }
  state.counters["moved_bytes"] = static_cast<double>(behind);
}

#if ZARVO_BENCH_HEAP  // the passes report heap figures

// MARK: Edit passes

// A forward pass of one edit over the children of the root of an item
// document (`<item id="N">value N</item>` lines), through the slots: the
// child position walks the items and each gets the edit. Timed: the pass
// alone; the parse and the release are not. Counters: edits, the time per
// edit, and the heap's peak from before the parse to the end of the pass.
enum class Pass { Attribute, Text, Insert, Remove };
const char* const PassNames[] = {"setattr", "settext", "insert", "remove"};

const std::string& PassDocument(int64_t items) {
  static std::vector<std::pair<int64_t, std::string>> cache;
  for (auto& entry : cache)
    if (entry.first == items) return entry.second;
  cache.emplace_back(items, zarvo_bench::ItemDocument(items));
  return cache.back().second;
}

void SetPassCounters(benchmark::State& state, int64_t edits, int64_t failed,
                     const zarvo_bench::HeapFigures& heap, size_t bytes) {
  state.counters["edits"] = static_cast<double>(edits);
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["per_edit"] =
      benchmark::Counter(static_cast<double>(edits),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
  state.counters["peak_bytes"] = static_cast<double>(heap.PeakBytes);
  state.counters["doc_bytes"] = static_cast<double>(bytes);
}

void PassModule(benchmark::State& state, Pass pass) {
  const int64_t items = state.range(0);
  const std::string& text = PassDocument(items);
  int64_t edits = 0, failed = 0;
  zarvo_bench::HeapFigures heap;
  char value[32];
  for (auto _ : state) {
    state.PauseTiming();
    zarvo_bench::StartCounting();
    IXmlDocument* doc = NewDocument();
    doc->SetDocumentText(text.c_str());
    doc->NextElement(nullptr);  // the root
    edits = 0;
    state.ResumeTiming();
    for (int64_t i = 0; doc->NextChildElement(nullptr); ++i) {
      int32_t ok = 0;
      switch (pass) {
        case Pass::Attribute:
          snprintf(value, sizeof value, "%lld", static_cast<long long>(2 * i));
          ok = doc->SetChildAttribute("id", value);
          break;
        case Pass::Text:
          snprintf(value, sizeof value, "new %lld", static_cast<long long>(i));
          ok = doc->SetChildText(value, 0);
          break;
        case Pass::Insert:
          ok = doc->AddChildElement("new", "x", 0);  // the new one is child
          break;
        case Pass::Remove:
          // Every other item: the child steps back to the one kept.
          if (!doc->NextChildElement(nullptr)) continue;
          ok = doc->RemoveChildElement();
          break;
      }
      ++edits;
      if (!ok) ++failed;
    }
    state.PauseTiming();
    heap = zarvo_bench::StopCounting();
    doc->Release();
    state.ResumeTiming();
  }
  SetPassCounters(state, edits, failed, heap, text.size());
}

void PassPugi(benchmark::State& state, Pass pass) {
  const int64_t items = state.range(0);
  const std::string& text = PassDocument(items);
  int64_t edits = 0;
  zarvo_bench::HeapFigures heap;
  char value[32];
  for (auto _ : state) {
    state.PauseTiming();
    zarvo_bench::StartCounting();
    auto doc = std::make_unique<pugi::xml_document>();
    LoadPugi(*doc, text);
    pugi::xml_node root = doc->document_element();
    edits = 0;
    state.ResumeTiming();
    pugi::xml_node c = root.first_child();
    for (int64_t i = 0; c; ++i) {
      switch (pass) {
        case Pass::Attribute:
          snprintf(value, sizeof value, "%lld", static_cast<long long>(2 * i));
          c.attribute("id").set_value(value);
          c = c.next_sibling();
          break;
        case Pass::Text:
          snprintf(value, sizeof value, "new %lld", static_cast<long long>(i));
          c.text().set(value);
          c = c.next_sibling();
          break;
        case Pass::Insert:
          root.insert_child_after("new", c).text().set("x");
          c = c.next_sibling().next_sibling();
          break;
        case Pass::Remove: {
          pugi::xml_node drop = c.next_sibling();
          if (!drop) {
            c = pugi::xml_node();
            continue;
          }
          c = drop.next_sibling();
          root.remove_child(drop);
          break;
        }
      }
      ++edits;
    }
    state.PauseTiming();
    heap = zarvo_bench::StopCounting();
    doc.reset();
    state.ResumeTiming();
  }
  SetPassCounters(state, edits, 0, heap, text.size());
}

// A full walk of an item document right after a forward pass of attribute
// edits, beside the same walk after a fresh parse of the text those edits
// made: the edits must leave nothing that slows reading down. Only the walk
// is timed.
void WalkAfterEdits(benchmark::State& state, bool edited) {
  const int64_t items = state.range(0);
  IXmlDocument* source = NewDocument();
  source->SetDocumentText(PassDocument(items).c_str());
  source->NextElement(nullptr);
  for (int64_t i = 0; source->NextChildElement(nullptr); ++i)
    source->SetChildAttribute("mark", "1");
  std::vector<char> editedText(PassDocument(items).size() * 2);
  source->GetDocumentText(editedText.data(),
                          static_cast<int32_t>(editedText.size()));
  source->Release();
  WalkBuffers buffers(editedText.size());
  WalkTotals totals;
  for (auto _ : state) {
    state.PauseTiming();
    IXmlDocument* doc = NewDocument();
    if (edited) {
      // The same edits again, so the walk meets the storage as they leave it.
      doc->SetDocumentText(PassDocument(items).c_str());
      doc->NextElement(nullptr);
      while (doc->NextChildElement(nullptr))
        doc->SetChildAttribute("mark", "1");
    } else {
      doc->SetDocumentText(editedText.data());
    }
    state.ResumeTiming();
    totals = WalkTotals();
    WalkModule(doc, buffers, totals);
    benchmark::DoNotOptimize(totals);
    state.PauseTiming();
    doc->Release();
    state.ResumeTiming();
  }
  SetWalkCounters(state, totals);
}

// The untimed edit before an isolated insertion: an element added and
// removed at the end of the root's children, the farthest point from the
// front, then the child position put where the insertion goes. False when
// an edit failed.
bool EditAtEndThenReach(IXmlDocument* doc, Where where, int64_t children) {
  doc->RewindChildren();
  bool ok = doc->AddChildElement("warm", "x", 0) && doc->RemoveChildElement();
  if (where != Where::End) {
    doc->RewindChildren();
    int64_t steps = where == Where::Front ? 1 : children / 2 + 1;
    for (int64_t i = 0; i < steps; ++i) doc->NextChildElement(nullptr);
  }
  return ok;
}

// One insertion at the front, the middle or the end of a flat document,
// isolated: the edit before it (untimed, like the parse) added and removed
// an element at the end, the farthest point from the front. That first edit
// after the parse also grows the text's storage once, as any first edit
// does.
void IsolatedInsertModule(benchmark::State& state, Where where) {
  const std::string& text = InsertDocument(state.range(0));
  IXmlDocument* doc = NewDocument();
  int64_t failed = 0, children = 0;
  // One round untimed first, so the first timed one meets a warm heap.
  doc->SetDocumentText(text.c_str());
  doc->NextElement(nullptr);
  doc->AddChildElement("warm", "x", 0);
  for (auto _ : state) {
    state.PauseTiming();
    doc->SetDocumentText(text.c_str());
    doc->NextElement(nullptr);
    if (children == 0)
      while (doc->NextChildElement(nullptr)) ++children;
    if (!EditAtEndThenReach(doc, where, children)) ++failed;
    state.ResumeTiming();
    int32_t ok = TimedInsertion(state, doc, where);
    if (!ok) ++failed;
  }
  doc->Release();
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["doc_bytes"] = static_cast<double>(text.size());
}

// The same insertion without a parse before it: the edit before it (untimed)
// added and removed an element at the end, so the gap's move to the end
// brought the text behind the insertion point through the caches, as the
// memmove benchmark's repeated move keeps its buffer there. Set beside the
// one above, it separates what the parse leaves in the caches from what the
// insertion itself costs.
void IsolatedAfterFarEdit(benchmark::State& state, Where where) {
  const std::string& text = InsertDocument(state.range(0));
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(text.c_str());
  doc->NextElement(nullptr);
  int64_t failed = 0, children = 0;
  while (doc->NextChildElement(nullptr)) ++children;
  for (auto _ : state) {
    state.PauseTiming();
    if (!EditAtEndThenReach(doc, where, children)) ++failed;
    state.ResumeTiming();
    if (!TimedInsertion(state, doc, where)) ++failed;
    state.PauseTiming();
    if (!doc->RemoveChildElement()) ++failed;  // the inserted element
    state.ResumeTiming();
  }
  doc->Release();
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["doc_bytes"] = static_cast<double>(text.size());
}

void RegisterPassBenchmarks(const std::vector<int64_t>& items,
                            const std::vector<int64_t>& sizes) {
  for (Pass pass : {Pass::Attribute, Pass::Text, Pass::Insert, Pass::Remove}) {
    const std::string name = PassNames[static_cast<int>(pass)];
    for (auto* b : {benchmark::RegisterBenchmark(("pass/zarvo/" + name).c_str(),
                                                 PassModule, pass),
                    benchmark::RegisterBenchmark(
                        ("pass/pugixml/" + name).c_str(), PassPugi, pass)}) {
      for (int64_t n : items) b->Arg(n);
      b->Iterations(1)->Unit(benchmark::kMillisecond);
    }
  }
  for (bool edited : {true, false}) {
    auto* b = benchmark::RegisterBenchmark(
        edited ? "walk-after/zarvo/edits" : "walk-after/zarvo/parse",
        WalkAfterEdits, edited);
    for (int64_t n : items) b->Arg(n);
    b->Iterations(3)->Unit(benchmark::kMillisecond);
  }
  for (Where where : {Where::Front, Where::Middle, Where::End}) {
    const std::string at = WhereNames[static_cast<int>(where)];
    auto* z = benchmark::RegisterBenchmark(("isolated/zarvo/" + at).c_str(),
                                           IsolatedInsertModule, where);
    auto* m = benchmark::RegisterBenchmark(("isolated/memmove/" + at).c_str(),
                                           MemmoveBehind, where);
    auto* g = benchmark::RegisterBenchmark(
        ("isolated/memmove-gap/" + at).c_str(), MemmoveByGap, where);
    auto* w = benchmark::RegisterBenchmark(
        ("isolated/zarvo-warm/" + at).c_str(), IsolatedAfterFarEdit, where);
    for (auto* b : {z, m, g, w}) {
      for (int64_t size : sizes) b->Arg(size);
      b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);
    }
  }
}

#endif  // ZARVO_BENCH_HEAP

// MARK: Registration

std::vector<std::unique_ptr<BenchInput>> Inputs;

bool HasSuite(const std::string& suites, const char* suite) {
  return ("," + suites + ",").find("," + std::string(suite) + ",") !=
         std::string::npos;
}

std::vector<int64_t> ParseSizes(const std::string& list) {
  std::vector<int64_t> sizes;
  size_t from = 0;
  while (from < list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    sizes.push_back(atoll(list.substr(from, comma - from).c_str()));
    from = comma + 1;
  }
  return sizes;
}

// Both sides must see the same document: a differing element or attribute
// count is reported before anything is measured.
void CheckWalksAgree(const BenchInput& input) {
  IXmlDocument* doc = NewDocument();
  int32_t wellFormed = doc->SetDocumentText(input.Bytes.c_str());
  WalkBuffers buffers(input.Bytes.size());
  WalkTotals module;
  WalkModule(doc, buffers, module);
  doc->Release();
  pugi::xml_document pugiDoc;
  pugi::xml_parse_result result =
      pugiDoc.load_buffer(input.Bytes.data(), input.Bytes.size());
  WalkTotals pugi;
  WalkPugi(pugiDoc, pugi);
  if (module.Elements != pugi.Elements ||
      module.Attributes != pugi.Attributes || !wellFormed || !result) {
    fprintf(stderr,
            "zarvo_bench: %s: module %lld elements %lld attributes (well "
            "formed %d), pugixml %lld elements %lld attributes (%s)\n",
            input.Label.c_str(), static_cast<long long>(module.Elements),
            static_cast<long long>(module.Attributes), wellFormed,
            static_cast<long long>(pugi.Elements),
            static_cast<long long>(pugi.Attributes), result.description());
  }
}

// MARK: The floor of a walk through the slots

// How many slot calls the walk makes per element of the input (one
// untimed-in-effect iteration: only the counters matter).
void SlotCallsModule(benchmark::State& state, const BenchInput* input) {
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(input->Bytes.c_str());
  WalkBuffers buffers(input->Bytes.size());
  WalkTotals totals;
  int64_t calls = 0, textCalls = 0;
  for (auto _ : state) {
    totals = WalkTotals();
    calls = textCalls = 0;
    WalkModule(doc, buffers, totals, [&](bool text) {
      ++calls;
      textCalls += text ? 1 : 0;
    });
    benchmark::DoNotOptimize(totals);
  }
  doc->Release();
  SetWalkCounters(state, totals);
  const double elements =
      static_cast<double>(totals.Elements != 0 ? totals.Elements : 1);
  state.counters["slot_calls"] = static_cast<double>(calls);
  state.counters["calls_per_element"] = static_cast<double>(calls) / elements;
  state.counters["text_calls_per_element"] =
      static_cast<double>(textCalls) / elements;
}

// The cheapest answers there are, through the same interface pointer, on a
// parsed input: GetNodeType (the call, the guard, one field read), and the
// text answers of the walk on the first element without child elements that
// has an attribute (else the first without child elements): its name, its
// first attribute's name by index and value by name, and its data. Each
// call repeats one answer, so whatever the engine keeps of the last answer
// it keeps here. 256 calls per iteration.
const int SlotCallsPerIteration = 256;

enum class FloorSlot {
  NodeType,
  ElementName,
  AttributeNameAt,
  AttributeByName,
  ElementText
};
const char* const FloorSlotNames[] = {"GetNodeType", "GetElementName",
                                      "GetAttributeNameAt",
                                      "GetElementAttribute", "GetElementText"};

// Leaves the main position on that element; false when the input has no
// element.
bool FindFloorElement(IXmlDocument* doc) {
  bool leaf = false;
  doc->RewindAll();
  int depth = 0;
  bool have = doc->NextElement(nullptr) != 0;
  while (have || depth > 0) {
    if (!have) {
      doc->Ascend();
      --depth;
      have = doc->NextElement(nullptr) != 0;
      continue;
    }
    doc->Descend();
    if (doc->NextElement(nullptr)) {
      ++depth;
      continue;
    }
    doc->Ascend();  // back on the element, which has no child element
    // The empty name fits in one byte; any other leaves the byte as it was.
    char probe[1] = {'x'};
    doc->GetAttributeNameAt(0, probe, 1);
    if (probe[0] == 'x') return true;
    if (!leaf) {
      leaf = true;
      doc->StorePosition("first leaf");
    }
    have = doc->NextElement(nullptr) != 0;
  }
  return leaf && doc->RecallPosition("first leaf");
}

void SlotFloor(benchmark::State& state, const BenchInput* input,
               FloorSlot slot) {
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(input->Bytes.c_str());
  if (!FindFloorElement(doc)) {
    doc->Release();
    state.SkipWithError("no element");
    return;
  }
  std::vector<char> attribute(input->Bytes.size() + 1),
      answer(input->Bytes.size() + 1);
  doc->GetAttributeNameAt(0, attribute.data(),
                          static_cast<int32_t>(attribute.size()));
  char* out = answer.data();
  const int32_t size = static_cast<int32_t>(answer.size());
  const char* name = attribute.data();
  for (auto _ : state) {
    int32_t sum = 0;
    switch (slot) {
      case FloorSlot::NodeType:
        for (int i = 0; i < SlotCallsPerIteration; ++i)
          sum += doc->GetNodeType();
        break;
      case FloorSlot::ElementName:
        for (int i = 0; i < SlotCallsPerIteration; ++i)
          sum += doc->GetElementName(out, size);
        break;
      case FloorSlot::AttributeNameAt:
        for (int i = 0; i < SlotCallsPerIteration; ++i)
          sum += doc->GetAttributeNameAt(0, out, size);
        break;
      case FloorSlot::AttributeByName:
        for (int i = 0; i < SlotCallsPerIteration; ++i)
          sum += doc->GetElementAttribute(name, out, size);
        break;
      case FloorSlot::ElementText:
        for (int i = 0; i < SlotCallsPerIteration; ++i)
          sum += doc->GetElementText(out, size);
        break;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
  state.counters["answer_bytes"] =
      slot == FloorSlot::NodeType ? 0.0 : static_cast<double>(strlen(out));
  state.counters["calls_per_iteration"] = SlotCallsPerIteration;
  doc->Release();
  state.SetItemsProcessed(state.iterations() * SlotCallsPerIteration);
}

void RegisterFloorBenchmarks(
    const std::vector<std::unique_ptr<BenchInput>>& inputs) {
  for (const auto& input : inputs) {
    for (FloorSlot slot :
         {FloorSlot::NodeType, FloorSlot::ElementName,
          FloorSlot::AttributeNameAt, FloorSlot::AttributeByName,
          FloorSlot::ElementText}) {
      std::string label = std::string("slotfloor/zarvo/") +
                          FloorSlotNames[static_cast<int>(slot)] + "/" +
                          input->Label;
      benchmark::RegisterBenchmark(label.c_str(), SlotFloor, input.get(), slot);
    }
    benchmark::RegisterBenchmark(("slotcalls/zarvo/" + input->Label).c_str(),
                                 SlotCallsModule, input.get())
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

void RegisterReadBenchmarks(const BenchInput* input, bool memory, bool read) {
  using Body = void (*)(benchmark::State&, const BenchInput*);
  struct Row {
    const char* name;
    Body body;
  };
  const std::string& label = input->Label;
  if (read) {
    const Row rows[] = {
        {"parse/zarvo/", ParseModule},
        {"parse/pugixml/", ParsePugi},
        {"walk/zarvo/", WalkModuleBench},
        {"walk/pugixml/", WalkPugiBench},
        {"walk/tape/", WalkTapeBench},
        {"loadwalk/zarvo/", LoadWalkModule},
        {"loadwalk/pugixml/", LoadWalkPugi},
        {"memcpy/baseline/", MemcpyBaseline},
        {"memchr/baseline/", MemchrBaseline},
    };
    for (const Row& row : rows)
      benchmark::RegisterBenchmark((row.name + label).c_str(), row.body, input)
          ->Unit(benchmark::kMillisecond);
    if (!input->Path.empty()) {
      const Row files[] = {{"fileload/zarvo/", FileLoadModule},
                           {"fileload/pugixml/", FileLoadPugi}};
      for (const Row& row : files)
        benchmark::RegisterBenchmark((row.name + label).c_str(), row.body,
                                     input)
            ->Unit(benchmark::kMillisecond);
    }
  }
#if ZARVO_BENCH_HEAP
  if (memory) {
    const Row rows[] = {{"memory/zarvo/", MemoryModule},
                        {"memory/pugixml/", MemoryPugi},
                        {"filememory/zarvo/", FileMemoryModule},
                        {"filememory/pugixml/", FileMemoryPugi}};
    // The file rows only for an input read from a file.
    const size_t count = input->Path.empty() ? 2 : 4;
    for (size_t i = 0; i < count; ++i)
      benchmark::RegisterBenchmark((rows[i].name + label).c_str(),
                                   rows[i].body, input)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  }
#else
  (void)memory;
#endif
}

void RegisterEditBenchmarks(const std::vector<int64_t>& sizes) {
  for (auto* b : {benchmark::RegisterBenchmark("append/zarvo", AppendModule),
                  benchmark::RegisterBenchmark("append/pugixml", AppendPugi)}) {
    b->RangeMultiplier(10)
        ->Range(10000, 1000000)
        ->Complexity(benchmark::oN)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::RegisterBenchmark("setattr/zarvo/flat-2MB", SetAttributeModule)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("setattr/pugixml/flat-2MB", SetAttributePugi)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  for (Where where : {Where::Front, Where::Middle, Where::End}) {
    const std::string at = WhereNames[static_cast<int>(where)];
    auto* z = benchmark::RegisterBenchmark(("insert/zarvo/" + at).c_str(),
                                           InsertModule, where);
    auto* p = benchmark::RegisterBenchmark(("insert/pugixml/" + at).c_str(),
                                           InsertPugi, where);
    benchmark::internal::Benchmark* m = nullptr;
    if (where != Where::End)
      m = benchmark::RegisterBenchmark(("insert/memmove/" + at).c_str(),
                                       MemmoveBehind, where);
    for (auto* b : {z, p, m}) {
      if (b == nullptr) continue;
      for (int64_t size : sizes) b->Arg(size);
      b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
    }
  }
}

// MARK: Scale

// A component holding text with its root element as the main position,
// made while the clock is stopped.
IXmlDocument* UntimedDocument(benchmark::State& state,
                              const std::string& text) {
  state.PauseTiming();
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(text.c_str());
  doc->NextElement(nullptr);
  state.ResumeTiming();
  return doc;
}

// Stores a position on each of N elements under its own name, then recalls
// every one. The parse is not timed.
void PositionsModule(benchmark::State& state) {
  const int64_t count = state.range(0);
  std::string text = "<r>";
  for (int64_t i = 0; i < count; ++i) text += "<e/>";
  text += "</r>";
  std::vector<std::string> names;
  for (int64_t i = 0; i < count; ++i)
    names.push_back("position " + std::to_string(i));
  int64_t failed = 0;
  for (auto _ : state) {
    IXmlDocument* doc = UntimedDocument(state, text);
    for (int64_t i = 0; i < count; ++i) {
      if (!doc->NextChildElement(nullptr) ||
          !doc->StorePosition(names[i].c_str()))
        ++failed;
    }
    for (int64_t i = 0; i < count; ++i)
      if (!doc->RecallPosition(names[i].c_str())) ++failed;
    state.PauseTiming();
    doc->Release();
    state.ResumeTiming();
  }
  state.counters["failed"] = static_cast<double>(failed);
  state.SetItemsProcessed(state.iterations() * count);
}

// Enumerates the N attributes of one element as a host must: each name by
// GetAttributeNameAt (i), then its value by GetElementAttribute (name). The
// parse is not timed.
void AttributesModule(benchmark::State& state) {
  const int64_t count = state.range(0);
  std::string text = "<r";
  for (int64_t i = 0; i < count; ++i)
    text += " a" + std::to_string(i) + "=\"v\"";
  text += "/>";
  std::vector<char> name(64), value(64);
  int64_t seen = 0;
  for (auto _ : state) {
    IXmlDocument* doc = UntimedDocument(state, text);
    for (int32_t i = 0;; ++i) {
      name[0] = '\0';
      doc->GetAttributeNameAt(i, name.data(),
                              static_cast<int32_t>(name.size()));
      if (name[0] == '\0') break;
      doc->GetElementAttribute(name.data(), value.data(),
                               static_cast<int32_t>(value.size()));
      ++seen;
    }
    state.PauseTiming();
    doc->Release();
    state.ResumeTiming();
  }
  state.counters["attributes"] =
      static_cast<double>(seen) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * count);
}

// The whole document text of N MB as zarvo/document.hpp reads it: a buffer
// that doubles until the answer fits (about log2(N / 256) + 1 calls, each
// of which the module answers by scanning the text for its end). The parse
// is not timed.
std::string MegabyteDocument(int64_t megabytes) {
  std::string text = "<r>";
  const size_t size = static_cast<size_t>(megabytes) << 20;
  while (text.size() < size) text += "<i>0123456789abcdef</i>\n";
  return text + "</r>";
}

void TextLayer(benchmark::State& state) {
  const std::string text = MegabyteDocument(state.range(0));
  int64_t wrong = 0;
  for (auto _ : state) {
    IXmlDocument* doc = UntimedDocument(state, text);
    std::string answer = zarvo::ReadText(
        [doc](char* b, int32_t n) { doc->GetDocumentText(b, n); });
    if (answer.size() != text.size()) ++wrong;
    state.PauseTiming();
    doc->Release();
    state.ResumeTiming();
  }
  state.counters["wrong"] = static_cast<double>(wrong);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(text.size()));
}

// The floor: one call into a buffer of exactly the right size, which a host
// could only make if it knew the size.
void TextExact(benchmark::State& state) {
  const std::string text = MegabyteDocument(state.range(0));
  int64_t wrong = 0;
  for (auto _ : state) {
    IXmlDocument* doc = UntimedDocument(state, text);
    std::string answer(text.size() + 1, '\x01');
    doc->GetDocumentText(&answer[0], static_cast<int32_t>(answer.size()));
    answer.resize(text.size());
    if (answer != text) ++wrong;
    state.PauseTiming();
    doc->Release();
    state.ResumeTiming();
  }
  state.counters["wrong"] = static_cast<double>(wrong);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(text.size()));
}

// 10^4 insertions under FitLineBreaks into an N MB document whose items
// stand on one line (a minified file) or each on its own indented line.
// Each new element goes behind the one before it, as the last child of the
// root, so the edits stay together; what differs is the document's layout,
// which every insertion asks for (its first line break, its indentation).
// The parse is not timed.
std::string LaidOutDocument(int64_t megabytes, bool indented) {
  std::string text = "<r>";
  const size_t size = static_cast<size_t>(megabytes) << 20;
  while (text.size() < size)
    text +=
        indented ? "\n  <i>0123456789abcdef</i>" : "<i>0123456789abcdef</i>";
  return text + (indented ? "\n</r>\n" : "</r>");
}

void FittedInsertions(benchmark::State& state, bool indented) {
  const std::string text = LaidOutDocument(state.range(0), indented);
  const int count = 10000;
  int64_t refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    IXmlDocument* doc = NewDocument();
    doc->SetDocumentOptions(zarvo::FitLineBreaks);
    doc->SetDocumentText(text.c_str());
    doc->NextElement(nullptr);
    state.ResumeTiming();
    for (int i = 0; i < count; ++i)
      if (doc->AddChildElement("n", nullptr, 0) != 1) ++refused;
    state.PauseTiming();
    doc->Release();
    state.ResumeTiming();
  }
  state.counters["refused"] = static_cast<double>(refused);
  state.SetItemsProcessed(state.iterations() * count);
}

void RegisterScaleBenchmarks() {
  benchmark::RegisterBenchmark("fit-insert/one-line", FittedInsertions, false)
      ->Arg(1)
      ->Arg(4)
      ->Arg(16)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("fit-insert/indented", FittedInsertions, true)
      ->Arg(1)
      ->Arg(4)
      ->Arg(16)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  for (auto* b : {benchmark::RegisterBenchmark("text/layer", TextLayer),
                  benchmark::RegisterBenchmark("text/exact", TextExact)}) {
    b->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("positions/zarvo", PositionsModule)
      ->Arg(10000)
      ->Arg(100000)
      ->Arg(1000000)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("attributes/zarvo", AttributesModule)
      ->Arg(2000)
      ->Arg(8000)
      ->Arg(32000)
      ->Arg(100000)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  // A warm heap, as in a host that has run for a while: freed memory stays
  // in the process instead of going back to the kernel, so the figures
  // measure the parsers rather than the page faults of fresh mappings
  // (several microseconds each on a virtual machine). The heap counts are
  // unaffected: they follow the blocks, not the mappings.
#if ZARVO_BENCH_HEAP
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 0x7FFFFFFF);
#endif
  std::string suites = "read,memory,edit,scale";
  std::string editSizes = "1,4,16,64";
  std::string passItems = "8000,32000,128000,512000";
  std::vector<char*> rest;
  rest.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* prefix) -> const char* {
      size_t n = strlen(prefix);
      return arg.compare(0, n, prefix) == 0 ? argv[i] + n : nullptr;
    };
    if (const char* path = value("--input=")) {
      auto input = std::make_unique<BenchInput>();
      if (!zarvo_bench::ReadInput(path, *input)) {
        fprintf(stderr, "zarvo_bench: cannot use %s\n", path);
        continue;
      }
      Inputs.push_back(std::move(input));
    } else if (const char* generate = value("--generate=")) {
      std::string shapeSize = generate;
      size_t colon = shapeSize.find(':');
      std::string shape = shapeSize.substr(0, colon);
      int64_t megabytes =
          colon == std::string::npos ? 1 : atoll(shapeSize.c_str() + colon + 1);
      auto input = std::make_unique<BenchInput>();
      input->Bytes = zarvo_bench::GenerateDocument(shape, megabytes << 20);
      if (input->Bytes.empty()) {
        fprintf(stderr, "zarvo_bench: unknown shape %s\n", shape.c_str());
        return 2;
      }
      input->Label = shape + "-" + std::to_string(megabytes) + "MB";
      Inputs.push_back(std::move(input));
    } else if (const char* list = value("--suite=")) {
      suites = list;
    } else if (const char* list = value("--edit-sizes=")) {
      editSizes = list;
    } else if (const char* list = value("--pass-items=")) {
      passItems = list;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;

  bool read = HasSuite(suites, "read"), memory = HasSuite(suites, "memory");
  for (const auto& input : Inputs) {
    if (read || memory) CheckWalksAgree(*input);
    RegisterReadBenchmarks(input.get(), memory, read);
  }
  if (HasSuite(suites, "edit")) RegisterEditBenchmarks(ParseSizes(editSizes));
  if (HasSuite(suites, "scale")) RegisterScaleBenchmarks();
  if (HasSuite(suites, "floor")) RegisterFloorBenchmarks(Inputs);
#if ZARVO_BENCH_HEAP
  if (HasSuite(suites, "pass"))
    RegisterPassBenchmarks(ParseSizes(passItems), ParseSizes(editSizes));
#endif
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
