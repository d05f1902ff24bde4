// tests/support/EditProgram.h
// How bytes decode into an edit program: the options and the starting
// document, then up to MaxCalls interface calls with their names, texts,
// numbers and flags. The decoding never depends on the document, so a
// program means the same calls wherever it runs. The edit-sequence fuzzer
// and the result trace share it: both read a corpus file alike.
#ifndef ZARVO_TESTS_SUPPORT_EDITPROGRAM_H
#define ZARVO_TESTS_SUPPORT_EDITPROGRAM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/FuzzSupport.h"
#include "zarvo/zarvo_xml.h"

namespace zarvo_fuzz {

const int MaxCalls = 64;
// A program stops once the text grows past this.
const size_t MaxDocument = 1 << 16;

// Operations of a call (its Op); the cases of one kind are consecutive.
enum EditOp : uint32_t {
  OpNextElement = 0,
  OpNextChildElement,
  OpDescend,
  OpAscend,
  OpRewindChildren,
  OpRewindMain,
  OpRewindAll,
  OpNextNodeKind,
  OpNextNodeMask,
  OpStorePosition,
  OpRecallPosition,
  OpAddElement,
  OpInsertElement,
  OpAddChildElement,
  OpInsertChildElement,
  OpAddElementInt,
  OpInsertElementInt,
  OpAddChildElementInt,
  OpInsertChildElementInt,
  OpSetAttribute,
  OpPutAttribute,
  OpSetChildAttribute,
  OpPutChildAttribute,
  OpAttributeInt,
  OpChildAttributeInt,
  OpAddSubDocument,
  OpInsertSubDocument,
  OpAddChildSubDocument,
  OpInsertChildSubDocument,
  OpAddNode,
  OpInsertNode,
  OpRemoveElement,
  OpRemoveChildElement,
  OpRemoveNode,
  OpElementTextInt,
  OpChildTextInt,
  OpElementText,
  OpChildText,
  OpReplaceElementContent,
  OpSetDocumentText,
  OpSetOptions,
  OpRead,  // this and every higher number read
  OpCount = 44
};

// A text argument: held here so its pointer outlives the call.
struct Argument {
  std::string Text;
  bool Absent = false;
  const char* Get() const { return Absent ? nullptr : Text.c_str(); }
};

struct EditCall {
  uint32_t Op = 0;
  Argument Name;
  Argument Text;
  uint32_t Flags = 0;
  int32_t Value = 0;
  // The kind mask of NextNode, the kind of AddNode and InsertNode, the
  // options of OpSetOptions, the attribute index of the readers.
  int32_t Number = 0;
};

// The first byte of a program: bit 0 IgnoreNameCase, bit 1 FitLineBreaks,
// bit 2 a starting text loaded from a file, NUL bytes kept (a text that
// holds a NUL can reach a document only that way).
struct EditStart {
  int32_t Options = 0;
  std::string Text;  // without Loaded: cut at its first NUL
  bool Loaded = false;
};

EditStart DecodeStart(FuzzInput& in);

// Gives the component the starting document: its options, then the text
// set or, for a Loaded start, written to a scratch file and loaded.
// Answers what SetDocumentText or LoadFromFile answered.
int32_t StartComponent(zarvo::IXmlDocument* component, const EditStart& start);
// The scratch file a Loaded start goes through, written with bytes.
std::string WriteScratchFile(const std::string& bytes);
EditCall DecodeCall(FuzzInput& in);

// The component's side of a call: its answer (0 for the slots that answer
// nothing) and, for OpRead, every text and number read, in a fixed order.
struct CallResult {
  int32_t Answer = 0;
  std::vector<std::string> Texts;
  std::vector<int32_t> Numbers;
};

// Makes the call through the component's slots. `text` is the document
// text before the call: OpSetOptions parses it again under the new options
// (the index answers to the options of the parse that built it), and its
// size, plus `hidden`, bounds every text read (hidden: room for text behind
// a NUL, which the component's whole text does not show).
CallResult CallComponent(zarvo::IXmlDocument* component, const EditCall& call,
                         const std::string& text, size_t hidden = 0);

// The whole document text through GetDocumentText; `size` bounds it.
std::string ComponentText(zarvo::IXmlDocument* component, size_t size);

}  // namespace zarvo_fuzz

#endif
