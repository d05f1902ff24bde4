// tests/support/EditProgram.cpp
#include "tests/support/EditProgram.h"

#include <unistd.h>

#include <cstdio>

using namespace zarvo;

namespace zarvo_fuzz {

// Turns a stream of fuzz input into a starting document and edit calls, and carries them out on an
// IXmlDocument. DecodeStart and DecodeCall take bytes in a fixed order, and the value of one read
// often decides which reads follow. StartComponent and CallComponent then apply the decoded
// values, and CallComponent gathers the outcome in a CallResult. Renumbering an operation,
// reordering a table or moving a read therefore changes what an existing input means.
static_assert(OpRemoveElement == 31 && OpSetOptions == 40 && OpRead == 41,
              "the numbering of the operations decides how the corpus reads");

namespace {

// "A" differs from "a" only in case, which matters under IgnoreNameCase, and the last three
// entries are not valid XML names.
const char* const Names[] = {"a", "b", "r",    "item", "x",
                             "A", "n", "a[2]", "x y",  ""};
// Balanced markup stands beside unclosed tags, a lone end tag and blank text; "x]]>y" holds the
// sequence that would end a CDATA section early.
const char* const Texts[] = {"",           "v",
                             "a<b&c",      "x]]>y",
                             "<a/>",       "<a><b/></a>",
                             "  <a/>  ",   "<a/><b/>",
                             "<a>",        "hello",
                             "&amp;&#65;", "\"q'",
                             "</a>",       "<!--c-->",
                             "<?pi x?>",   "<![CDATA[c]]>",
                             "\r\n  ",     "<a x='1'>t</a>",
                             "<b>"};
const int32_t Kinds[] = {
    NodeText,    NodeBlank,       NodeCData,       NodeProcessingInstruction,
    NodeComment, NodeDeclaration, NodeStrayEndTag, NodeMalformed,
    NodeElement, NodeEndTag,      NodeError,       NodeEnd};
// FlagArgument joins two of these words, so the 0 entry lets a single flag come through alone.
const uint32_t FlagWords[] = {0,
                              AsCData,
                              NoLineBreak,
                              SpacedEmptyTag,
                              KeepReferences,
                              NoEndTag,
                              EscapeQuotes,
                              ReplaceAllContent,
                              InsertBefore,
                              AsChild,
                              AsCData | NoLineBreak};

// N is deduced from the array, so the range follows the table when it grows, though growth can
// also change which entry an existing input selects.
template <typename T, size_t N>
const T& Pick(FuzzInput& in, const T (&table)[N]) {
  return table[in.Below(N)];
}

// Of the 256 values of the choice byte, 0 to 159 take a table name, 160 to 167 set Absent, and 168
// to 255 take free text from the input.
Argument NameArgument(FuzzInput& in) {
  Argument a;
  uint8_t choice = in.Byte();
  if (choice < 160)
    a.Text = Pick(in, Names);
  else if (choice < 168)
    a.Absent = true;
  else
    a.Text = in.Text(16);
  // The name is later passed as a C string, so it is cut at the first NUL to match what the
  // component can see. Without a NUL, find gives npos and substr keeps everything.
  a.Text = a.Text.substr(0, a.Text.find('\0'));
  return a;
}

// Works like NameArgument with other shares: 128 byte values for the table, 16 for Absent and 112
// for free text.
Argument TextArgument(FuzzInput& in) {
  Argument a;
  uint8_t choice = in.Byte();
  if (choice < 128)
    a.Text = Pick(in, Texts);
  else if (choice < 144)
    a.Absent = true;
  else
    a.Text = in.Text(96);
  a.Text = a.Text.substr(0, a.Text.find('\0'));
  return a;
}

uint32_t FlagArgument(FuzzInput& in) {
  uint8_t choice = in.Byte();
  // Both picks read input, but their order does not matter because the results are ORed. Picking
  // AsCData and then 0 gives the same word as picking AsCData twice.
  if (choice < 200) return Pick(in, FlagWords) | Pick(in, FlagWords);
  return in.Word();
}

int32_t IntArgument(FuzzInput& in) {
  // Only the default case reads a further word, so the input used depends on this byte: 6 gives
  // INT32_MIN at once, while 7 goes on to read a word.
  switch (in.Byte() % 4) {
    case 0:
      return 0;
    case 1:
      return -1;
    case 2:
      return INT32_MIN;
    default:
      return static_cast<int32_t>(in.Word());
  }
}

}  // namespace

EditStart DecodeStart(FuzzInput& in) {
  EditStart start;
  // A byte of 5 has bits 1 and 4 set, giving IgnoreNameCase and a start from a file; a byte of 2
  // gives option 0x10 and a start from a string.
  const uint8_t bits = in.Byte();
  // FitLineBreaks (0x10) spelled out: bench/check-results builds this file
  // over engines older than the option.
  start.Options =
      ((bits & 1) != 0 ? IgnoreNameCase : 0) | ((bits & 2) != 0 ? 0x10 : 0);
  start.Loaded = (bits & 4) != 0;
  start.Text = in.Text(1024);
  // Text for SetDocumentText ends at its first NUL, so the stored copy is cut there too. Text for
  // a file is written by length and keeps its NUL bytes.
  if (!start.Loaded) start.Text = start.Text.substr(0, start.Text.find('\0'));
  return start;
}

// The path is built once and holds the process id, so processes running side by side use different
// files. Each call overwrites the previous contents, so a caller must be done with the file before
// writing the next.
std::string WriteScratchFile(const std::string& bytes) {
  // In memory where the system has a folder for it: a fuzz run writes one
  // for every program that loads its text.
  static const std::string path =
      std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
      "/zarvo-edit-program-" + std::to_string(getpid()) + ".xml";
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) Fail("cannot write the scratch file " + path);
  // With an item size of 1, fwrite answers the number of bytes written; an empty text compares 0
  // with 0 and passes.
  if (fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    Fail("short write");
  // Buffered bytes may reach the file only at the close, so it comes before the path is handed out
  // for loading.
  fclose(f);
  return path;
}

int32_t StartComponent(IXmlDocument* c, const EditStart& start) {
  // The options go in before the text, so that the text is taken in under them, whether it comes
  // from a string or a file.
  c->SetDocumentOptions(start.Options);
  if (!start.Loaded) return c->SetDocumentText(start.Text.c_str());
  const std::string path = WriteScratchFile(start.Text);
  int32_t answer = c->LoadFromFile(path.c_str());
  remove(path.c_str());
  return answer;
}

// The first read picks the operation, and the operation decides which arguments are read and in
// what order. Fields that a case does not read keep the values a new EditCall has.
EditCall DecodeCall(FuzzInput& in) {
  EditCall call;
  call.Op = in.Below(OpCount);
  switch (call.Op) {
    case OpNextElement:
    case OpNextChildElement:
    case OpStorePosition:
    case OpRecallPosition:
      call.Name = NameArgument(in);
      break;
    case OpNextNodeKind:
      call.Number = Pick(in, Kinds);
      break;
    // Any 32-bit pattern can occur here, including negative numbers and several bits at once,
    // whereas OpNextNodeKind stays within Kinds.
    case OpNextNodeMask:
      call.Number = static_cast<int32_t>(in.Word());
      break;
    case OpAddElement:
    case OpInsertElement:
    case OpAddChildElement:
    case OpInsertChildElement:
      call.Name = NameArgument(in);
      call.Text = TextArgument(in);
      call.Flags = FlagArgument(in);
      break;
    case OpAddElementInt:
    case OpInsertElementInt:
    case OpAddChildElementInt:
    case OpInsertChildElementInt:
      call.Name = NameArgument(in);
      call.Value = IntArgument(in);
      call.Flags = FlagArgument(in);
      break;
    case OpSetAttribute:
    case OpPutAttribute:
    case OpSetChildAttribute:
    case OpPutChildAttribute:
      call.Name = NameArgument(in);
      call.Text = TextArgument(in);
      break;
    case OpAttributeInt:
    case OpChildAttributeInt:
      call.Name = NameArgument(in);
      call.Value = IntArgument(in);
      break;
    case OpAddSubDocument:
    case OpInsertSubDocument:
    case OpAddChildSubDocument:
    case OpInsertChildSubDocument:
    case OpReplaceElementContent:
    case OpSetDocumentText:
      call.Text = TextArgument(in);
      break;
    case OpAddNode:
    case OpInsertNode:
      // The byte is read first: below 240 it leads to a listed kind, otherwise to an arbitrary
      // word, so unlisted kinds are tried as well.
      call.Number =
          in.Byte() < 240 ? Pick(in, Kinds) : static_cast<int32_t>(in.Word());
      call.Text = TextArgument(in);
      break;
    case OpElementTextInt:
    case OpChildTextInt:
      call.Value = IntArgument(in);
      break;
    case OpElementText:
    case OpChildText:
      call.Text = TextArgument(in);
      call.Flags = FlagArgument(in);
      break;
    case OpSetOptions:
      // Never FitLineBreaks (0x10, spelled out: bench/check-results builds
      // this file over engines older than the option). The fuzzer sets it
      // at the start; these programs show that edits without it keep their
      // results.
      call.Number = in.Byte() < 200 ? (in.Byte() & 1 ? IgnoreNameCase : 0)
                                    : static_cast<int32_t>(in.Word() & ~0x10u);
      break;
    // These operations take no arguments, so the next call is decoded from the input right after
    // the operation number.
    case OpRemoveElement:
    case OpRemoveChildElement:
    case OpRemoveNode:
    case OpDescend:
    case OpAscend:
    case OpRewindChildren:
    case OpRewindMain:
    case OpRewindAll:
      break;
    default:  // readers
      call.Name = NameArgument(in);
      // The cast comes before the subtraction to keep it signed: 0 becomes -1 instead of wrapping
      // round. The range -1 to 4 includes an index below the first attribute.
      call.Number = static_cast<int32_t>(in.Below(6)) - 1;
      break;
  }
  return call;
}

std::string ComponentText(IXmlDocument* c, size_t size) {
  return ReadCopied([&](char* b, int32_t n) { c->GetDocumentText(b, n); },
                    size);
}

// Edits and moves report through Answer, the readers through Texts and Numbers. The text argument
// serves two cases only: OpSetOptions sets it again as the document, and the readers size their
// limit from it.
CallResult CallComponent(IXmlDocument* c, const EditCall& call,
                         const std::string& text, size_t hidden) {
  CallResult r;
  const char* name = call.Name.Get();
  const char* data = call.Text.Get();
  const uint32_t flags = call.Flags;
  const int32_t value = call.Value;
  // A reference into the result, so each assignment below lands in what is returned. Cases that
  // assign nothing, such as the rewinds, leave the initial Answer.
  int32_t& a = r.Answer;
  switch (call.Op) {
    case OpNextElement:
      a = c->NextElement(name);
      break;
    case OpNextChildElement:
      a = c->NextChildElement(name);
      break;
    case OpDescend:
      a = c->Descend();
      break;
    case OpAscend:
      a = c->Ascend();
      break;
    case OpRewindChildren:
      c->RewindChildren();
      break;
    case OpRewindMain:
      c->RewindMain();
      break;
    case OpRewindAll:
      c->RewindAll();
      break;
    case OpNextNodeKind:
    case OpNextNodeMask:
      a = c->NextNode(call.Number);
      break;
    case OpStorePosition:
      a = c->StorePosition(name);
      break;
    case OpRecallPosition:
      a = c->RecallPosition(name);
      break;
    case OpAddElement:
      a = c->AddElement(name, data, flags);
      break;
    case OpInsertElement:
      a = c->InsertElement(name, data, flags);
      break;
    case OpAddChildElement:
      a = c->AddChildElement(name, data, flags);
      break;
    case OpInsertChildElement:
      a = c->InsertChildElement(name, data, flags);
      break;
    case OpAddElementInt:
      a = c->AddElementInt(name, value, flags);
      break;
    case OpInsertElementInt:
      a = c->InsertElementInt(name, value, flags);
      break;
    case OpAddChildElementInt:
      a = c->AddChildElementInt(name, value, flags);
      break;
    case OpInsertChildElementInt:
      a = c->InsertChildElementInt(name, value, flags);
      break;
    case OpSetAttribute:
      a = c->SetAttribute(name, data);
      break;
    case OpPutAttribute:
      a = c->PutAttribute(name, data);
      break;
    case OpSetChildAttribute:
      a = c->SetChildAttribute(name, data);
      break;
    case OpPutChildAttribute:
      a = c->PutChildAttribute(name, data);
      break;
    // The value's low bit picks one of the two slots that behave alike.
    case OpAttributeInt:
      // An odd value such as -1 goes to SetAttributeInt, an even one such as 0 or INT32_MIN to
      // PutAttributeInt.
      a = (value & 1) ? c->SetAttributeInt(name, value)
                      : c->PutAttributeInt(name, value);
      break;
    case OpChildAttributeInt:
      // The pairing is the reverse of the case above: here an odd value selects the Put slot.
      a = (value & 1) ? c->PutChildAttributeInt(name, value)
                      : c->SetChildAttributeInt(name, value);
      break;
    case OpAddSubDocument:
      a = c->AddSubDocument(data);
      break;
    case OpInsertSubDocument:
      a = c->InsertSubDocument(data);
      break;
    case OpAddChildSubDocument:
      a = c->AddChildSubDocument(data);
      break;
    case OpInsertChildSubDocument:
      a = c->InsertChildSubDocument(data);
      break;
    case OpAddNode:
      a = c->AddNode(call.Number, data);
      break;
    case OpInsertNode:
      a = c->InsertNode(call.Number, data);
      break;
    case OpRemoveElement:
      a = c->RemoveElement();
      break;
    case OpRemoveChildElement:
      a = c->RemoveChildElement();
      break;
    case OpRemoveNode:
      a = c->RemoveNode();
      break;
    case OpElementTextInt:
      a = c->SetElementTextInt(value);
      break;
    case OpChildTextInt:
      a = c->SetChildTextInt(value);
      break;
    case OpElementText:
      a = c->SetElementText(data, flags);
      break;
    case OpChildText:
      a = c->SetChildText(data, flags);
      break;
    case OpReplaceElementContent:
      a = c->ReplaceElementContent(data);
      break;
    case OpSetDocumentText:
      a = c->SetDocumentText(data);
      break;
    case OpSetOptions:
      // Setting the text again takes it in under the new options, and Answer comes from that
      // second call. The caller must pass the current document text, or this step replaces the
      // document with something else.
      c->SetDocumentOptions(call.Number);
      a = c->SetDocumentText(text.c_str());
      break;
    default: {  // readers
      // The limit grows with the document: a text of 100 bytes with hidden at 20 gives 136.
      size_t limit = text.size() + hidden + 16;
      // Takes a pointer to a member, so the five slots that need only a buffer and its size share
      // one call, and appends each result to Texts.
      auto read = [&](int32_t (IXmlDocument::*slot)(char*, int32_t)) {
        r.Texts.push_back(ReadThrough(
            [&](char* b, int32_t n) { return (c->*slot)(b, n); }, limit));
      };
      // Results are told apart only by position, from the element name at index 0 to the child
      // sub-document at index 7, so a new reader shifts those after it.
      read(&IXmlDocument::GetElementName);
      read(&IXmlDocument::GetChildName);
      read(&IXmlDocument::GetElementText);
      read(&IXmlDocument::GetChildText);
      read(&IXmlDocument::GetElementInnerMarkup);
      r.Texts.push_back(ReadThrough(
          [&](char* b, int32_t n) {
            return c->GetElementAttribute(name, b, n);
          },
          limit));
      r.Texts.push_back(ReadThrough(
          [&](char* b, int32_t n) {
            return c->GetAttributeNameAt(call.Number, b, n);
          },
          limit));
      // Goes through ReadCopied, as ComponentText does, because the lambda passes on no answer
      // from the slot.
      r.Texts.push_back(ReadCopied(
          [&](char* b, int32_t n) { c->GetChildSubDocument(b, n); }, limit));
      r.Numbers.push_back(c->GetNodeType());
      r.Numbers.push_back(c->IsDocumentWellFormed());
      break;
    }
  }
  return r;
}

}  // namespace zarvo_fuzz
