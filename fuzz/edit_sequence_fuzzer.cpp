// fuzz/edit_sequence_fuzzer.cpp
// The input decodes into a starting document and a program of up to 64
// interface calls: navigation, named positions, every insertion, attribute,
// data, sub-document, replacement and removal operation, with names, texts,
// numbers and flags taken from the input. Each call goes to a component
// through the interface and, as the slot table maps it, to a bare engine
// document beside it. After every call:
// - both answer the same and hold the same text (the slot mapping);
// - a starting text loaded from a file keeps its first NUL and everything
//   behind it, whatever is edited in front, and every call acts on it as
//   on its twin, the same markup without the NUL (answers, reads, cursor,
//   markup in front of the NUL);
// - the engine threw nothing (the slot layer would hide it as a 0);
// - the index oracle accepts the engine's index: every tree invariant, and
//   the same index as a fresh parse of the text, well formed or not.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tests/support/EditProgram.h"
#include "tests/support/FuzzSupport.h"
#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Removal.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/IndexOracle.h"
#include "zarvo/zarvo_xml.h"
#include "tests/support/ReadAsText.h"

using namespace zarvo;
using namespace zarvo_fuzz;

namespace {

uint32_t Caller(uint32_t flags) {
  return flags & ~ReplaceAllContent;
}

const uint32_t Modes[] = {0, InsertBefore, AsChild, AsChild | InsertBefore};

// The engine's side of a call, as the slot table maps it.
CallResult CallEngine(MarkupDocument& d, const EditCall& call) {
  CallResult r;
  const char* name = call.Name.Get();
  const char* data = call.Text.Get();
  const uint32_t op = call.Op;
  int32_t& a = r.Answer;
  switch (op) {
    case OpNextElement:
      a = d.NextElement(name);
      break;
    case OpNextChildElement:
      a = d.NextChildElement(name);
      break;
    case OpDescend:
      a = d.Descend();
      break;
    case OpAscend:
      a = d.Ascend();
      break;
    case OpRewindChildren:
      d.RewindChildren();
      break;
    case OpRewindMain:
      d.RewindMain();
      break;
    case OpRewindAll:
      d.RewindAll();
      break;
    case OpNextNodeKind:
    case OpNextNodeMask:
      a = d.NextNode(call.Number);
      break;
    case OpStorePosition:
      a = d.StorePosition(name);
      break;
    case OpRecallPosition:
      a = d.RecallPosition(name);
      break;
    case OpAddElement:
    case OpInsertElement:
    case OpAddChildElement:
    case OpInsertChildElement:
      a = Insertion(d).PlaceElement(
          name, data, Caller(call.Flags) | Modes[op - OpAddElement]);
      break;
    case OpAddElementInt:
    case OpInsertElementInt:
    case OpAddChildElementInt:
    case OpInsertChildElementInt:
      a = Insertion(d).PlaceElement(
          name, DecimalText(call.Value).c_str(),
          Caller(call.Flags) | Modes[op - OpAddElementInt]);
      break;
    case OpSetAttribute:
    case OpPutAttribute:
      a = AttributeDataEdit(d).SetAttributeValue(Target::Main, name, data);
      break;
    case OpSetChildAttribute:
    case OpPutChildAttribute:
      a = AttributeDataEdit(d).SetAttributeValue(Target::Child, name, data);
      break;
    case OpAttributeInt:
    case OpChildAttributeInt:
      a = AttributeDataEdit(d).SetAttributeValue(
          op == OpAttributeInt ? Target::Main : Target::Child, name,
          DecimalText(call.Value).c_str());
      break;
    case OpAddSubDocument:
    case OpInsertSubDocument:
    case OpAddChildSubDocument:
    case OpInsertChildSubDocument:
      a = SubDocumentEdit(d).PlaceSubDocument(data,
                                              Modes[op - OpAddSubDocument]);
      break;
    case OpAddNode:
    case OpInsertNode:
      a = Insertion(d).PlaceNode(call.Number, data,
                                 op == OpInsertNode ? InsertBefore : 0);
      break;
    case OpRemoveElement:
      a = Removal(d).RemoveElement(Target::Main);
      break;
    case OpRemoveChildElement:
      a = Removal(d).RemoveElement(Target::Child);
      break;
    case OpRemoveNode:
      a = Removal(d).RemoveCurrentNode();
      break;
    case OpElementTextInt:
    case OpChildTextInt:
      a = AttributeDataEdit(d).SetElementData(
          op == OpElementTextInt ? Target::Main : Target::Child,
          DecimalText(call.Value).c_str(), 0);
      break;
    case OpElementText:
    case OpChildText:
      a = AttributeDataEdit(d).SetElementData(
          op == OpElementText ? Target::Main : Target::Child, data,
          Caller(call.Flags));
      break;
    case OpReplaceElementContent:
      a = SubDocumentEdit(d).ReplaceElementContent(data);
      break;
    case OpSetDocumentText:
      a = d.SetDocumentText(data);
      break;
    case OpSetOptions: {
      d.SetOptions(call.Number);
      std::string current(d.GetDocumentText());
      a = d.SetDocumentText(current.c_str());
      break;
    }
    default:  // readers, in the order of CallComponent
      r.Texts = {
          zarvo_test::NodeName(d),
          zarvo_test::TagName(d, DocumentView(d).Cursor().ChildPosition()),
          zarvo_test::ElementData(d, Target::Main),
          zarvo_test::ElementData(d, Target::Child),
          d.ReadInnerMarkup(Target::Main),
          zarvo_test::Attribute(d, Target::Main, name),
          zarvo_test::AttributeName(d, call.Number),
          d.ReadSubDocument(Target::Child)};
      r.Numbers = {d.GetNodeType(), d.IsDocumentWellFormed() ? 1 : 0};
      break;
  }
  return r;
}

// One call on both sides. An exception from the engine is a finding, since
// the slot layer would answer 0 over a document the call may have left half
// changed.
CallResult Step(IXmlDocument* component, MarkupDocument& engine,
                const EditCall& call) {
  CallResult a =
      CallComponent(component, call, std::string(engine.GetDocumentText()));
  CallResult b;
  try {
    b = CallEngine(engine, call);
  } catch (const std::exception& e) {
    Fail("call " + std::to_string(call.Op) + ": the engine threw " + e.what());
  }
  if (a.Answer != b.Answer)
    Fail("call " + std::to_string(call.Op) + ": component answered " +
         std::to_string(a.Answer) + ", engine " + std::to_string(b.Answer));
  for (size_t i = 0; i < a.Texts.size(); ++i)
    if (a.Texts[i] != b.Texts[i])
      Fail("reader " + std::to_string(i) + ": component and engine differ");
  if (a.Numbers != b.Numbers)
    Fail("GetNodeType or IsDocumentWellFormed: component and engine differ");
  return b;
}

// The call that Step made on the engine, made on its twin without the NUL:
// the same answer, reads, cursor, and markup in front of the NUL.
void StepTwin(const MarkupDocument& engine, const CallResult& a,
              MarkupDocument& twin, const EditCall& call) {
  CallResult b;
  try {
    b = CallEngine(twin, call);
  } catch (const std::exception& e) {
    Fail("call " + std::to_string(call.Op) + " on the twin: the engine threw " +
         e.what());
  }
  if (a.Answer != b.Answer || a.Texts != b.Texts || a.Numbers != b.Numbers)
    Fail("call " + std::to_string(call.Op) + ": the twin answers differently");
  const std::string_view whole = engine.GetDocumentText();
  if (whole.substr(0, whole.find('\0')) != twin.GetDocumentText())
    Fail("call " + std::to_string(call.Op) +
         ": the markup in front of the NUL differs from its twin's");
  const DocumentCursor& x = DocumentView(engine).Cursor();
  const DocumentCursor& y = DocumentView(twin).Cursor();
  if (x.ParentPosition() != y.ParentPosition() ||
      x.MainPosition() != y.MainPosition() ||
      x.ChildPosition() != y.ChildPosition() || x.NodeKind() != y.NodeKind() ||
      x.NodeOffset() != y.NodeOffset() || x.NodeLength() != y.NodeLength())
    Fail("call " + std::to_string(call.Op) +
         ": the cursor differs from its twin's");
  if (engine.IsDocumentWellFormed() != twin.IsDocumentWellFormed())
    Fail("IsDocumentWellFormed differs from the twin's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  zarvo_fuzz::NewInput();
  EditStart start = DecodeStart(in);
  // ZARVO_FUZZ_TRACE=1 prints every call and the text after it.
  const bool trace = getenv("ZARVO_FUZZ_TRACE") != nullptr;

  IComponent* created = CreateComponent(XmlDocumentComponentID, 2);
  if (created == nullptr) Fail("CreateComponent failed");
  IXmlDocument* component = static_cast<IXmlDocument*>(created);
  MarkupDocument engine;
  if (trace) fprintf(stderr, "start: %s\n", start.Text.c_str());
  component->SetDocumentOptions(start.Options);
  engine.SetOptions(start.Options);
  if (start.Loaded) {
    const std::string path = WriteScratchFile(start.Text);
    const int32_t answer = component->LoadFromFile(path.c_str());
    const bool loaded = engine.LoadFromFile(path.c_str());
    remove(path.c_str());
    if (answer != (loaded ? 1 : 0))
      Fail("LoadFromFile: component and engine answer differently");
    if (engine.GetDocumentText() != start.Text)
      Fail("LoadFromFile did not take the file byte for byte");
  } else if (component->SetDocumentText(start.Text.c_str()) !=
             (engine.SetDocumentText(start.Text.c_str()) ? 1 : 0)) {
    Fail("SetDocumentText: component and engine answer differently");
  }
  // A NUL ends the markup; it and everything behind it stay as loaded,
  // whatever is edited in front of it, until a new text is set.
  const size_t nul = start.Text.find('\0');
  std::string tail = start.Loaded && nul != std::string::npos
                         ? start.Text.substr(nul)
                         : std::string();
  // Its twin: the same markup without the NUL. Every call must act on both
  // alike, since the markup ends at the NUL.
  MarkupDocument twin;
  twin.SetOptions(start.Options);
  if (!tail.empty()) twin.SetDocumentText(start.Text.c_str());

  for (int call = 0; call < zarvo_fuzz::MaxCalls && !in.Empty(); ++call) {
    EditCall next = DecodeCall(in);
    const CallResult answered = Step(component, engine, next);
    if (trace) {
      const Argument& n = next.Name;
      const Argument& t = next.Text;
      fprintf(stderr, "call %u name=%s text=%s flags=0x%x value=%d\n  -> %s\n",
              next.Op, n.Absent ? "(null)" : ("\"" + n.Text + "\"").c_str(),
              t.Absent ? "(null)" : ("\"" + t.Text + "\"").c_str(), next.Flags,
              next.Value, std::string(engine.GetDocumentText()).c_str());
    }
    if (!tail.empty()) StepTwin(engine, answered, twin, next);
    if (next.Op == OpSetDocumentText || next.Op == OpSetOptions) tail.clear();
    const std::string_view whole = engine.GetDocumentText();
    const size_t end = std::min(whole.find('\0'), whole.size());
    if (whole.substr(end) != tail)
      Fail("the text from the first NUL on changed");
    std::string text = zarvo_fuzz::ComponentText(component, whole.size() + 16);
    if (text != whole.substr(0, end))
      Fail("component and engine hold different texts");
    std::string violation =
        zarvo_test::CheckIndex(engine, zarvo_test::CompareAlways);
    if (!violation.empty()) Fail("index oracle: " + violation);
    if (engine.GetDocumentText().size() > zarvo_fuzz::MaxDocument) break;
  }
  created->Release();
  return 0;
}
