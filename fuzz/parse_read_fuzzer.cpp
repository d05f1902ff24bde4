// fuzz/parse_read_fuzzer.cpp
// Arbitrary bytes as a document, parsed with and without IgnoreNameCase,
// its index checked by the index oracle, then walked through the whole
// reading interface: every element at every level with every reader, every
// node by NextNode under each mask, named positions stored on the way and
// recalled at the end. Besides sanitizer reports, it aborts when the
// interface contradicts itself: a reader that breaks the caller-buffer
// rule, a search that finds an element of another name, NextNode answering
// a kind outside its mask, other nodes under a mask than under mask 0, or
// never reaching the end, Ascend not undoing Descend, a recalled position
// naming another element.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FuzzSupport.h"
#include "markup/core/MarkupDocument.h"
#include "tests/support/IndexOracle.h"
#include "zarvo/zarvo_xml.h"

using namespace zarvo;
using zarvo_fuzz::Fail;
using zarvo_fuzz::ReadThrough;

namespace {

const int MaxWalkDepth = 48;
const int MaxAttributes = 32;
// NextNode runs under 0 and -1 (every kind) and two further masks that
// the input selects, at every level.
const int32_t Masks[] = {
    1,           2, 4, 8, 16, 32, 64, 128, 0x8000, 2 | 4 | 8, 0x8000 | 128 | 1,
    16 | 32 | 64};
const size_t MaskCount = sizeof Masks / sizeof Masks[0];

struct Walker {
  IXmlDocument* Doc;
  bool IgnoreCase;
  size_t Limit;  // no text read can be longer than the document
  int32_t LevelMasks[4];
  int Stored = 0;
  // (name stored under, main name, child name) at the time of storing
  std::vector<std::pair<std::string, std::pair<std::string, std::string>>>
      Positions;

  // Each slot has a key of its own, so that the caller-buffer rule is
  // checked in full on the first reads of every slot of an input.
  typedef int32_t (IXmlDocument::*TextReader)(char*, int32_t);
  typedef void (IXmlDocument::*VoidReader)(char*, int32_t);
  static int KeyOf(TextReader slot) {
    static const TextReader Slots[] = {
        &IXmlDocument::GetElementName, &IXmlDocument::GetElementText,
        &IXmlDocument::GetElementInnerMarkup, &IXmlDocument::GetChildName,
        &IXmlDocument::GetChildText};
    for (int i = 0; i < 5; ++i)
      if (Slots[i] == slot) return i;
    return -1;
  }
  static int KeyOf(VoidReader slot) {
    static const VoidReader Slots[] = {&IXmlDocument::GetSubDocument,
                                       &IXmlDocument::GetChildSubDocument,
                                       &IXmlDocument::GetDocumentText};
    for (int i = 0; i < 3; ++i)
      if (Slots[i] == slot) return 5 + i;
    return -1;
  }
  enum { ElementAttributeKey = 8, ChildAttributeKey, AttributeNameKey };

  std::string Read(TextReader slot) {
    return ReadThrough([&](char* b, int32_t n) { return (Doc->*slot)(b, n); },
                       Limit, KeyOf(slot));
  }
  std::string ReadVoid(VoidReader slot) {
    return zarvo_fuzz::ReadCopied(
        [&](char* b, int32_t n) { (Doc->*slot)(b, n); }, Limit, KeyOf(slot));
  }
  std::string Attribute(bool child, const char* name) {
    return ReadThrough(
        [&](char* b, int32_t n) {
          return child ? Doc->GetChildAttribute(name, b, n)
                       : Doc->GetElementAttribute(name, b, n);
        },
        Limit, child ? ChildAttributeKey : ElementAttributeKey);
  }
  std::string AttributeNameAt(int32_t index) {
    return ReadThrough(
        [&](char* b, int32_t n) {
          return Doc->GetAttributeNameAt(index, b, n);
        },
        Limit, AttributeNameKey);
  }

  static char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // The found element's tag name must be the leading part of the searched
  // name, followed by its end or one of " =/[]".
  bool NameAccepts(const std::string& searched, const std::string& found) {
    if (found.size() > searched.size()) return false;
    for (size_t i = 0; i < found.size(); ++i) {
      char a = searched[i], b = found[i];
      if (IgnoreCase ? Fold(a) != Fold(b) : a != b) return false;
    }
    if (found.size() == searched.size()) return true;
    char next = searched[found.size()];
    return next == ' ' || next == '=' || next == '/' || next == '[' ||
           next == ']';
  }
  std::string CaseFlipped(std::string name) {
    if (!IgnoreCase) return name;
    for (char& c : name) {
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
      else if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
  }

  void StoreHere(const std::string& mainName, const std::string& childName) {
    std::string name = "p" + std::to_string(Stored++);
    if (Doc->StorePosition(name.c_str()) != 1) Fail("StorePosition failed");
    Positions.push_back({name, {mainName, childName}});
  }

  void ReadMain() {
    Read(&IXmlDocument::GetElementText);
    Read(&IXmlDocument::GetElementInnerMarkup);
    ReadVoid(&IXmlDocument::GetSubDocument);
    Attribute(false, nullptr);
    for (int32_t i = -1; i < MaxAttributes; ++i) {
      std::string name = AttributeNameAt(i);
      if (name.empty() && i >= 0) break;
      if (!name.empty()) Attribute(false, CaseFlipped(name).c_str());
    }
  }

  // Every node of the current level: under mask 0 (every kind) with the
  // node readers, then under each further mask, where NextNode must give
  // exactly the nodes of the mask-0 walk whose kind is in the mask, in the
  // same order (it scans the same way and only skips the others), so the
  // cursor stands where it stood there and the readers would read the same.
  // Leaves the level's parent unchanged.
  void WalkNodes() {
    std::vector<int32_t> kinds;
    Doc->RewindMain();
    for (size_t steps = 0;; ++steps) {
      if (steps > Limit + 2) Fail("NextNode never reaches the end");
      int32_t kind = Doc->NextNode(0);
      if (kind == 0) break;
      if (kind < 0 || (kind & (kind - 1)) != 0)
        Fail("NextNode answered no single kind");
      if (Doc->GetNodeType() != kind) Fail("GetNodeType differs");
      kinds.push_back(kind);
      Read(&IXmlDocument::GetElementName);
      Read(&IXmlDocument::GetElementText);
      Read(&IXmlDocument::GetChildName);
    }
    for (size_t m = 1; m < 4; ++m) {
      const int32_t mask = LevelMasks[m];
      Doc->RewindMain();
      size_t next = 0;
      for (;;) {
        while (next < kinds.size() && (kinds[next] & mask) == 0) ++next;
        int32_t kind = Doc->NextNode(mask);
        if (kind == 0) break;
        if ((kind & mask) == 0)
          Fail("NextNode answered a kind outside its mask");
        if (next == kinds.size() || kind != kinds[next])
          Fail("NextNode under a mask differs from the walk of every kind");
        if (Doc->GetNodeType() != kind) Fail("GetNodeType differs");
        ++next;
      }
      while (next < kinds.size() && (kinds[next] & mask) == 0) ++next;
      if (next != kinds.size())
        Fail("NextNode under a mask ends before the walk of every kind");
    }
    Doc->RewindMain();
  }

  void WalkLevel(int depth) {
    WalkNodes();
    while (Doc->NextElement(nullptr)) {
      if (Doc->GetNodeType() != NodeElement) Fail("element not current");
      std::string name = Read(&IXmlDocument::GetElementName);
      ReadMain();
      StoreHere(name, "");

      std::vector<std::string> children;
      while (Doc->NextChildElement(nullptr)) {
        std::string child = Read(&IXmlDocument::GetChildName);
        children.push_back(child);
        Read(&IXmlDocument::GetChildText);
        ReadVoid(&IXmlDocument::GetChildSubDocument);
        std::string first = AttributeNameAt(0);
        if (!first.empty()) Attribute(true, first.c_str());
        if (children.size() <= 4) StoreHere(name, child);
      }
      // A search by name finds an element whose name the search accepts.
      for (size_t i = 0; i < children.size() && i < 4; ++i) {
        Doc->RewindChildren();
        std::string searched = CaseFlipped(children[i]);
        if (Doc->NextChildElement(searched.c_str()) != 1)
          Fail("NextChildElement misses a child it listed");
        if (!NameAccepts(searched, Read(&IXmlDocument::GetChildName)))
          Fail("NextChildElement found another name");
      }
      Doc->RewindChildren();

      if (depth < MaxWalkDepth) {
        if (Doc->Descend() != 1) Fail("Descend from an element failed");
        WalkLevel(depth + 1);
        if (Doc->Ascend() != 1) Fail("Ascend after Descend failed");
        if (Read(&IXmlDocument::GetElementName) != name)
          Fail("Ascend does not restore the main element");
        Doc->RewindChildren();
      }
    }
  }

  void RecallAll() {
    if (Doc->StorePosition(nullptr) != 0)
      Fail("StorePosition(null) answered 1");
    if (Doc->RecallPosition(nullptr) != 0)
      Fail("RecallPosition(null) answered 1");
    if (Doc->RecallPosition("never stored") != 0)
      Fail("recalled a name never stored");
    for (const auto& p : Positions) {
      Doc->RewindAll();
      if (Doc->RecallPosition(p.first.c_str()) != 1) Fail("recall failed");
      if (Read(&IXmlDocument::GetElementName) != p.second.first)
        Fail("recalled main element differs");
      if (Read(&IXmlDocument::GetChildName) != p.second.second)
        Fail("recalled child element differs");
    }
  }
};

// A document with NUL bytes cannot pass as a C string; it comes in through
// a file, as LoadFromFile reads any bytes.
bool LoadBytes(IXmlDocument* doc, const std::string& bytes) {
  static std::string path =
      "/tmp/zarvo-fuzz-" + std::to_string(getpid()) + ".xml";
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) Fail("cannot write the scratch file");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  int32_t answer = doc->LoadFromFile(path.c_str());
  unlink(path.c_str());
  return answer == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bool hasNul = bytes.find('\0') != std::string::npos;
  zarvo_fuzz::NewInput();
  for (int32_t options : {0, static_cast<int32_t>(IgnoreNameCase)}) {
    // The index the parser builds is exact for the text, NULs included.
    MarkupDocument parsed;
    parsed.SetOptions(options);
    parsed.TextForTest().Assign(bytes);
    parsed.ParseDocument();
    std::string violation = zarvo_test::CheckIndex(parsed);
    if (!violation.empty()) Fail("index oracle after a parse: " + violation);

    IComponent* c = CreateComponent(XmlDocumentComponentID, 1);
    if (c == nullptr) Fail("CreateComponent failed");
    auto* doc = static_cast<IXmlDocument*>(c);
    doc->SetDocumentOptions(options);
    int32_t wellFormed = hasNul ? (LoadBytes(doc, bytes) ? 1 : 0)
                                : doc->SetDocumentText(bytes.c_str());
    if (wellFormed != doc->IsDocumentWellFormed())
      Fail("the parse answer differs from IsDocumentWellFormed");
    if (doc->GetDocumentOptions() != options) Fail("options changed");

    size_t h = std::hash<std::string>()(bytes);
    Walker w{doc,
             options == IgnoreNameCase,
             bytes.size() + 64,
             {0, -1, Masks[h % MaskCount], Masks[(h / MaskCount) % MaskCount]}};
    std::string text = w.ReadVoid(&IXmlDocument::GetDocumentText);
    if (text != bytes.substr(0, bytes.find('\0')))
      Fail("GetDocumentText differs from the text set");
    w.WalkLevel(0);
    w.RecallAll();
    c->Release();
  }
  return 0;
}
