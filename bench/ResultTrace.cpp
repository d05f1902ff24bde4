// bench/ResultTrace.cpp
// Equivalence check for optimisations: prints one digest per input of
// everything the scanner, the parser, the readers and navigation answer
// over it. Build it from the code before and after a change, run both on
// the same inputs and compare the outputs (bench/check-results does this):
// any difference in any result shows as a differing digest.
//
// Inputs: files named on the command line, the generated shapes, a seeded
// stream of short random markup-like texts (malformed ones included) and
// every text of up to five characters over the scanner's steering
// characters, runs around the strides of block-wise scanning, and stored
// positions recalled before and after removals and a re-parse. The files,
// the shapes and the texts that test the index's sizing are also loaded
// from files (LoadFromFile), the bytes behind a NUL included.
//
// Edits: edit programs (--edit=FILE: a file of the edit-sequence fuzzer's
// corpus, decoded as that fuzzer decodes it) and a seeded stream of random
// programs of up to 64 calls over small documents (plain, under
// FitLineBreaks, and loaded from files that hold a NUL), each run on a
// component through its slots alone, so that the trace of one commit builds
// over the engine of another. Each program's digest covers every answer, the
// text and every reader after every call, and a node-by-node walk at its end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "tests/support/EditProgram.h"
#include "tests/support/FuzzSupport.h"
#include "markup/core/MarkupDocument.h"
// The escaper's home moved from read/ to core/: the trace builds over the
// engine of a base commit from either side of the move.
#if __has_include("markup/core/EntityEscaping.h")
#include "markup/core/EntityEscaping.h"
#else
#include "markup/read/EntityEscaping.h"
#endif
#include "zarvo/zarvo_xml.h"
#include "tests/support/ReadAsText.h"
// The engine's state became private behind its read-only view: the trace
// reads it through the view where there is one.
#if __has_include("markup/core/DocumentView.h")
#include "markup/core/DocumentView.h"
#define ZARVO_TRACE_THROUGH_VIEW 1
#endif
// The editors became types of their own over the document's mutable view.
#if __has_include("markup/edit/Removal.h")
#include "markup/edit/AttributeDataEdit.h"
#include "markup/edit/Removal.h"
#define ZARVO_TRACE_EDITOR_TYPES 1
#endif

using namespace zarvo;

namespace {

// The trace builds over the engine of a base commit too (bench/check-
// results): the options are set the way that engine takes them.
template <typename Doc>
auto SetEngineOptions(Doc& doc, int32_t options, int)
    -> decltype(doc.SetOptions(options), void()) {
  doc.SetOptions(options);
}
template <typename Doc>
void SetEngineOptions(Doc& doc, int32_t options, long) {
  doc.DocumentOptions = options;
}
template <typename Doc>
auto RecordsUsedOf(const Doc& doc, int)
    -> decltype(doc.Elements.RecordsUsed()) {
  return doc.Elements.RecordsUsed();
}
template <typename Doc>
auto RecordsUsedOf(const Doc& doc, long) -> decltype(doc.RecordsUsed()) {
  return doc.RecordsUsed();
}
template <typename Doc>
int32_t RecordsUsedOf(const Doc& doc, ...) {
  return doc.RecordsUsed;
}
template <typename Doc>
auto RecordOf(const Doc& doc, ElementIndex e, int)
    -> decltype(doc.Elements.Record(e)) {
  return doc.Elements.Record(e);
}
template <typename Doc>
const ElementRecord& RecordOf(const Doc& doc, ElementIndex e, long) {
  return doc.Record(e);
}

// The two edits the trace makes on an engine directly.
#ifdef ZARVO_TRACE_EDITOR_TYPES
bool SetMainAttribute(MarkupDocument& doc, const char* name,
                      const char* value) {
  return AttributeDataEdit(doc).SetAttributeValue(Target::Main, name, value);
}
bool RemoveMainElement(MarkupDocument& doc) {
  return Removal(doc).RemoveElement(Target::Main);
}
#else
bool SetMainAttribute(MarkupDocument& doc, const char* name,
                      const char* value) {
  return doc.SetAttributeValue(Target::Main, name, value);
}
bool RemoveMainElement(MarkupDocument& doc) {
  return doc.RemoveElement(Target::Main);
}
#endif

// The cursor's fields, as the digests take them.
struct CursorFields {
  int32_t Parent, Main, Child, Kind, Offset, Length;
};
#ifdef ZARVO_TRACE_THROUGH_VIEW
int32_t RecordsUsedOf(const MarkupDocument& doc, int) {
  return DocumentView(doc).Elements().RecordsUsed();
}
const ElementRecord& RecordOf(const MarkupDocument& doc, ElementIndex e, int) {
  return DocumentView(doc).Elements().Record(e);
}
CursorFields CursorOf(const MarkupDocument& doc) {
  const DocumentCursor& c = DocumentView(doc).Cursor();
  return {c.ParentPosition(), c.MainPosition(), c.ChildPosition(),
          c.NodeKind(),       c.NodeOffset(),   c.NodeLength()};
}
#else
CursorFields CursorOf(const MarkupDocument& doc) {
  const DocumentCursor& c = doc.Cursor;
  return {c.ParentPosition, c.MainPosition, c.ChildPosition,
          c.NodeKind,       c.NodeOffset,   c.NodeLength};
}
#endif

struct Digest {
  uint64_t Value = 1469598103934665603ull;
  void Bytes(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      Value ^= p[i];
      Value *= 1099511628211ull;
    }
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Text(const std::string& s) {
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
};

void TraceScanner(const std::string& text, int32_t options, bool everyOffset,
                  Digest& d) {
  MarkupScanner scanner(text.c_str(), 0, options);
  MarkupNode node;
  for (;;) {
    int32_t kind = ScanNode(scanner, node);
    d.Int(kind);
    d.Int(node.Start);
    d.Int(node.Length);
    d.Int(node.Flags);
    d.Int(scanner.NextOffset);
    if (kind == NodeElement) d.Text(node.Text);
    if (kind == NodeEndTag) {
      d.Int(scanner.TokenStart);
      d.Int(scanner.TokenEnd);
    }
    if (kind == NodeEnd) break;
  }
  if (!everyOffset) return;
  const int32_t size = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at <= size; ++at) {
    MarkupScanner s(text.c_str(), at, options);
    MarkupNode n;
    d.Int(ScanNode(s, n));
    d.Int(n.Length);
    d.Int(n.Flags);
    if (n.Kind == NodeElement) d.Text(n.Text);
    MarkupScanner w(text.c_str(), at, options);
    for (int i = 0; i < 4; ++i) {
      d.Int(NextWord(w));
      d.Int(w.TokenStart);
      d.Int(w.TokenEnd);
      d.Int(MatchesName(w, "a"));
      d.Int(MatchesName(w, "A=x"));
    }
    int32_t blank = at;
    d.Int(SkipBlanks(text.c_str(), blank));
    d.Int(blank);
    for (int32_t index = -1; index < 4; ++index) {
      MarkupScanner f(text.c_str(), at, options);
      d.Int(MarkupDocument::FindAttribute(f, nullptr, index));
      d.Int(f.TokenStart);
      d.Int(f.TokenEnd);
      d.Int(f.NextOffset);
      d.Int(f.Options);
    }
    for (const char* name : {"a", "b", "id", "A", "x y"}) {
      MarkupScanner f(text.c_str(), at, options);
      d.Int(MarkupDocument::FindAttribute(f, name, 0));
      d.Int(f.TokenStart);
      d.Int(f.TokenEnd);
      d.Int(f.NextOffset);
      d.Int(f.Options);
      d.Int(f.AttributeScanStart);
      d.Int(f.AttributeBlankCount);
    }
  }
}

void TraceIndex(const MarkupDocument& doc, Digest& d) {
  // Capacity is left out: how far ahead the table is allocated is no
  // result, and the parse may size it differently.
  d.Int(RecordsUsedOf(doc, 0));
  d.Int(doc.IsDocumentWellFormed());
  // Records byte for byte, less the pseudo-record mark (PseudoRecordFlag,
  // written by value so that the trace builds over engines without the
  // name): it tells how a record is kept, not what the index holds.
  const uint32_t PseudoRecordMark = 0x40000;
  for (ElementIndex i = 0, used = RecordsUsedOf(doc, 0); i < used; ++i) {
    ElementRecord r = RecordOf(doc, i, 0);
    r.Flags &= ~PseudoRecordMark;
    d.Bytes(&r, sizeof r);
  }
}

// Walks every element and every node through the readers, as a host does.
void TraceReaders(MarkupDocument& doc, Digest& d) {
  doc.RewindAll();
  int depth = 0;
  bool have = doc.NextElement(nullptr);
  int64_t steps = 0;
  for (; steps < 2000000; ++steps) {
    if (have) {
      d.Text(zarvo_test::NodeName(doc));
      d.Text(zarvo_test::ElementData(doc, Target::Main));
      d.Text(doc.ReadSubDocument(Target::Main));
      for (int32_t i = 0; i < 64; ++i) {
        std::string name = zarvo_test::AttributeName(doc, i);
        d.Text(name);
        if (name.empty()) break;
        d.Text(zarvo_test::Attribute(doc, Target::Main, name.c_str()));
      }
      d.Text(zarvo_test::Attribute(doc, Target::Main, "id"));
      d.Int(doc.Descend());
      if (doc.NextElement(nullptr)) {
        ++depth;
        continue;
      }
      doc.Ascend();
      have = doc.NextElement(nullptr);
    } else {
      if (depth == 0) break;
      doc.Ascend();
      --depth;
      have = doc.NextElement(nullptr);
    }
  }
  d.Int(steps);
  // Every node of the top level and of the root's content.
  doc.RewindAll();
  for (int i = 0; i < 2; ++i) {
    for (int n = 0; n < 100000; ++n) {
      int32_t kind = doc.NextNode(0);
      d.Int(kind);
      if (kind == 0) break;
      d.Int(CursorOf(doc).Offset);
      d.Int(CursorOf(doc).Length);
      d.Text(zarvo_test::NodeName(doc));
      d.Text(zarvo_test::ElementData(doc, Target::Main));
      d.Text(zarvo_test::Attribute(doc, Target::Main, "version"));
      d.Text(zarvo_test::AttributeName(doc, 0));
    }
    doc.RewindAll();
    if (!doc.NextElement(nullptr) || !doc.Descend()) break;
  }
}

void TraceEscaping(const std::string& text, Digest& d) {
  d.Text(UnescapeText(text.c_str(), static_cast<int32_t>(text.size())));
}

// A host's walk through the slots (the benchmarks' walk): every element's
// name, its attributes by index and by the name answered, "id", the data
// of each element without child elements, and its first child read as
// the child position. Every answer lands in a buffer filled with a
// pattern, and the eight bytes behind its NUL are digested as well: a
// reader writes nothing there.
void TraceSlotWalk(const std::string& text, int32_t options, Digest& d) {
  IComponent* created = CreateComponent(XmlDocumentComponentID, 2);
  IXmlDocument* c = static_cast<IXmlDocument*>(created);
  c->SetDocumentOptions(options);
  d.Int(c->SetDocumentText(text.c_str()));
  const int32_t room = static_cast<int32_t>(text.size()) + 1;
  const char Pattern = 0x5A;
  std::vector<char> value(static_cast<size_t>(room) + 8, Pattern);
  std::vector<char> name(value);
  // The answer of one text slot into `b`, and the bytes behind it, after
  // which the bytes it may have written are the pattern again.
  auto answer = [&](std::vector<char>& b, auto call) {
    d.Int(call(b.data(), room));
    const size_t n = strnlen(b.data(), b.size());
    d.Bytes(b.data(), n);
    const size_t behind = std::min(b.size(), n + 9);
    d.Bytes(b.data() + n, behind - n);
    return n;
  };
  auto refill = [&](std::vector<char>& b, size_t n) {
    memset(b.data(), Pattern, std::min(b.size(), n + 9));
  };
  c->RewindAll();
  int depth = 0;
  bool have = c->NextElement(nullptr) != 0;
  for (int64_t steps = 0; steps < 2000000; ++steps) {
    if (!have) {
      if (depth == 0) break;
      d.Int(c->Ascend());
      --depth;
      have = c->NextElement(nullptr) != 0;
      continue;
    }
    refill(value, answer(value, [&](char* b, int32_t n) {
             return c->GetElementName(b, n);
           }));
    for (int32_t i = 0; i < 64; ++i) {
      const size_t n = answer(name, [&](char* b, int32_t l) {
        return c->GetAttributeNameAt(i, b, l);
      });
      if (n == 0) break;
      refill(value, answer(value, [&](char* b, int32_t l) {
               return c->GetElementAttribute(name.data(), b, l);
             }));
      refill(name, n);
    }
    refill(name, 0);
    refill(value, answer(value, [&](char* b, int32_t n) {
             return c->GetElementAttribute("id", b, n);
           }));
    if (c->NextChildElement(nullptr)) {
      refill(value, answer(value, [&](char* b, int32_t n) {
               return c->GetChildName(b, n);
             }));
      refill(value, answer(value, [&](char* b, int32_t n) {
               return c->GetChildText(b, n);
             }));
      refill(value, answer(value, [&](char* b, int32_t n) {
               return c->GetChildAttribute("id", b, n);
             }));
      c->RewindChildren();
    }
    d.Int(c->Descend());
    if (c->NextElement(nullptr)) {
      ++depth;
      continue;
    }
    d.Int(c->Ascend());
    refill(value, answer(value, [&](char* b, int32_t n) {
             return c->GetElementText(b, n);
           }));
    have = c->NextElement(nullptr) != 0;
  }
  created->Release();
}

uint64_t Trace(const std::string& text, bool everyOffset) {
  Digest d;
  for (int32_t options : {0, static_cast<int32_t>(IgnoreNameCase)}) {
    TraceScanner(text, options, everyOffset, d);
    MarkupDocument doc;
    SetEngineOptions(doc, options, 0);
    d.Int(doc.SetDocumentText(text.c_str()));
    TraceIndex(doc, d);
    TraceReaders(doc, d);
    TraceSlotWalk(text, options, d);
  }
  TraceEscaping(text, d);
  return d.Value;
}

// The same text loaded from a file, under both letter-case options: the
// load's answer, its index and readers, and the whole text it holds (the
// bytes behind a NUL included).
uint64_t TraceLoaded(const std::string& bytes) {
  Digest d;
  const std::string path = zarvo_fuzz::WriteScratchFile(bytes);
  for (int32_t options : {0, static_cast<int32_t>(IgnoreNameCase)}) {
    MarkupDocument doc;
    SetEngineOptions(doc, options, 0);
    d.Int(doc.LoadFromFile(path.c_str()));
    d.Text(std::string(doc.GetDocumentText()));
    TraceIndex(doc, d);
    TraceReaders(doc, d);
  }
  remove(path.c_str());
  return d.Value;
}

// Short texts over an alphabet rich in markup characters.
std::string RandomMarkup(uint32_t& state) {
  static const char* const Pieces[] = {
      "<",     ">",           "/",     "a",    "b",         "A",         "id",
      "=",     "\"",          "'",     " ",    "\n",        "\t",        "!",
      "-",     "--",          "?",     "[",    "]",         "<![CDATA[", "]]>",
      "<!--",  "-->",         "<?xml", "?>",   "<!DOCTYPE", "&amp;",     "&lt;",
      "&#65;", "&#x42;",      "&",     ";",    "x",         "<a>",       "</a>",
      "<b/>",  "<a b=\"1\">", "</b>",  "<!E",  "\r",        "<a=x>",     "<A>",
      "</A>",  "<a[1]>",      "</a ",  "<ab>", "</ab>",     "<a\t>"};
  const uint32_t count = sizeof(Pieces) / sizeof(Pieces[0]);
  state = state * 1103515245u + 12345u;
  uint32_t pieces = (state >> 16) % 24;
  std::string out;
  for (uint32_t i = 0; i < pieces; ++i) {
    state = state * 1103515245u + 12345u;
    out += Pieces[(state >> 16) % count];
  }
  return out;
}

// MARK: Strides and named positions

// Texts built around the strides of block-wise scanning: runs of 0 to 70
// bytes (every end offset within two 32-byte blocks) in every place where a
// run is passed over at once (character data, blanks, tag and attribute
// names, quoted and unquoted values, comment, CDATA, instruction and
// declaration bodies, end-tag names compared with the open one), ended by
// each thing that can end it, including the end of the text. The fillers
// bring the characters that stop a run, or must not, into the middle of
// it: quotes, ">", "<" and references.
std::vector<std::string> StrideTexts() {
  static const char* const Contexts[] = {
      "<r>@</r>", "<r>@&amp;</r>", "<r>@", "<r>@<![CDATA[@]]>@</r>", "@<r/>",
      "<@>x</@>", "<@/>", "<@ a='1'/>", "<@\t>@</@ >", "<r @='v'/>", "<r @/>",
      "<r @>", "<r a=\"@\"/>", "<r a='@'>x</r>", "<r a=@ b='1'/>", "<r a=\"@",
      "<!--@-->", "<?p @?><r/>", "<!DOCTYPE r [@]><r/>",
      "<r a=\"@\" b='@'>@</r>",
      // End tags against the innermost open name: the text ending right
      // behind the name, a name one longer or shorter, "/" or a blank
      // before ">".
      "<@>x</@", "<@>x</@x>", "<@x>x</@>", "<@>x</@/>",
      "<r><@ a='x>'>@</@ ></r>"};
  static const char* const Fillers[] = {
      "x", " ", "x>", "x&amp;", "'\"", "-]?", "\xC3\xA9", "\t\n", "a<b"};
  std::vector<std::string> texts;
  for (const char* context : Contexts) {
    for (const char* filler : Fillers) {
      const size_t fillerLength = strlen(filler);
      for (size_t n = 0; n <= 70; ++n) {
        std::string run;
        for (size_t i = 0; i < n; ++i) run += filler[i % fillerLength];
        for (size_t lead : {0, 7}) {
          std::string text(lead, ' ');
          for (const char* c = context; *c != '\0'; ++c) {
            if (*c == '@') {
              text += run;
            } else {
              text += *c;
            }
          }
          texts.push_back(text);
        }
      }
    }
  }
  return texts;
}

// Start tags of up to 40 attributes (past the count at which names are
// looked up by hash), with repeated names, names differing in letter case
// or holding "[" and "]", valueless attributes, quoted texts without "=",
// references in values and a "=" right before the tag's end.
std::string AttributeListText(uint32_t& state) {
  static const char* const Names[] = {"a",  "A", "b",  "a[1",
                                      "id", "x", "xy", "k"};
  static const char* const Values[] = {"='v'", "=\"w &amp; x\"", "=u", " = 'q'",
                                       "",     " \"t\"",         "=",  "=''"};
  std::string out = "<r>";
  for (int element = 0; element < 4; ++element) {
    state = state * 1103515245u + 12345u;
    const uint32_t count = (state >> 16) % 41;
    out += "<e";
    for (uint32_t i = 0; i < count; ++i) {
      state = state * 1103515245u + 12345u;
      out += ' ';
      out += Names[(state >> 16) % 8];
      if ((state >> 24) % 3 == 0) out += std::to_string(i % 7);
      out += Values[(state >> 20) % 8];
    }
    out += element % 2 == 0 ? "/>" : "><c b='1'/></e>";
  }
  return out + "</r>";
}

// Reads every list by index and by name, in and out of order, under both
// letter-case options, as main and as child, and again after an edit of
// the tag.
void TraceAttributeLists(const std::string& text, Digest& d) {
  MarkupDocument doc;
  doc.SetDocumentText(text.c_str());
  auto readAll = [&](Target t) {
    std::vector<std::string> names;
    if (t == Target::Main) {
      for (int32_t i = 44; i >= -1; --i)
        d.Text(zarvo_test::AttributeName(doc, i));
      for (int32_t i = 0;; ++i) {
        names.push_back(zarvo_test::AttributeName(doc, i));
        if (names.back().empty()) break;
      }
    }
    for (const char* extra :
         {"a", "A", "a[1]", "a[1", "id=x", "x y", "x/", "k3", "", "[", "b]"})
      names.push_back(extra);
    for (int32_t options : {0, static_cast<int32_t>(IgnoreNameCase)}) {
      SetEngineOptions(doc, options, 0);
      for (const std::string& name : names) {
        d.Text(zarvo_test::Attribute(doc, t, name.c_str()));
        d.Text(zarvo_test::Attribute(doc, t, (name + "[2]").c_str()));
      }
    }
    SetEngineOptions(doc, 0, 0);
  };
  doc.NextElement(nullptr);
  while (doc.NextChildElement(nullptr)) {
    readAll(Target::Child);
    d.Text(
        zarvo_test::AttributeName(doc, 0));  // the root's, between child reads
  }
  doc.Descend();
  doc.RewindMain();
  while (doc.NextElement(nullptr)) {
    readAll(Target::Main);
    d.Int(SetMainAttribute(doc, "a", "new &"));
    readAll(Target::Main);
  }
}

// Stores a position on every element (names differing in letter case and
// in length, some stored twice), recalls them all, removes every third
// element and recalls them again, then re-parses and recalls once more.
void TraceNamedPositions(const std::string& text, Digest& d) {
  MarkupDocument doc;
  doc.SetDocumentText(text.c_str());
  std::vector<std::string> names;
  doc.RewindAll();
  int depth = 0;
  bool have = doc.NextElement(nullptr);
  for (int steps = 0; steps < 20000; ++steps) {
    if (have) {
      std::string name = std::to_string(names.size());
      if (names.size() % 3 == 1) name = "p" + name;
      if (names.size() % 3 == 2)
        name = "P" + name + std::string(names.size() % 40, 'x');
      d.Int(doc.StorePosition(name.c_str()));
      if (names.size() % 5 == 0) d.Int(doc.StorePosition(name.c_str()));
      names.push_back(name);
      if (doc.Descend() && doc.NextElement(nullptr)) {
        ++depth;
        continue;
      }
      if (CursorOf(doc).Parent != 0 || CursorOf(doc).Main != 0) doc.Ascend();
      have = doc.NextElement(nullptr);
    } else {
      if (depth == 0) break;
      doc.Ascend();
      --depth;
      have = doc.NextElement(nullptr);
    }
  }
  auto recallAll = [&] {
    for (const std::string& name : names) {
      d.Int(doc.RecallPosition(name.c_str()));
      const CursorFields c = CursorOf(doc);
      d.Int(c.Parent);
      d.Int(c.Main);
      d.Int(c.Child);
      d.Int(c.Kind);
    }
    d.Int(doc.RecallPosition("P1"));
  };
  recallAll();
  for (size_t i = 0; i < names.size(); i += 3) {
    if (doc.RecallPosition(names[i].c_str())) d.Int(RemoveMainElement(doc));
  }
  recallAll();
  doc.SetDocumentText(text.c_str());
  recallAll();
}

// MARK: Index sizing

// Texts whose start tags are spread unevenly, so that an index sized ahead
// of the parse by a sample of the text may fall short or far over and grow
// while the parse runs, and texts with more start tags than one block of
// records holds: dense and sparse runs in either order, bursts of tags in
// long character data, a NUL within a dense run (the text ends there) and
// every kind of node in the bursts.
std::vector<std::string> SizingTexts() {
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const std::string data(600 << 10, 'x');
  std::vector<std::string> texts;
  texts.push_back("<r>" + data + repeat("<b>t</b>", 20000) + "</r>");
  texts.push_back("<r>" + repeat("<b/>", 20000) + data + "</r>");
  texts.push_back("<r>" + repeat("<a/>", 140000) + "</r>");
  texts.push_back("<r>" + repeat("<a><b c='1'/>t</a>", 70000) + "</r>");
  texts.push_back("<r>" + repeat("<a/>", 70000) + '\0' + repeat("<a/>", 10) +
                  "</r>");
  std::string bursts = "<r>";
  for (int i = 0; i < 40; ++i) {
    bursts += std::string(static_cast<size_t>(17000 + 911 * i), 'y');
    bursts += repeat("<e><!-- c --><?p i?><![CDATA[d]]><f g='h'/></e>",
                     40 + 13 * i);
  }
  texts.push_back(bursts + "</r>");
  // Short and long bursts in long character data, which a sample may miss:
  // the long one holds more start tags than a block of records.
  const std::string few = repeat("<a/>", 400);
  texts.push_back("<r>" + data + few + data + "</r>");
  texts.push_back("<r>" + data + few + std::string(4000, 'z') + "</r>");
  texts.push_back("<r>" + std::string(60000, 'x') + repeat("<a/>", 70000) +
                  std::string(12 << 20, 'x') + "</r>");
  return texts;
}

// MARK: Edit programs

// Every reader of the cursor's state through the slots.
void DigestReads(IXmlDocument* c, size_t limit, Digest& d) {
  using zarvo_fuzz::ReadCopied;
  using zarvo_fuzz::ReadThrough;
  auto read = [&](int32_t (IXmlDocument::*slot)(char*, int32_t)) {
    d.Text(ReadThrough([&](char* b, int32_t n) { return (c->*slot)(b, n); },
                       limit));
  };
  read(&IXmlDocument::GetElementName);
  read(&IXmlDocument::GetChildName);
  read(&IXmlDocument::GetElementText);
  read(&IXmlDocument::GetChildText);
  read(&IXmlDocument::GetElementInnerMarkup);
  for (const char* name : {"a", "x", "version", "A"}) {
    d.Text(ReadThrough(
        [&](char* b, int32_t n) { return c->GetElementAttribute(name, b, n); },
        limit));
    d.Text(ReadThrough(
        [&](char* b, int32_t n) { return c->GetChildAttribute(name, b, n); },
        limit));
  }
  for (int32_t i = -1; i < 3; ++i)
    d.Text(ReadThrough(
        [&](char* b, int32_t n) { return c->GetAttributeNameAt(i, b, n); },
        limit));
  d.Text(
      ReadCopied([&](char* b, int32_t n) { c->GetSubDocument(b, n); }, limit));
  d.Text(ReadCopied([&](char* b, int32_t n) { c->GetChildSubDocument(b, n); },
                    limit));
  d.Int(c->GetNodeType());
  d.Int(c->IsDocumentWellFormed());
  d.Int(c->GetDocumentOptions());
}

// Every node of every level in document order, through NextNode, Descend
// and Ascend: the index as a host can see it.
void DigestWalk(IXmlDocument* c, size_t limit, Digest& d) {
  c->RewindAll();
  int depth = 0;
  for (int steps = 0; steps < 100000; ++steps) {
    int32_t kind = c->NextNode(0);
    d.Int(kind);
    if (kind == 0) {
      if (depth == 0) break;
      c->Ascend();
      --depth;
      continue;
    }
    d.Text(zarvo_fuzz::ReadThrough(
        [&](char* b, int32_t n) { return c->GetElementName(b, n); }, limit));
    d.Text(zarvo_fuzz::ReadThrough(
        [&](char* b, int32_t n) { return c->GetElementText(b, n); }, limit));
    if (kind == NodeElement && c->Descend()) {
      c->RewindMain();
      ++depth;
    }
  }
}

uint64_t TraceEditProgram(const std::string& bytes) {
  zarvo_fuzz::FuzzInput in(reinterpret_cast<const uint8_t*>(bytes.data()),
                           bytes.size());
  zarvo_fuzz::NewInput();
  zarvo_fuzz::EditStart start = zarvo_fuzz::DecodeStart(in);
  IComponent* created = CreateComponent(XmlDocumentComponentID, 2);
  IXmlDocument* c = static_cast<IXmlDocument*>(created);
  Digest d;
  d.Int(zarvo_fuzz::StartComponent(c, start));
  std::string text = start.Text;
  // Readers may answer markup behind a NUL, which the whole text read
  // through the interface does not show: room for all a program can write.
  const size_t hidden = start.Loaded ? 2 * zarvo_fuzz::MaxDocument : 0;
  for (int call = 0; call < zarvo_fuzz::MaxCalls && !in.Empty(); ++call) {
    zarvo_fuzz::EditCall next = zarvo_fuzz::DecodeCall(in);
    zarvo_fuzz::CallResult r = zarvo_fuzz::CallComponent(c, next, text, hidden);
    d.Int(next.Op);
    d.Int(r.Answer);
    for (const std::string& t : r.Texts) d.Text(t);
    for (int32_t n : r.Numbers) d.Int(n);
    // An edit grows the text by at most a few times its arguments.
    text = zarvo_fuzz::ComponentText(c, text.size() * 2 + 4096);
    d.Text(text);
    DigestReads(c, text.size() + hidden + 16, d);
    if (text.size() > zarvo_fuzz::MaxDocument) break;
  }
  DigestWalk(c, text.size() + hidden + 16, d);
  if (start.Loaded) {
    // The saved file: the text behind a NUL is seen only there.
    const std::string path = zarvo_fuzz::WriteScratchFile("");
    d.Int(c->SaveToFile(path.c_str()));
    FILE* f = fopen(path.c_str(), "rb");
    std::string saved;
    char buffer[4096];
    size_t n;
    while (f != nullptr && (n = fread(buffer, 1, sizeof buffer, f)) > 0)
      saved.append(buffer, n);
    if (f != nullptr) fclose(f);
    remove(path.c_str());
    d.Text(saved);
  }
  created->Release();
  return d.Value;
}

// Documents the random programs start from.
const char* const EditStarts[] = {
    "",
    "<r/>",
    "<?xml version=\"1.0\"?>\r\n<r a=\"1\">\r\n  <b>x</b>\r\n  <!--c-->\r\n"
    "  <c x='2'><d/><![CDATA[z]]></c>\r\n  <?pi q?>\r\n</r>\r\n",
    "<r><item id=\"1\">value 1</item><item id=\"2\">value 2</item>"
    "<item id=\"3\">value 3</item></r>",
    "<a><b><c><d>deep</d></c></b><e/></a>",
    "<a><B></b></A><c>text &amp; more</c>",
    "<!DOCTYPE r><r>\n<x>1</x>\n<x>2</x>\n</r><tail/>",
    "<r><a>unended<b/></r>"};

// Documents that hold a NUL, as a loaded file may: markup cut off by it
// at every kind of node, and text behind it.
const char* const NulStarts[] = {
    "<r/>@",
    "<A@",
    "<o x='1'@>",
    "<!--@",
    "<r>@</r>",
    "<r><a/>@<b/></r>",
    "<?xml version=\"1.0\"?>\n<r>\n  <a/>\n</r>\n@tail",
    "<r><![CDATA[x@]]></r>",
    "<r a=\"1@\"/>",
    "<r>text@</r>",
    "<r/><?pi@?>",
    "@<r/>",
    "<r>\r\n  <a>x</a>\r\n@\r\n</r>"};

// A program as the fuzzer's bytes: the option byte, a starting document,
// then random bytes for the calls. `bits` go into the option byte: 2 for
// FitLineBreaks, 4 for a starting text loaded from a file that holds a NUL.
std::string RandomEditProgram(uint32_t& state, uint8_t bits = 0) {
  auto next = [&]() {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  std::string bytes(1, static_cast<char>((next() & 1) | bits));
  const uint32_t starts = sizeof(EditStarts) / sizeof(EditStarts[0]);
  if ((bits & 4) != 0) {
    const uint32_t nulStarts = sizeof(NulStarts) / sizeof(NulStarts[0]);
    uint32_t choice = next() % (nulStarts + starts + 2);
    std::string text;
    if (choice < nulStarts) {
      text = NulStarts[choice];
    } else {
      choice -= nulStarts;
      text = choice < starts ? std::string(EditStarts[choice])
                             : RandomMarkup(state);
      text.insert(next() % (text.size() + 1), 1, '@');
      if (next() % 2 == 0) text += RandomMarkup(state);
    }
    for (char& ch : text)
      if (ch == '@') ch = '\0';
    bytes += text;
  } else {
    uint32_t choice = next() % (starts + 2);
    bytes +=
        choice < starts ? std::string(EditStarts[choice]) : RandomMarkup(state);
  }
  bytes += '\xFF';
  // Half of the bytes come from markup characters, so that the texts the
  // decoding takes from the input (rather than from its tables) are
  // markup-like too.
  static const char Markup[] = "<>/ab=\"' !-?[]&;#x\r\n";
  uint32_t length = 256 + next() % 4096;
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t r = next();
    bytes += (r & 1) ? Markup[(r >> 1) % (sizeof(Markup) - 1)]
                     : static_cast<char>((r >> 1) & 0xFF);
  }
  return bytes;
}

// The edit part of the trace: the programs named on the command line, then
// 20000 random ones.
void TraceEdits(const std::vector<std::string>& programs) {
  for (const std::string& path : programs) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) continue;
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
      bytes.append(buffer, n);
    fclose(f);
    printf("edit %s %016llx\n", path.c_str(),
           static_cast<unsigned long long>(TraceEditProgram(bytes)));
  }
  // Plain programs, programs under FitLineBreaks, and programs that start
  // from a loaded text holding a NUL.
  const struct {
    const char* label;
    uint8_t bits;
    int count;
  } streams[] = {{"edit-random", 0, 20000},
                 {"edit-fit-random", 2, 10000},
                 {"edit-nul-random", 4, 5000}};
  for (const auto& stream : streams) {
    uint32_t state = 11;
    Digest all;
    for (int i = 0; i < stream.count; ++i) {
      uint64_t v = TraceEditProgram(RandomEditProgram(state, stream.bits));
      all.Int(static_cast<int64_t>(v));
      if (i < 5 || i % 1000 == 0)
        printf("%s-%d %016llx\n", stream.label, i,
               static_cast<unsigned long long>(v));
    }
    printf("%s-all %016llx\n", stream.label,
           static_cast<unsigned long long>(all.Value));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], "--edit=", 7) == 0) {
      programs.push_back(argv[i] + 7);
      continue;
    }
    zarvo_bench::BenchInput input;
    if (!zarvo_bench::ReadInput(argv[i], input)) continue;
    printf("%s %016llx\n", input.Label.c_str(),
           static_cast<unsigned long long>(Trace(input.Bytes, false)));
    Digest positions;
    TraceNamedPositions(input.Bytes, positions);
    printf("%s-positions %016llx\n", input.Label.c_str(),
           static_cast<unsigned long long>(positions.Value));
    printf("%s-loaded %016llx\n", input.Label.c_str(),
           static_cast<unsigned long long>(TraceLoaded(input.Bytes)));
  }
  for (const char* shape : {"flat", "deep", "attrs", "text"}) {
    std::string text = zarvo_bench::GenerateDocument(shape, 256 << 10);
    printf("%s %016llx\n", shape,
           static_cast<unsigned long long>(Trace(text, false)));
    Digest positions;
    TraceNamedPositions(text, positions);
    printf("%s-positions %016llx\n", shape,
           static_cast<unsigned long long>(positions.Value));
    printf("%s-loaded %016llx\n", shape,
           static_cast<unsigned long long>(TraceLoaded(text)));
  }
  Digest strides;
  for (const std::string& text : StrideTexts()) {
    strides.Int(static_cast<int64_t>(Trace(text, true)));
    TraceNamedPositions(text, strides);
  }
  printf("strides %016llx\n", static_cast<unsigned long long>(strides.Value));
  const std::vector<std::string> sizing = SizingTexts();
  for (size_t i = 0; i < sizing.size(); ++i) {
    printf("sizing-%zu %016llx\n", i,
           static_cast<unsigned long long>(Trace(sizing[i], false)));
    printf("sizing-%zu-loaded %016llx\n", i,
           static_cast<unsigned long long>(TraceLoaded(sizing[i])));
  }
  Digest lists;
  uint32_t listState = 11;
  for (int i = 0; i < 3000; ++i)
    TraceAttributeLists(AttributeListText(listState), lists);
  printf("attribute-lists %016llx\n",
         static_cast<unsigned long long>(lists.Value));
  uint32_t state = 7;
  Digest all;
  for (int i = 0; i < 20000; ++i) {
    std::string text = RandomMarkup(state);
    uint64_t v = Trace(text, true);
    all.Int(static_cast<int64_t>(v));
    if (i < 5 || i % 1000 == 0)
      printf("random-%d %016llx\n", i, static_cast<unsigned long long>(v));
  }
  printf("random-all %016llx\n", static_cast<unsigned long long>(all.Value));
  // Every text of up to five characters over the characters that steer the
  // scanner: the boundaries of every rule.
  const char alphabet[] = "<>/a \"'!-?";
  const int letters = sizeof(alphabet) - 1;
  for (int length = 1; length <= 5; ++length) {
    Digest group;
    std::vector<int> digits(length, 0);
    for (;;) {
      std::string text;
      for (int digit : digits) text += alphabet[digit];
      group.Int(static_cast<int64_t>(Trace(text, true)));
      int i = 0;
      while (i < length && ++digits[i] == letters) digits[i++] = 0;
      if (i == length) break;
    }
    printf("all-of-length-%d %016llx\n", length,
           static_cast<unsigned long long>(group.Value));
  }
  TraceEdits(programs);
  return 0;
}
