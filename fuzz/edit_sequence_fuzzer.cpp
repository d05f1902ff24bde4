// fuzz/edit_sequence_fuzzer.cpp
// The input decodes into a starting document and a program of up to 64
// interface calls: navigation, named positions, every insertion, attribute,
// data, sub-document, replacement and removal operation, with names, texts,
// numbers and flags taken from the input. Each call goes to a component
// through the interface and, as the slot table maps it, to a bare engine
// document beside it. After every call:
// - both answer the same and hold the same text (the slot mapping);
// - the engine threw nothing (the slot layer would hide it as a 0);
// - the index oracle accepts the engine's index: every tree invariant, and
//   when the text is well formed, the same index as a fresh parse.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "tests/support/IndexOracle.h"
#include "zarvo/zarvo_xml.h"

using namespace zarvo;
using zarvo_fuzz::Fail;
using zarvo_fuzz::FuzzInput;

namespace {

const int MaxCalls = 64;
const size_t MaxDocument = 1 << 16;

const char* const Names[] = {"a", "b", "r", "item", "x", "A", "n", "a[2]",
                             "x y", ""};
const char* const Texts[] = {
    "",          "v",        "a<b&c",     "x]]>y",        "<a/>",
    "<a><b/></a>", "  <a/>  ", "<a/><b/>",  "<a>",          "hello",
    "&amp;&#65;", "\"q'",    "</a>",      "<!--c-->",     "<?pi x?>",
    "<![CDATA[c]]>", "\r\n  ", "<a x='1'>t</a>", "<b>"};
const int32_t Kinds[] = {NodeText,    NodeBlank,   NodeCData,
                         NodeProcessingInstruction, NodeComment,
                         NodeDeclaration, NodeStrayEndTag, NodeMalformed,
                         NodeElement, NodeEndTag,  NodeError,   NodeEnd};
const uint32_t FlagWords[] = {0,         AsCData,        NoLineBreak,
                              SpacedEmptyTag, KeepReferences, NoEndTag,
                              EscapeQuotes,   ReplaceAllContent,
                              InsertBefore,   AsChild,  AsCData | NoLineBreak};
const uint32_t Modes[] = {0, InsertBefore, AsChild, AsChild | InsertBefore};

template <typename T, size_t N>
const T& Pick(FuzzInput& in, const T (&table)[N]) {
  return table[in.Below(N)];
}

// A text argument: held here so its pointer outlives the call.
struct Argument {
  std::string Text;
  bool Absent = false;
  const char* Get() const { return Absent ? nullptr : Text.c_str(); }
};

Argument NameArgument(FuzzInput& in) {
  Argument a;
  uint8_t choice = in.Byte();
  if (choice < 160) a.Text = Pick(in, Names);
  else if (choice < 168) a.Absent = true;
  else a.Text = in.Text(16);
  a.Text = a.Text.substr(0, a.Text.find('\0'));
  return a;
}

Argument TextArgument(FuzzInput& in) {
  Argument a;
  uint8_t choice = in.Byte();
  if (choice < 128) a.Text = Pick(in, Texts);
  else if (choice < 144) a.Absent = true;
  else a.Text = in.Text(96);
  a.Text = a.Text.substr(0, a.Text.find('\0'));
  return a;
}

uint32_t FlagArgument(FuzzInput& in) {
  uint8_t choice = in.Byte();
  if (choice < 200) return Pick(in, FlagWords) | Pick(in, FlagWords);
  return in.Word();
}

int32_t IntArgument(FuzzInput& in) {
  switch (in.Byte() % 4) {
    case 0: return 0;
    case 1: return -1;
    case 2: return INT32_MIN;
    default: return static_cast<int32_t>(in.Word());
  }
}

uint32_t Caller(uint32_t flags) { return flags & ~ReplaceAllContent; }

struct Pair {
  IXmlDocument* Component;
  MarkupDocument& Engine;
  // ZARVO_FUZZ_TRACE=1 prints every call and the text after it.
  bool Trace = getenv("ZARVO_FUZZ_TRACE") != nullptr;

  // The engine side of one call; an exception is a finding, since the
  // slot layer would answer 0 over a document the call may have left half
  // changed.
  template <typename Call>
  int32_t Engine1(const char* what, Call call) {
    try {
      return call() ? 1 : 0;
    } catch (const std::exception& e) {
      Fail(std::string(what) + ": the engine threw " + e.what());
    }
  }

  void Same(const char* what, int32_t component, int32_t engine) {
    if (component != engine)
      Fail(std::string(what) + ": component answered " +
           std::to_string(component) + ", engine " + std::to_string(engine));
  }

  // One call of the program.
  void Step(FuzzInput& in) {
    MarkupDocument& d = Engine;
    IXmlDocument* c = Component;
    uint32_t op = in.Below(44);
    Argument name, text;
    uint32_t flags = 0;
    int32_t value = 0;
    switch (op) {
      case 0: case 1: {
        name = NameArgument(in);
        bool child = op == 1;
        int32_t a = child ? c->NextChildElement(name.Get())
                          : c->NextElement(name.Get());
        int32_t b = Engine1("NextElement", [&] {
          return child ? d.NextChildElement(name.Get())
                       : d.NextElement(name.Get());
        });
        Same("NextElement", a, b);
        break;
      }
      case 2: Same("Descend", c->Descend(), d.Descend() ? 1 : 0); break;
      case 3: Same("Ascend", c->Ascend(), d.Ascend() ? 1 : 0); break;
      case 4: c->RewindChildren(); d.RewindChildren(); break;
      case 5: c->RewindMain(); d.RewindMain(); break;
      case 6: c->RewindAll(); d.RewindAll(); break;
      case 7: case 8: {
        int32_t mask = op == 7 ? Pick(in, Kinds) : static_cast<int32_t>(in.Word());
        int32_t a = c->NextNode(mask);
        int32_t b;
        try {
          b = d.NextNode(mask);
        } catch (const std::exception& e) {
          Fail(std::string("NextNode: the engine threw ") + e.what());
        }
        Same("NextNode", a, b);
        break;
      }
      case 9: case 10: {
        name = NameArgument(in);
        bool store = op == 9;
        int32_t a = store ? c->StorePosition(name.Get())
                          : c->RecallPosition(name.Get());
        int32_t b = Engine1("StorePosition", [&] {
          return store ? d.StorePosition(name.Get())
                       : d.RecallPosition(name.Get());
        });
        Same("Store/RecallPosition", a, b);
        break;
      }
      case 11: case 12: case 13: case 14: {  // element with data
        name = NameArgument(in);
        text = TextArgument(in);
        flags = FlagArgument(in);
        uint32_t mode = Modes[op - 11];
        int32_t a = 0;
        switch (op) {
          case 11: a = c->AddElement(name.Get(), text.Get(), flags); break;
          case 12: a = c->InsertElement(name.Get(), text.Get(), flags); break;
          case 13: a = c->AddChildElement(name.Get(), text.Get(), flags); break;
          case 14: a = c->InsertChildElement(name.Get(), text.Get(), flags); break;
        }
        Same("PlaceElement", a, Engine1("PlaceElement", [&] {
               return d.PlaceElement(name.Get(), text.Get(),
                                     Caller(flags) | mode);
             }));
        break;
      }
      case 15: case 16: case 17: case 18: {  // element with a number
        name = NameArgument(in);
        value = IntArgument(in);
        flags = FlagArgument(in);
        uint32_t mode = Modes[op - 15];
        int32_t a = 0;
        switch (op) {
          case 15: a = c->AddElementInt(name.Get(), value, flags); break;
          case 16: a = c->InsertElementInt(name.Get(), value, flags); break;
          case 17: a = c->AddChildElementInt(name.Get(), value, flags); break;
          case 18: a = c->InsertChildElementInt(name.Get(), value, flags); break;
        }
        Same("PlaceElementInt", a, Engine1("PlaceElementInt", [&] {
               return d.PlaceElement(name.Get(), DecimalText(value).c_str(),
                                     Caller(flags) | mode);
             }));
        break;
      }
      case 19: case 20: case 21: case 22: {  // attributes, Set and Put
        name = NameArgument(in);
        text = TextArgument(in);
        bool child = op >= 21;
        bool put = (op % 2) == 0;
        ElementIndex e = child ? d.ChildPosition : d.MainPosition;
        int32_t a = child ? (put ? c->PutChildAttribute(name.Get(), text.Get())
                                 : c->SetChildAttribute(name.Get(), text.Get()))
                          : (put ? c->PutAttribute(name.Get(), text.Get())
                                 : c->SetAttribute(name.Get(), text.Get()));
        Same("SetAttribute", a, Engine1("SetAttribute", [&] {
               return d.SetAttributeValue(e, name.Get(), text.Get());
             }));
        break;
      }
      case 23: case 24: {  // attributes with a number
        name = NameArgument(in);
        value = IntArgument(in);
        bool child = op == 24;
        ElementIndex e = child ? d.ChildPosition : d.MainPosition;
        int32_t a = child ? c->SetChildAttributeInt(name.Get(), value)
                          : c->PutAttributeInt(name.Get(), value);
        Same("SetAttributeInt", a, Engine1("SetAttributeInt", [&] {
               return d.SetAttributeValue(e, name.Get(),
                                          DecimalText(value).c_str());
             }));
        break;
      }
      case 25: case 26: case 27: case 28: {  // sub-documents
        text = TextArgument(in);
        uint32_t mode = Modes[op - 25];
        int32_t a = 0;
        switch (op) {
          case 25: a = c->AddSubDocument(text.Get()); break;
          case 26: a = c->InsertSubDocument(text.Get()); break;
          case 27: a = c->AddChildSubDocument(text.Get()); break;
          case 28: a = c->InsertChildSubDocument(text.Get()); break;
        }
        Same("PlaceSubDocument", a, Engine1("PlaceSubDocument", [&] {
               return d.PlaceSubDocument(text.Get(), mode);
             }));
        break;
      }
      case 29: case 30: {  // nodes
        int32_t kind = in.Byte() < 240 ? Pick(in, Kinds)
                                       : static_cast<int32_t>(in.Word());
        text = TextArgument(in);
        bool before = op == 30;
        int32_t a = before ? c->InsertNode(kind, text.Get())
                           : c->AddNode(kind, text.Get());
        Same("PlaceNode", a, Engine1("PlaceNode", [&] {
               return d.PlaceNode(kind, text.Get(), before ? InsertBefore : 0);
             }));
        break;
      }
      case 31:
        Same("RemoveElement", c->RemoveElement(),
             Engine1("RemoveElement", [&] { return d.RemoveElement(); }));
        break;
      case 32:
        Same("RemoveChildElement", c->RemoveChildElement(),
             Engine1("RemoveChildElement",
                     [&] { return d.RemoveChildElement(); }));
        break;
      case 33:
        Same("RemoveNode", c->RemoveNode(),
             Engine1("RemoveNode", [&] { return d.RemoveCurrentNode(); }));
        break;
      case 34: case 35: {  // data with a number
        value = IntArgument(in);
        bool child = op == 35;
        ElementIndex e = child ? d.ChildPosition : d.MainPosition;
        int32_t a = child ? c->SetChildTextInt(value)
                          : c->SetElementTextInt(value);
        Same("SetElementTextInt", a, Engine1("SetElementTextInt", [&] {
               return d.SetElementData(e, DecimalText(value).c_str(), 0);
             }));
        break;
      }
      case 36: case 37: {  // data
        text = TextArgument(in);
        flags = FlagArgument(in);
        bool child = op == 37;
        ElementIndex e = child ? d.ChildPosition : d.MainPosition;
        int32_t a = child ? c->SetChildText(text.Get(), flags)
                          : c->SetElementText(text.Get(), flags);
        Same("SetElementText", a, Engine1("SetElementText", [&] {
               return d.SetElementData(e, text.Get(), Caller(flags));
             }));
        break;
      }
      case 38: {
        text = TextArgument(in);
        Same("ReplaceElementContent", c->ReplaceElementContent(text.Get()),
             Engine1("ReplaceElementContent",
                     [&] { return d.ReplaceElementContent(text.Get()); }));
        break;
      }
      case 39: {
        text = TextArgument(in);
        Same("SetDocumentText", c->SetDocumentText(text.Get()),
             Engine1("SetDocumentText",
                     [&] { return d.SetDocumentText(text.Get()); }));
        break;
      }
      case 40: {
        int32_t options = in.Byte() < 200 ? (in.Byte() & 1 ? IgnoreNameCase : 0)
                                          : static_cast<int32_t>(in.Word());
        // The index answers to the options of the parse that built it, so
        // new options come with a parse of the current text.
        c->SetDocumentOptions(options);
        d.DocumentOptions = options;
        std::string current(d.GetDocumentText());
        Same("SetDocumentText", c->SetDocumentText(current.c_str()),
             Engine1("SetDocumentText",
                     [&] { return d.SetDocumentText(current.c_str()); }));
        break;
      }
      default:  // readers
        CompareReaders(in);
        break;
    }
    if (Trace) {
      fprintf(stderr, "call %u name=%s text=%s flags=0x%x value=%d\n  -> %s\n",
              op, name.Absent ? "(null)" : ("\"" + name.Text + "\"").c_str(),
              text.Absent ? "(null)" : ("\"" + text.Text + "\"").c_str(), flags,
              value, std::string(d.GetDocumentText()).c_str());
    }
  }

  void CompareReaders(FuzzInput& in) {
    MarkupDocument& d = Engine;
    size_t limit = d.GetDocumentText().size() + 16;
    auto read = [&](int32_t (IXmlDocument::*slot)(char*, int32_t)) {
      return zarvo_fuzz::ReadThrough(
          [&](char* b, int32_t n) { return (Component->*slot)(b, n); }, limit);
    };
    auto same = [&](const char* what, const std::string& a,
                    const std::string& b) {
      if (a != b) Fail(std::string(what) + ": component and engine differ");
    };
    same("GetElementName", read(&IXmlDocument::GetElementName),
         d.ReadNodeName());
    same("GetChildName", read(&IXmlDocument::GetChildName),
         d.TagNameOf(d.ChildPosition));
    same("GetElementText", read(&IXmlDocument::GetElementText),
         d.ReadElementData(d.MainPosition));
    same("GetChildText", read(&IXmlDocument::GetChildText),
         d.ReadElementData(d.ChildPosition));
    same("GetElementInnerMarkup", read(&IXmlDocument::GetElementInnerMarkup),
         d.ReadInnerMarkup(d.MainPosition));
    Argument name = NameArgument(in);
    std::string attribute = zarvo_fuzz::ReadThrough(
        [&](char* b, int32_t n) {
          return Component->GetElementAttribute(name.Get(), b, n);
        },
        limit);
    same("GetElementAttribute", attribute,
         d.ReadAttribute(d.MainPosition, name.Get()));
    int32_t index = static_cast<int32_t>(in.Below(6)) - 1;
    std::string attributeName = zarvo_fuzz::ReadThrough(
        [&](char* b, int32_t n) {
          return Component->GetAttributeNameAt(index, b, n);
        },
        limit);
    same("GetAttributeNameAt", attributeName, d.ReadAttributeName(index));
    std::string sub = zarvo_fuzz::ReadCopied(
        [&](char* b, int32_t n) { Component->GetChildSubDocument(b, n); },
        limit);
    same("GetChildSubDocument", sub, d.ReadSubDocument(d.ChildPosition));
    Same("GetNodeType", Component->GetNodeType(), d.GetNodeType());
    Same("IsDocumentWellFormed", Component->IsDocumentWellFormed(),
         d.IsDocumentWellFormed() ? 1 : 0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  zarvo_fuzz::NewInput();
  int32_t options = (in.Byte() & 1) != 0 ? IgnoreNameCase : 0;
  std::string start = in.Text(1024);
  start = start.substr(0, start.find('\0'));

  IComponent* component = CreateComponent(XmlDocumentComponentID, 2);
  if (component == nullptr) Fail("CreateComponent failed");
  MarkupDocument engine;
  Pair pair{static_cast<IXmlDocument*>(component), engine};
  if (pair.Trace) fprintf(stderr, "start: %s\n", start.c_str());
  pair.Component->SetDocumentOptions(options);
  engine.DocumentOptions = options;
  pair.Same("SetDocumentText", pair.Component->SetDocumentText(start.c_str()),
            engine.SetDocumentText(start.c_str()) ? 1 : 0);

  for (int call = 0; call < MaxCalls && !in.Empty(); ++call) {
    pair.Step(in);
    std::string text = zarvo_fuzz::ReadCopied(
        [&](char* b, int32_t n) { pair.Component->GetDocumentText(b, n); },
        engine.GetDocumentText().size() + 16);
    if (text != engine.GetDocumentText())
      Fail("component and engine hold different texts");
    std::string violation = zarvo_test::CheckIndex(engine);
    if (!violation.empty()) Fail("index oracle: " + violation);
    if (engine.GetDocumentText().size() > MaxDocument) break;
  }
  component->Release();
  return 0;
}
