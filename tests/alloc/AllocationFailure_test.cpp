// Allocation failure: for every n, the n-th allocation of one operation
// fails, until an n is reached that the operation no longer gets to.
// - Through the interface: no exception leaves the slot, the answer is 0
//   (a text result the empty text) unless the module recovered and gave
//   the full answer, the text is the one before or the full result, and
//   after Release nothing is left allocated.
// - On the engine: an edit that throws leaves text, cursor and index
//   exactly as before (it reserves before it changes anything); a parse
//   that runs out of memory keeps a sound index of what it had parsed and
//   answers false; nothing leaks; the document works afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "host/ModuleHost.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/SubDocumentEdit.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/IndexOracle.h"
#include "tests/unit/edit/EditCase.h"
#include "zarvo/zarvo_xml.h"

using namespace zarvo;
using zarvo_test::CheckIndex;
using zarvo_test::Disarm;
using zarvo_test::FailAllocation;
using zarvo_test::LiveBlocks;

namespace {

// Enough elements, names and references that a parse grows the record
// table, the open-element stack and the text more than once.
const char Document[] =
    "<?xml version=\"1.0\"?>\r\n"
    "<catalog owner=\"a &amp; b\" version='2'>\r\n"
    "  <book id=\"b1\"><title>First "
    "&lt;one&gt;</title><price>10</price></book>\r\n"
    "  <book id=\"the second book of three\"><title>Second &amp; longer "
    "title</title>"
    "<price>20</price><note/></book>\r\n"
    "  <!-- a comment between the books -->\r\n"
    "  <book id=\"b3\"><title><![CDATA[Third & last]]></title>"
    "<tags><t>x</t><t>y</t><t>z</t><t>w</t></tags></book>\r\n"
    "  <appendix><section><para>deep<em>er</em></para></section></appendix>\r\n"
    "</catalog>\r\n";

const long MaxAllocations = 100000;  // far above what any case needs

// MARK: Engine

void OnCatalog(MarkupDocument& d) {
  d.NextElement("catalog");
}
void OnSecondBook(MarkupDocument& d) {
  d.NextElement("catalog");
  d.NextChildElement("book");
  d.NextChildElement("book");
}
void InsideSecondBook(MarkupDocument& d) {
  OnSecondBook(d);
  d.Descend();
  d.Descend();
  d.NextElement("title");
}
void OnComment(MarkupDocument& d) {
  d.NextElement("catalog");
  d.Descend();
  d.NextNode(NodeComment);
}

struct EngineCase {
  const char* label;
  void (*position)(MarkupDocument&);
  bool (*call)(MarkupDocument&);
  bool parses;  // a parse of new text: may keep a partial index
};

// Removal allocates nothing and has no row.
const EngineCase EngineCases[] = {
    {"SetDocumentText", nullptr,
     [](MarkupDocument& d) { return d.SetDocumentText(Document); }, true},
    {"StorePosition", OnSecondBook,
     [](MarkupDocument& d) {
       // Enough names to grow the entries, the chains and the names' text.
       bool stored = true;
       for (int i = 0; i < 20; ++i)
         stored = stored &&
                  d.StorePosition(("position " + std::to_string(i)).c_str());
       return stored;
     },
     false},
    {"PlaceElement as child", OnSecondBook,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("isbn", "0-1 & 2", AsChild);
     },
     false},
    {"PlaceElement before", InsideSecondBook,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceElement("subtitle", "x]]>y",
                                        InsertBefore | AsCData);
     },
     false},
    {"PlaceNode comment", OnSecondBook,
     [](MarkupDocument& d) {
       return Insertion(d).PlaceNode(NodeComment, "note", 0);
     },
     false},
    {"SetAttributeValue new", OnSecondBook,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(Target::Main, "lang",
                                                     "en \"GB\"");
     },
     false},
    // A short tag is rewritten without allocating; a long one is built on
    // the heap, and the text grows.
    {"SetAttributeValue existing, long", OnCatalog,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetAttributeValue(
           Target::Main, "version", std::string(400, '3').c_str());
     },
     false},
    // Short data is written without allocating; long data on the heap, and
    // the text grows.
    {"SetElementData, long", InsideSecondBook,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(
           Target::Main,
           ("Second, revised <2>" + std::string(400, '2')).c_str(), 0);
     },
     false},
    {"SetElementData of a node", OnComment,
     [](MarkupDocument& d) {
       return AttributeDataEdit(d).SetElementData(Target::Main,
                                                  "another comment", 0);
     },
     false},
    {"PlaceSubDocument as child", OnSecondBook,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).PlaceSubDocument(
           "<review><by>r</by><text>good</text></review>", AsChild);
     },
     false},
    {"ReplaceElementContent", OnSecondBook,
     [](MarkupDocument& d) {
       return SubDocumentEdit(d).ReplaceElementContent(
           "<title>New</title><price>5</price>");
     },
     false},
};

// The document a case starts from, built while nothing fails.
void Prepare(MarkupDocument& d, const EngineCase& c) {
  d.SetDocumentText(Document);
  if (c.position != nullptr) c.position(d);
  d.StorePosition("kept");
}

// MARK: Interface

IXmlDocument* NewDocument() {
  IComponent* c = CreateComponent(XmlDocumentComponentID, 7);
  return static_cast<IXmlDocument*>(c);
}

std::string TextOf(IXmlDocument* doc) {
  std::vector<char> buffer(64 * 1024, '\0');
  doc->GetDocumentText(buffer.data(), static_cast<int32_t>(buffer.size()));
  return buffer.data();
}

// A slot call whose answer is a number, or a text read into a buffer
// (answers the slot's result; the text goes into `read`).
struct SlotCase {
  const char* label;
  void (*position)(IXmlDocument*);
  int32_t (*call)(IXmlDocument*, std::string& read);
  bool reader;  // a text result: the full text or the empty text
};

void SlotOnSecondBook(IXmlDocument* d) {
  d->NextElement("catalog");
  d->NextChildElement("book");
  d->NextChildElement("book");
}

// The title of the second book as the main element.
void SlotOnSecondTitle(IXmlDocument* d) {
  SlotOnSecondBook(d);
  d->Descend();
  d->Descend();
  d->NextElement("title");
}

// Made before any allocation is armed.
const std::string& ScratchFile() {
  static const std::string path =
      "/tmp/zarvo-alloc-" + std::to_string(getpid()) + ".xml";
  return path;
}

int32_t ReadInto(std::string& read,
                 int32_t (*reader)(IXmlDocument*, char*, int32_t),
                 IXmlDocument* d) {
  char buffer[1024];
  buffer[0] = 'X';
  buffer[1] = '\0';
  int32_t answer = reader(d, buffer, sizeof buffer);
  read = buffer;
  return answer;
}

const SlotCase SlotCases[] = {
    {"SetDocumentText", nullptr,
     [](IXmlDocument* d, std::string&) { return d->SetDocumentText(Document); },
     false},
    {"LoadFromFile", nullptr,
     [](IXmlDocument* d, std::string&) {
       return d->LoadFromFile(ScratchFile().c_str());
     },
     false},
    {"GetElementText", SlotOnSecondTitle,
     [](IXmlDocument* d, std::string& read) {
       return ReadInto(
           read,
           [](IXmlDocument* x, char* b, int32_t n) {
             return x->GetElementText(b, n);
           },
           d);
     },
     true},
    {"GetChildAttribute", SlotOnSecondBook,
     [](IXmlDocument* d, std::string& read) {
       return ReadInto(
           read,
           [](IXmlDocument* x, char* b, int32_t n) {
             return x->GetChildAttribute("id", b, n);
           },
           d);
     },
     true},
    {"GetElementInnerMarkup", SlotOnSecondBook,
     [](IXmlDocument* d, std::string& read) {
       return ReadInto(
           read,
           [](IXmlDocument* x, char* b, int32_t n) {
             return x->GetElementInnerMarkup(b, n);
           },
           d);
     },
     true},
    {"StorePosition", SlotOnSecondBook,
     [](IXmlDocument* d, std::string&) { return d->StorePosition("here"); },
     false},
    {"AddChildElement", SlotOnSecondBook,
     [](IXmlDocument* d, std::string&) {
       return d->AddChildElement("isbn", "0-1 & 2", 0);
     },
     false},
    {"SetAttribute", SlotOnSecondBook,
     [](IXmlDocument* d, std::string&) {
       return d->SetAttribute("lang", "en");
     },
     false},
    {"SetElementText", SlotOnSecondTitle,
     [](IXmlDocument* d, std::string&) {
       return d->SetElementText("A revised title, longer than before", 0);
     },
     false},
    {"AddChildSubDocument", SlotOnSecondBook,
     [](IXmlDocument* d, std::string&) {
       return d->AddChildSubDocument("<review><by>r</by></review>");
     },
     false},
    {"ReplaceElementContent", SlotOnSecondBook,
     [](IXmlDocument* d, std::string&) {
       return d->ReplaceElementContent("<title>New</title>");
     },
     false},
};

}  // namespace

// Problems are gathered in a string reserved before the count of live
// blocks is taken, so that reporting allocates nothing inside the count.
struct Problems {
  std::string Text;
  Problems() { Text.reserve(16 * 1024); }
  void Add(const char* what, const std::string& detail = std::string()) {
    Text += what;
    if (!detail.empty()) {
      Text += ": ";
      Text += detail;
    }
    Text += "; ";
  }
};

TEST(AllocationFailure, EngineEditsKeepTheDocumentAndParsesKeepASoundIndex) {
  for (const EngineCase& c : EngineCases) {
    MarkupDocument reference;
    Prepare(reference, c);
    const bool fullAnswer = c.call(reference);
    const std::string fullText(reference.GetDocumentText());

    long n = 1;
    for (; n < MaxAllocations; ++n) {
      Problems problems;
      const long blocks = LiveBlocks();
      bool fired;
      {
        MarkupDocument d;
        Prepare(d, c);
        const std::string textBefore(d.GetDocumentText());
        const Cursor cursorBefore = Cursor::Of(d);
        bool threw = false;
        bool answer = false;
        FailAllocation(n);
        try {
          answer = c.call(d);
        } catch (const std::bad_alloc&) {
          threw = true;
        } catch (...) {
          problems.Add("an exception other than bad_alloc");
        }
        fired = Disarm();
        std::string index = CheckIndex(d);
        if (!fired) {
          if (answer != fullAnswer) problems.Add("another answer");
          if (d.GetDocumentText() != fullText) problems.Add("another text");
          if (!index.empty()) problems.Add("index", index);
        } else if (threw) {
          if (d.GetDocumentText() != textBefore)
            problems.Add("text changed, then threw",
                         std::string(d.GetDocumentText()));
          if (!(Cursor::Of(d) == cursorBefore))
            problems.Add("cursor moved, then threw");
          if (!index.empty()) problems.Add("index after throwing", index);
        } else if (answer == fullAnswer && d.GetDocumentText() == fullText) {
          if (!index.empty()) problems.Add("index after recovering", index);
        } else {
          if (answer) problems.Add("answered true with another result");
          if (c.parses) {
            index = CheckIndex(d, zarvo_test::StructureOnly);
            if (!index.empty()) problems.Add("partial index unsound", index);
          } else {
            if (d.GetDocumentText() != textBefore)
              problems.Add("refused, text changed",
                           std::string(d.GetDocumentText()));
            if (!index.empty()) problems.Add("index after refusing", index);
          }
        }
        // The document is usable again once memory is back.
        if (!d.SetDocumentText(Document) || !CheckIndex(d).empty())
          problems.Add("unusable afterwards");
      }
      const long leaked = LiveBlocks() - blocks;
      if (leaked != 0) problems.Add("blocks leaked", std::to_string(leaked));
      if (!problems.Text.empty()) {
        ADD_FAILURE() << c.label << ", failing allocation " << n << ": "
                      << problems.Text;
        break;
      }
      if (!fired) break;
    }
    EXPECT_GT(n, 1) << c.label << " allocates nothing";
  }
}

TEST(AllocationFailure, NoExceptionLeavesTheInterfaceAndNothingLeaks) {
  {
    FILE* f = fopen(ScratchFile().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs(Document, f);
    fclose(f);
  }
  for (const SlotCase& c : SlotCases) {
    std::string fullRead;
    IXmlDocument* reference = NewDocument();
    ASSERT_NE(reference, nullptr);
    reference->SetDocumentText(Document);
    if (c.position != nullptr) c.position(reference);
    const int32_t fullAnswer = c.call(reference, fullRead);
    const std::string fullText = TextOf(reference);
    reference->Release();

    long n = 1;
    for (; n < MaxAllocations; ++n) {
      Problems problems;
      const long blocks = LiveBlocks();
      bool fired = false;
      {
        IXmlDocument* d = NewDocument();
        if (d == nullptr) {
          ADD_FAILURE() << "no component";
          return;
        }
        d->SetDocumentText(Document);
        if (c.position != nullptr) c.position(d);
        const std::string textBefore = TextOf(d);
        std::string read;
        read.reserve(1024);
        int32_t answer = -1;
        FailAllocation(n);
        try {
          answer = c.call(d, read);
        } catch (...) {
          problems.Add("an exception left the interface");
        }
        fired = Disarm();
        const std::string text = TextOf(d);
        if (!fired) {
          if (answer != fullAnswer) problems.Add("another answer");
          if (read != fullRead) problems.Add("another text read", read);
          if (text != fullText) problems.Add("another text");
        } else if (c.reader) {
          // The full text or the empty text, never a part of it.
          if (answer != 1) problems.Add("reader answered 0");
          if (read != fullRead && !read.empty())
            problems.Add("a part of the text", read);
          if (text != textBefore) problems.Add("a reader changed the text");
        } else {
          if (answer != 0 && answer != fullAnswer)
            problems.Add("answer neither 0 nor the full one");
          if (text != textBefore && text != fullText)
            problems.Add("text neither before nor full", text);
        }
        d->Release();
      }
      if (LiveComponentCount() != 0) problems.Add("component left alive");
      const long leaked = LiveBlocks() - blocks;
      if (leaked != 0) problems.Add("blocks leaked", std::to_string(leaked));
      if (!problems.Text.empty()) {
        ADD_FAILURE() << c.label << ", failing allocation " << n << ": "
                      << problems.Text;
        break;
      }
      if (!fired) break;
    }
    EXPECT_GT(n, 1) << c.label << " allocates nothing";
  }
  unlink(ScratchFile().c_str());
}

TEST(AllocationFailure, CreateComponentAnswersNullAndLeaksNothing) {
  // The debugger output's first use allocates once, for the process.
  EXPECT_EQ(CreateComponent(0, 0), nullptr);
  long n = 1;
  for (; n < MaxAllocations; ++n) {
    Problems problems;
    const long blocks = LiveBlocks();
    IComponent* c = nullptr;
    FailAllocation(n);
    try {
      c = CreateComponent(XmlDocumentComponentID, 3);
    } catch (...) {
      problems.Add("an exception left CreateComponent");
    }
    const bool fired = Disarm();
    if (!fired && c == nullptr) problems.Add("no component without failure");
    if (c != nullptr) c->Release();
    if (LiveComponentCount() != 0) problems.Add("component left alive");
    const long leaked = LiveBlocks() - blocks;
    if (leaked != 0) problems.Add("blocks leaked", std::to_string(leaked));
    if (!problems.Text.empty()) {
      ADD_FAILURE() << "failing allocation " << n << ": " << problems.Text;
      break;
    }
    if (!fired) break;
  }
  EXPECT_GT(n, 1);
}
