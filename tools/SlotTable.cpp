// tools/SlotTable.cpp
// The slot table as the host sees it. Each entry calls its operation
// through the interface pointer, so the compiler's virtual call reaches
// exactly that slot of the module's vtable.
#include "SlotTable.h"

namespace zarvo_tool {

using D = zarvo::IXmlDocument;
using A = CallArguments;

// Maps the operation names of a call script to calls on a document, and named constants to their
// numbers. Each row pairs a description (slot, argument letters, answer kind) with a lambda that
// captures nothing, so it converts to the plain SlotCall pointer and all rows share one signature.
// A caller finds a row, fills CallArguments with one value per argument letter, in that order, and
// invokes Call with the document, a buffer and its length. The tables are function-local statics,
// built on first use and kept until exit, so the references and row pointers handed out stay
// valid.
const std::vector<SlotOperation>& SlotOperations() {
  static const std::vector<SlotOperation> operations = {
      {"GetComponentID", 0, "", "", Answer::Integer,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         // The slot number in a row only describes it. The method named here decides which slot is
         // reached, so changing the number alone does not redirect the call; the two must be
         // changed together.
         return d->GetComponentID();
       }},
      {"GetComponentVersion", 1, "", "", Answer::Integer,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         return d->GetComponentVersion();
       }},
      {"Release", 2, "", "", Answer::Released,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         // The comma expression drops whatever Release yields and returns a fixed 0. The document
         // pointer must not be used after this call, which is why the row has the answer kind
         // Released instead of None.
         return (d->Release(), 0);
       }},
      {"LoadFromFile", 3, "T", "path", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // T(0) reads Values[0] without a bounds check, so the caller must have stored as many
         // values as the row has argument letters. The script word null arrives as a null pointer,
         // while an empty text arrives as a pointer to an empty string; the slot sees the
         // difference.
         return d->LoadFromFile(a.T(0));
       }},
      {"SetDocumentText", 4, "T", "markup", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->SetDocumentText(a.T(0));
       }},
      {"IsDocumentWellFormed", 5, "", "", Answer::Boolean,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         // With no argument letters the argument list is not read, so it may be empty.
         return d->IsDocumentWellFormed();
       }},
      {"NextElement", 6, "T", "name", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->NextElement(a.T(0));
       }},
      {"NextChildElement", 7, "T", "name", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->NextChildElement(a.T(0));
       }},
      {"Descend", 8, "", "", Answer::Boolean,
       [](D* d, const A&, char*, int32_t) -> int32_t { return d->Descend(); }},
      {"Ascend", 9, "", "", Answer::Boolean,
       [](D* d, const A&, char*, int32_t) -> int32_t { return d->Ascend(); }},
      {"RewindChildren", 10, "", "", Answer::None,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         // The 0 only fills the return type that the rows share. Answer::None tells the caller not
         // to read it as a Boolean "no".
         return (d->RewindChildren(), 0);
       }},
      {"RewindMain", 11, "", "", Answer::None,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         return (d->RewindMain(), 0);
       }},
      {"RewindAll", 12, "", "", Answer::None,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         return (d->RewindAll(), 0);
       }},
      {"GetElementName", 13, "", "", Answer::Text,
       [](D* d, const A&, char* b, int32_t n) -> int32_t {
         // A Text row gives two results: the characters in b and the slot's own answer as the
         // return value. Buffer and length pass through unchanged, so n must not exceed the room
         // that b really has.
         return d->GetElementName(b, n);
       }},
      {"GetChildName", 14, "", "", Answer::Text,
       [](D* d, const A&, char* b, int32_t n) -> int32_t {
         return d->GetChildName(b, n);
       }},
      {"GetElementText", 15, "", "", Answer::Text,
       [](D* d, const A&, char* b, int32_t n) -> int32_t {
         return d->GetElementText(b, n);
       }},
      {"GetChildText", 16, "", "", Answer::Text,
       [](D* d, const A&, char* b, int32_t n) -> int32_t {
         return d->GetChildText(b, n);
       }},
      {"GetElementInnerMarkup", 17, "", "", Answer::Text,
       [](D* d, const A&, char* b, int32_t n) -> int32_t {
         return d->GetElementInnerMarkup(b, n);
       }},
      {"GetElementAttribute", 18, "T", "name", Answer::Text,
       [](D* d, const A& a, char* b, int32_t n) -> int32_t {
         // The buffer and its length are not script arguments and have no letter. The row
         // therefore says just "T", although the slot takes three parameters.
         return d->GetElementAttribute(a.T(0), b, n);
       }},
      {"GetChildAttribute", 19, "T", "name", Answer::Text,
       [](D* d, const A& a, char* b, int32_t n) -> int32_t {
         return d->GetChildAttribute(a.T(0), b, n);
       }},
      {"GetAttributeNameAt", 20, "I", "index", Answer::Text,
       [](D* d, const A& a, char* b, int32_t n) -> int32_t {
         // The index is passed on as given, with no range check here, so a negative or too large
         // one reaches the slot.
         return d->GetAttributeNameAt(a.N(0), b, n);
       }},
      {"NextNode", 21, "M", "kindMask", Answer::Kind,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // The return value is a node kind, not a yes or no. NodeKindName turns it into a word and
         // gives null for 0.
         return d->NextNode(a.N(0));
       }},
      {"GetNodeType", 22, "", "", Answer::Kind,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         return d->GetNodeType();
       }},
      {"StorePosition", 23, "T", "name", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->StorePosition(a.T(0));
       }},
      {"RecallPosition", 24, "T", "name", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->RecallPosition(a.T(0));
       }},
      {"GetDocumentOptions", 25, "", "", Answer::Integer,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         return d->GetDocumentOptions();
       }},
      {"SetDocumentOptions", 26, "O", "options", Answer::None,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // The options go through N as a signed number, unlike edit flags, which go through U.
         return (d->SetDocumentOptions(a.N(0)), 0);
       }},
      {"SaveToFile", 27, "T", "path", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->SaveToFile(a.T(0));
       }},
      {"GetDocumentText", 28, "", "", Answer::TextOnly,
       [](D* d, const A&, char* b, int32_t n) -> int32_t {
         // Here the 0 says nothing about success. A caller can judge the outcome only from the
         // buffer, so it should prepare the buffer in a way that shows whether text was written.
         return (d->GetDocumentText(b, n), 0);
       }},
      {"AddElementInt", 29, "TIF", "name value flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // The accessors follow the letters "TIF" by position: T(0), N(1), U(2). A script giving
         // "qty", 5 and flags 0 becomes AddElementInt("qty", 5, 0). Changing the letters means
         // changing these accessors as well, since T on a number would return its Text member
         // instead of the number.
         return d->AddElementInt(a.T(0), a.N(1), a.U(2));
       }},
      {"AddElement", 30, "TTF", "name data flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // Two T letters are two separate values, so either text can be null without the other.
         return d->AddElement(a.T(0), a.T(1), a.U(2));
       }},
      {"InsertElementInt", 31, "TIF", "name value flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->InsertElementInt(a.T(0), a.N(1), a.U(2));
       }},
      {"InsertElement", 32, "TTF", "name data flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->InsertElement(a.T(0), a.T(1), a.U(2));
       }},
      {"AddChildElementInt", 33, "TIF", "name value flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->AddChildElementInt(a.T(0), a.N(1), a.U(2));
       }},
      {"AddChildElement", 34, "TTF", "name data flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->AddChildElement(a.T(0), a.T(1), a.U(2));
       }},
      {"InsertChildElementInt", 35, "TIF", "name value flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->InsertChildElementInt(a.T(0), a.N(1), a.U(2));
       }},
      {"InsertChildElement", 36, "TTF", "name data flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->InsertChildElement(a.T(0), a.T(1), a.U(2));
       }},
      {"SetAttributeInt", 37, "TI", "name value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // No F letter and no flags parameter: two values are enough for this row, against three
         // for the element rows with an Int ending.
         return d->SetAttributeInt(a.T(0), a.N(1));
       }},
      {"SetAttribute", 38, "TT", "name value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->SetAttribute(a.T(0), a.T(1));
       }},
      {"SetChildAttributeInt", 39, "TI", "name value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->SetChildAttributeInt(a.T(0), a.N(1));
       }},
      {"SetChildAttribute", 40, "TT", "name value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->SetChildAttribute(a.T(0), a.T(1));
       }},
      {"AddSubDocument", 41, "T", "markup", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->AddSubDocument(a.T(0));
       }},
      {"InsertSubDocument", 42, "T", "markup", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->InsertSubDocument(a.T(0));
       }},
      {"GetSubDocument", 43, "", "", Answer::TextOnly,
       [](D* d, const A&, char* b, int32_t n) -> int32_t {
         return (d->GetSubDocument(b, n), 0);
       }},
      {"AddChildSubDocument", 44, "T", "markup", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->AddChildSubDocument(a.T(0));
       }},
      {"InsertChildSubDocument", 45, "T", "markup", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->InsertChildSubDocument(a.T(0));
       }},
      {"GetChildSubDocument", 46, "", "", Answer::TextOnly,
       [](D* d, const A&, char* b, int32_t n) -> int32_t {
         return (d->GetChildSubDocument(b, n), 0);
       }},
      {"AddNode", 47, "KT", "kind text", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // The kind comes first and the text second, so the number is at index 0 and the text at
         // index 1, the reverse of the rows that begin with a name.
         return d->AddNode(a.N(0), a.T(1));
       }},
      {"InsertNode", 48, "KT", "kind text", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->InsertNode(a.N(0), a.T(1));
       }},
      {"RemoveElement", 49, "", "", Answer::Boolean,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         return d->RemoveElement();
       }},
      {"RemoveChildElement", 50, "", "", Answer::Boolean,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         return d->RemoveChildElement();
       }},
      {"RemoveNode", 51, "", "", Answer::Boolean,
       [](D* d, const A&, char*, int32_t) -> int32_t {
         return d->RemoveNode();
       }},
      {"PutAttributeInt", 52, "TI", "name value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->PutAttributeInt(a.T(0), a.N(1));
       }},
      {"PutAttribute", 53, "TT", "name value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->PutAttribute(a.T(0), a.T(1));
       }},
      {"PutChildAttributeInt", 54, "TI", "name value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->PutChildAttributeInt(a.T(0), a.N(1));
       }},
      {"PutChildAttribute", 55, "TT", "name value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->PutChildAttribute(a.T(0), a.T(1));
       }},
      {"SetElementTextInt", 56, "I", "value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // The value is the only argument, so it is N(0), not N(1) as in the rows where a name
         // precedes it.
         return d->SetElementTextInt(a.N(0));
       }},
      {"SetElementText", 57, "TF", "data flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         // Without a name in front, the flags sit at index 1. U(2), as in the "TTF" rows, would
         // read past the end of a two-value list.
         return d->SetElementText(a.T(0), a.U(1));
       }},
      {"SetChildTextInt", 58, "I", "value", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->SetChildTextInt(a.N(0));
       }},
      {"SetChildText", 59, "TF", "data flags", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->SetChildText(a.T(0), a.U(1));
       }},
      {"ReplaceElementContent", 60, "T", "markup", Answer::Boolean,
       [](D* d, const A& a, char*, int32_t) -> int32_t {
         return d->ReplaceElementContent(a.T(0));
       }},
  };
  return operations;
}

const SlotOperation* FindSlotOperation(const std::string& name) {
  for (const SlotOperation& op : SlotOperations()) {
    // The comparison is exact, including case: "release" does not find "Release". The result
    // points into the static table, so the caller must not free it.
    if (name == op.Name) return &op;
  }
  return nullptr;
}

// NodeKindName searches this list from the top, so if two names had the same value the earlier one
// would be shown.
const std::vector<NamedValue>& NodeKindNames() {
  static const std::vector<NamedValue> names = {
      {"NodeEnd", zarvo::NodeEnd},
      {"NodeError", zarvo::NodeError},
      {"NodeEndTag", zarvo::NodeEndTag},
      {"NodeElement", zarvo::NodeElement},
      {"NodeText", zarvo::NodeText},
      {"NodeBlank", zarvo::NodeBlank},
      {"NodeCData", zarvo::NodeCData},
      {"NodeProcessingInstruction", zarvo::NodeProcessingInstruction},
      {"NodeComment", zarvo::NodeComment},
      {"NodeDeclaration", zarvo::NodeDeclaration},
      {"NodeStrayEndTag", zarvo::NodeStrayEndTag},
      {"NodeMalformed", zarvo::NodeMalformed},
  };
  return names;
}

const std::vector<NamedValue>& EditFlagNames() {
  static const std::vector<NamedValue> names = {
      {"AsCData", zarvo::AsCData},
      {"NoLineBreak", zarvo::NoLineBreak},
      {"SpacedEmptyTag", zarvo::SpacedEmptyTag},
      {"KeepReferences", zarvo::KeepReferences},
      {"NoEndTag", zarvo::NoEndTag},
      {"EscapeQuotes", zarvo::EscapeQuotes},
      {"ReplaceAllContent", static_cast<int32_t>(zarvo::ReplaceAllContent)},
      {"InsertBefore", static_cast<int32_t>(zarvo::InsertBefore)},
      {"AsChild", static_cast<int32_t>(zarvo::AsChild)},
  };
  return names;
}

// These names belong to the O argument letter, which SetDocumentOptions uses; edit flags have
// their own table because the same number can mean different things in each.
const std::vector<NamedValue>& DocumentOptionNames() {
  static const std::vector<NamedValue> names = {
      {"IgnoreNameCase", zarvo::IgnoreNameCase},
      {"FitLineBreaks", zarvo::FitLineBreaks},
  };
  return names;
}

const char* NodeKindName(int32_t kind) {
  // Tested before the search, so a table entry whose value is 0 is not returned by this function
  // even though its name can still be read from the list.
  if (kind == 0) return nullptr;  // 0 answers "no node"
  for (const NamedValue& named : NodeKindNames()) {
    if (named.Value == kind) return named.Name;
  }
  // Callers must expect null for an unlisted number too, such as a mask that combines several
  // kinds into a value of its own.
  return nullptr;
}

}  // namespace zarvo_tool
