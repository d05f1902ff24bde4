// tools/SlotTable.h
// Every operation of IXmlDocument as a call script names it: its slot, the
// kinds of its arguments and of its answer, and the call itself.
#ifndef ZARVO_TOOLS_SLOTTABLE_H
#define ZARVO_TOOLS_SLOTTABLE_H

#include <cstdint>
#include <string>
#include <vector>

#include "zarvo/zarvo_xml.h"

namespace zarvo_tool {

// One argument as the script gave it.
struct CallArgument {
  bool IsNull = false;  // the word null in place of a text
  std::string Text;
  int32_t Number = 0;
};

struct CallArguments {
  std::vector<CallArgument> Values;
  const char* T(size_t i) const {
    return Values[i].IsNull ? nullptr : Values[i].Text.c_str();
  }
  int32_t N(size_t i) const { return Values[i].Number; }
  uint32_t U(size_t i) const { return static_cast<uint32_t>(Values[i].Number); }
};

// Argument kinds, one letter each in SlotOperation::Arguments:
//   T text ("..." or null)   I integer   F edit flags   K node kind
//   M node kind mask         O document options
// Answer kinds:
enum class Answer {
  Boolean,   // 1 or 0
  Integer,   // a number
  Kind,      // a node kind
  None,      // nothing
  Text,      // boolean plus the text copied into the buffer
  TextOnly,  // the text copied into the buffer, no answer of its own
  Released   // nothing; the component is gone afterwards
};

using SlotCall = int32_t (*)(zarvo::IXmlDocument* document,
                             const CallArguments& args, char* buffer,
                             int32_t length);

struct SlotOperation {
  const char* Name;
  int Slot;
  const char* Arguments;      // argument kinds, see above
  const char* ArgumentNames;  // for help, separated by blanks
  Answer Result;
  SlotCall Call;
};

// The 61 operations of slots 0 to 60, in slot order.
const std::vector<SlotOperation>& SlotOperations();
// The operation of that exact name, or null.
const SlotOperation* FindSlotOperation(const std::string& name);

// Names of node kinds, edit flags and document options, for reading
// arguments and showing answers.
struct NamedValue {
  const char* Name;
  int32_t Value;
};
const std::vector<NamedValue>& NodeKindNames();
const std::vector<NamedValue>& EditFlagNames();
const std::vector<NamedValue>& DocumentOptionNames();
// The name of a node kind, or null for a value that is none.
const char* NodeKindName(int32_t kind);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_SLOTTABLE_H
