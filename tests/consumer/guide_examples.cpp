// tests/consumer/guide_examples.cpp
// Runs every worked example of docs/cursor-model.md and docs/examples.md
// against the installed module and checks each result the documents claim.
// A failure names the example and the call, with what came back.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "zarvo/zarvo_xml.h"

using namespace zarvo;

namespace {

// Drives the document component through its public interface, one function per worked example.
// Each example creates its own component, sets `example` to its title and passes the answers to
// Expect, which compares them and leaves reporting to Check. A mismatch is counted in `failures`
// and the run goes on, so main can turn the count into the exit status at the end. Text answers
// come through Text, usually by way of the TEXT and VOID_TEXT macros, which need a local variable
// named doc. Examples that save files use the working directory and delete them afterwards.
int failures = 0;
// Points at a string literal, so nothing is freed; an example sets it before its first check so
// that failures carry the right title.
const char* example = "";

// Reports and returns instead of aborting, so one wrong claim does not hide those after it.
void Check(bool ok, const std::string& what, const std::string& got) {
  if (ok) return;
  std::fprintf(stderr, "guide_examples: [%s] %s: got \"%s\"\n", example,
               what.c_str(), got.c_str());
  ++failures;
}
void Expect(int32_t got, int32_t want, const char* what) {
  Check(got == want, std::string(what) + " == " + std::to_string(want),
        std::to_string(got));
}
// Chosen when the answer is a string or a char array; want must not be null, because it is joined
// into the message.
void Expect(const std::string& got, const char* want, const char* what) {
  Check(got == want, std::string(what) + " == \"" + want + "\"", got);
}

// Any text result, whatever its length (see docs/examples.md, Reading).
template <typename Read>
std::string Text(Read read) {
  std::vector<char> buffer(16);
  for (;;) {
    std::memset(buffer.data(), '?', buffer.size());
    read(buffer.data(), static_cast<int32_t>(buffer.size()));
    if (std::memchr(buffer.data(), '\0', buffer.size()) != nullptr)
      return buffer.data();
    // The length is an int32: at most INT32_MAX bytes, NUL included.
    if (buffer.size() == INT32_MAX) throw std::length_error("text answer");
    buffer.resize(buffer.size() > INT32_MAX / 4 ? INT32_MAX
                                                : buffer.size() * 4);
  }
}

#define TEXT(call) Text([&](char* b, int32_t n) { return doc->call; })
#define VOID_TEXT(call)          \
  Text([&](char* b, int32_t n) { \
    doc->call;                   \
    return 1;                    \
  })

std::string Document(IXmlDocument* doc) {
  return VOID_TEXT(GetDocumentText(b, n));
}

// "parent/main/child" by name, "-" for none; the current node's kind when
// it is not an element. The parent is read by stepping up and back.
std::string Cursor(IXmlDocument* doc) {
  // The parent stays "?" when the current node is not an element, because it is not looked up in
  // that case.
  std::string main = "-", child = "-", parent = "?";
  int32_t kind = doc->GetNodeType();
  // Kind 0 means that no node is current; a child and a parent can still exist then, as in
  // "shelf/-/-".
  if (kind == NodeElement || kind == 0) {
    // Ascend below moves the cursor, so the position is saved first. The examples must not use
    // this name for a position of their own, or a probe would overwrite it.
    doc->StorePosition("guide:probe");
    if (kind == NodeElement) main = TEXT(GetElementName(b, n));
    std::string c = TEXT(GetChildName(b, n));
    if (!c.empty()) child = c;
    // After a successful Ascend the former parent is the main element: from shop/shelf/book the
    // cursor goes to -/shop/shelf, and GetElementName gives "shop".
    parent = doc->Ascend() ? TEXT(GetElementName(b, n)) : "-";
    // Restores main and child as well, so an example can probe between two steps without changing
    // what the next step finds.
    doc->RecallPosition("guide:probe");
  } else {
    main = "node " + std::to_string(kind);
  }
  return parent + "/" + main + "/" + child;
}

IXmlDocument* NewDocument() {
  return static_cast<IXmlDocument*>(CreateComponent(XmlDocumentComponentID, 1));
}

// MARK: docs/cursor-model.md

void CursorModel() {
  example = "cursor model";
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(
      "<shop>\n"
      "  <shelf>\n"
      "    <book>Dune</book>\n"
      "    <book>Emma</book>\n"
      "  </shelf>\n"
      "  <desk/>\n"
      "</shop>\n");
  Expect(Cursor(doc), "-/-/-", "after SetDocumentText");
  Expect(doc->NextElement("shop"), 1, "NextElement(shop)");
  Expect(Cursor(doc), "-/shop/-", "after NextElement(shop)");
  Expect(doc->NextChildElement("shelf"), 1, "NextChildElement(shelf)");
  Expect(Cursor(doc), "-/shop/shelf", "after NextChildElement(shelf)");
  Expect(doc->Descend(), 1, "Descend");
  Expect(Cursor(doc), "shop/shelf/-", "after Descend");
  Expect(doc->NextChildElement("book"), 1, "NextChildElement(book)");
  // The search goes on from the current child, so the same call now reaches Emma instead of Dune.
  Expect(doc->NextChildElement("book"), 1, "NextChildElement(book) again");
  Expect(TEXT(GetChildText(b, n)), "Emma", "GetChildText");
  Expect(Cursor(doc), "shop/shelf/book", "on the second book");
  // A search without a match answers 0 and leaves the child where it was, which the next check
  // confirms.
  Expect(doc->NextChildElement("book"), 0, "a third NextChildElement(book)");
  Expect(TEXT(GetChildText(b, n)), "Emma", "child stays on Emma");
  // A null name accepts any element. Moving main from shelf to desk also drops the child.
  Expect(doc->NextElement(nullptr), 1, "NextElement()");
  Expect(Cursor(doc), "shop/desk/-", "after NextElement()");
  Expect(doc->Ascend(), 1, "Ascend");
  // The element that was main becomes the child of the one above it, so desk is now the child of
  // shop.
  Expect(Cursor(doc), "-/shop/desk", "after Ascend");
  Expect(doc->Ascend(), 0, "Ascend at the top level");

  // The current node: NextNode inside shelf.
  doc->RewindAll();
  // These moves were checked above, so their answers are not tested again.
  doc->NextElement("shop");
  doc->NextChildElement("shelf");
  doc->Descend();  // shop/shelf/-
  // With no child selected, Descend enters the main element itself: shelf becomes the parent and
  // main is empty, in front of its first node.
  doc->Descend();  // shelf/-/-
  Expect(Cursor(doc), "shelf/-/-", "inside shelf");
  // Kind 0 accepts any node, so the line break and indentation before the first book count as a
  // node of their own.
  Expect(doc->NextNode(0), NodeBlank, "NextNode(0) first");
  Expect(Cursor(doc), "?/node 4/-", "on the blanks");
  Expect(doc->NextNode(0), NodeElement, "NextNode(0) second");
  Expect(Cursor(doc), "shelf/book/-", "on the first book");
  Expect(TEXT(GetElementText(b, n)), "Dune", "GetElementText");
  // Asking for one kind passes over the blanks between the two books.
  Expect(doc->NextNode(NodeElement), NodeElement, "NextNode(NodeElement)");
  Expect(TEXT(GetElementText(b, n)), "Emma", "GetElementText second");
  Expect(doc->NextNode(NodeElement), 0, "NextNode at the end of shelf");
  Expect(TEXT(GetElementText(b, n)), "Emma", "cursor stays on Emma");
  doc->Release();
}

// MARK: docs/examples.md

void Navigate() {
  example = "navigate";
  IXmlDocument* doc = NewDocument();
  Expect(doc->SetDocumentText("<catalog>\n"
                              "  <book id=\"b1\"><title>Dune</title></book>\n"
                              "  <!-- out of print -->\n"
                              "  <book id=\"b2\"><title>Emma</title></book>\n"
                              "</catalog>"),
         1, "SetDocumentText");
  Expect(doc->NextElement("catalog"), 1, "NextElement(catalog)");
  Expect(doc->Descend(), 1, "Descend");
  int books = 0;
  while (doc->NextElement("book")) {
    ++books;
    doc->NextChildElement("title");
    Expect(TEXT(GetChildText(b, n)), books == 1 ? "Dune" : "Emma",
           "GetChildText(title)");
  }
  Expect(books, 2, "books visited");
  Expect(TEXT(GetElementAttribute("id", b, n)), "b2", "id of the last book");

  doc->StorePosition("last book");
  doc->RewindAll();
  Expect(doc->RecallPosition("last book"), 1, "RecallPosition");
  Expect(TEXT(GetElementAttribute("id", b, n)), "b2", "recalled id");
  Expect(doc->RecallPosition("Last book"), 0, "names are case-sensitive");

  doc->RewindMain();  // parent catalog, main none
  Expect(doc->NextNode(NodeComment), NodeComment, "NextNode(NodeComment)");
  Expect(TEXT(GetElementName(b, n)), "#comment", "comment name");
  Expect(TEXT(GetElementText(b, n)), " out of print ", "comment text");
  Expect(doc->NextElement(nullptr), 1, "NextElement() after the comment");
  Expect(TEXT(GetElementAttribute("id", b, n)), "b2", "book behind comment");

  doc->SetDocumentOptions(IgnoreNameCase);
  doc->RewindAll();
  Expect(doc->NextElement("CATALOG"), 1, "NextElement(CATALOG), no case");
  doc->Release();
}

void Read() {
  example = "read";
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<item sku=\"A-1\" note='5 &lt; 6' hidden>"
      "Fish &amp; chips<![CDATA[ <hot> ]]><!-- x --></item>");
  Expect(doc->NextElement("item"), 1, "NextElement(item)");
  Expect(TEXT(GetElementName(b, n)), "item", "GetElementName");
  // References are decoded, CDATA content is taken literally and the comment is left out: "Fish &
  // chips" and " <hot> " join to 19 characters.
  Expect(TEXT(GetElementText(b, n)), "Fish & chips <hot> ", "GetElementText");
  Expect(TEXT(GetElementInnerMarkup(b, n)),
         "Fish &amp; chips<![CDATA[ <hot> ]]><!-- x -->",
         "GetElementInnerMarkup");
  Expect(TEXT(GetElementAttribute("note", b, n)), "5 < 6", "note");
  // An attribute written without a value reads as its own name.
  Expect(TEXT(GetElementAttribute("hidden", b, n)), "hidden", "hidden");
  // A missing attribute gives an empty text, so TEXT alone cannot tell it from an empty value.
  Expect(TEXT(GetElementAttribute("size", b, n)), "", "size (missing)");
  // Indexes start at 0 in source order: sku, note, hidden. Index 3 is past the end and gives an
  // empty text.
  Expect(TEXT(GetAttributeNameAt(0, b, n)), "sku", "GetAttributeNameAt(0)");
  Expect(TEXT(GetAttributeNameAt(2, b, n)), "hidden", "GetAttributeNameAt(2)");
  Expect(TEXT(GetAttributeNameAt(3, b, n)), "", "GetAttributeNameAt(3)");

  // The text-result rule.
  char small[8] = "unset";
  // The 19 characters and their NUL need 20 bytes, so 8 are too few. The answer is 1 all the same:
  // it does not tell whether the text was copied.
  Expect(doc->GetElementText(small, sizeof small), 1, "small buffer answers");
  Expect(small, "unset", "a text that does not fit leaves the buffer");
  Expect(doc->GetElementText(nullptr, 100), 0, "null buffer");
  char big[32];
  Expect(doc->GetElementText(big, sizeof big), 1, "big buffer answers");
  Expect(big, "Fish & chips <hot> ", "big buffer");

  // The declaration's pseudo-attributes.
  doc->RewindAll();
  // The cursor stood on item, behind the declaration, hence the rewind. The declaration is reached
  // as a processing instruction.
  Expect(doc->NextNode(NodeProcessingInstruction), NodeProcessingInstruction,
         "NextNode(NodeProcessingInstruction)");
  Expect(TEXT(GetElementName(b, n)), "xml", "declaration name");
  Expect(TEXT(GetElementAttribute("encoding", b, n)), "UTF-8", "encoding");
  doc->Release();
}

void Edit() {
  example = "edit";
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText("<config><server port=\"80\"/></config>");
  doc->NextElement("config");
  doc->NextChildElement("server");
  // An existing attribute keeps its place and gets the new value; the new one below goes behind
  // it, with its & escaped.
  Expect(doc->SetChildAttribute("port", "8080"), 1, "SetChildAttribute(port)");
  Expect(doc->SetChildAttribute("host", "a&b"), 1, "SetChildAttribute(host)");
  Expect(Document(doc),
         "<config><server port=\"8080\" host=\"a&amp;b\"/></config>",
         "after the attributes");

  // Flags 0 put a CR LF behind the new element, even though this document has no line breaks so
  // far.
  Expect(doc->AddChildElement("timeout", "30", 0), 1, "AddChildElement");
  Expect(Document(doc),
         "<config><server port=\"8080\" host=\"a&amp;b\"/>"
         "<timeout>30</timeout>\r\n</config>",
         "after AddChildElement");
  Expect(TEXT(GetChildName(b, n)), "timeout", "the new child");

  // Goes in front of the current child, timeout, which is why retries comes first; NoLineBreak
  // keeps the two on one line.
  Expect(doc->InsertChildElementInt("retries", 3, NoLineBreak), 1,
         "InsertChildElementInt");
  Expect(Document(doc),
         "<config><server port=\"8080\" host=\"a&amp;b\"/>"
         "<retries>3</retries><timeout>30</timeout>\r\n</config>",
         "after InsertChildElementInt");

  Expect(doc->RemoveChildElement(), 1, "RemoveChildElement");  // retries
  // Stepping back to server leaves timeout ahead of the cursor, so the search for it below
  // succeeds.
  Expect(TEXT(GetChildName(b, n)), "server", "child steps back");
  Expect(Document(doc),
         "<config><server port=\"8080\" host=\"a&amp;b\"/>"
         "<timeout>30</timeout>\r\n</config>",
         "after RemoveChildElement");

  Expect(doc->NextChildElement("timeout"), 1, "NextChildElement(timeout)");
  Expect(doc->SetChildText("45 < 60", 0), 1, "SetChildText(timeout)");
  Expect(TEXT(GetChildText(b, n)), "45 < 60", "GetChildText");
  Expect(Document(doc),
         "<config><server port=\"8080\" host=\"a&amp;b\"/>"
         "<timeout>45 &lt; 60</timeout>\r\n</config>",
         "after SetChildText");
  // An invalid name is refused with 0; so is one for an attribute.
  Expect(doc->AddChildElement("bad name", nullptr, 0), 0,
         "AddChildElement with a blank in the name");
  Expect(doc->SetChildAttribute("a b", "1"), 0,
         "SetChildAttribute with a blank in the name");

  // An empty parent is opened; the new element gets a line of its own.
  doc->SetDocumentText("<list/>");
  doc->NextElement("list");
  Expect(doc->AddChildElement("entry", nullptr, 0), 1, "AddChildElement");
  Expect(Document(doc), "<list>\r\n<entry/>\r\n</list>", "opened list");
  Expect(doc->Descend(), 1, "Descend");  // parent list, main entry
  Expect(doc->AddNode(NodeComment, "first"), 1, "AddNode(NodeComment)");
  Expect(Document(doc), "<list>\r\n<entry/>\r\n<!--first-->\r\n</list>",
         "after AddNode");
  Expect(doc->GetNodeType(), NodeComment, "the comment is current");
  // The element goes directly behind the current comment. The CR LF after it is the one that was
  // written with the comment.
  Expect(doc->AddElement("entry", "2", NoLineBreak), 1,
         "AddElement after the comment");
  Expect(Document(doc),
         "<list>\r\n<entry/>\r\n<!--first--><entry>2</entry>\r\n</list>",
         "after AddElement");
  // The text contains "]]>", which would end the CDATA section early, so the node is refused.
  Expect(doc->AddNode(NodeCData, "x]]>y"), 0, "AddNode(NodeCData, x]]>y)");
  // The comment lies in front of the entry just added and NextNode searches forward, so main
  // returns to the start first.
  doc->RewindMain();
  Expect(doc->NextNode(NodeComment), NodeComment, "NextNode(NodeComment)");
  Expect(doc->RemoveNode(), 1, "RemoveNode");
  Expect(Document(doc), "<list>\r\n<entry/>\r\n<entry>2</entry>\r\n</list>",
         "after RemoveNode");
  // Those blanks are the CR LF behind the first entry; from there the next element is the second
  // entry.
  Expect(doc->GetNodeType(), NodeBlank, "the blanks in front are current");
  Expect(doc->NextElement("entry"), 1, "NextElement(entry)");
  // Stored only to show below that removing the element drops the positions that point to it.
  Expect(doc->StorePosition("second"), 1, "StorePosition(second)");
  Expect(doc->RemoveElement(), 1, "RemoveElement");
  Expect(Document(doc), "<list>\r\n<entry/>\r\n</list>",
         "after RemoveElement: the line break behind it went too");
  Expect(Cursor(doc), "list/entry/-", "main steps back to the first entry");
  Expect(doc->NextElement(nullptr), 0, "nothing follows it");
  Expect(doc->RecallPosition("second"), 0, "the stored position is dropped");
  doc->Release();
}

void FittedLineBreaks() {
  example = "line breaks that fit the document";
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentOptions(FitLineBreaks);
  doc->SetDocumentText("<list>\n  <entry/>\n</list>\n");
  doc->NextElement("list");
  Expect(doc->AddChildElement("entry", "2", 0), 1, "AddChildElement");
  Expect(Document(doc), "<list>\n  <entry/>\n  <entry>2</entry>\n</list>\n",
         "behind the last entry, LF and its indentation");
  doc->SetDocumentText("<list>\n\t<group/>\n</list>\n");
  doc->NextElement("list");
  doc->NextChildElement("group");
  doc->Descend();
  Expect(doc->AddChildElement("entry", nullptr, 0), 1,
         "AddChildElement into <group/>");
  Expect(Document(doc),
         "<list>\n\t<group>\n\t\t<entry/>\n\t</group>\n</list>\n",
         "one tab deeper than the group, its end tag under its start tag");
  doc->Release();
}

void SubDocuments() {
  example = "sub-documents";
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText("<menu>\r\n<item>tea</item>\r\n</menu>");
  doc->NextElement("menu");
  doc->NextChildElement("item");
  // A child's sub-document includes the line break behind the element.
  Expect(VOID_TEXT(GetChildSubDocument(b, n)), "<item>tea</item>\r\n",
         "GetChildSubDocument");
  Expect(doc->AddChildSubDocument("<item price=\"2\">cake<small/></item>"), 1,
         "AddChildSubDocument");
  Expect(Document(doc),
         "<menu>\r\n<item>tea</item>\r\n"
         "<item price=\"2\">cake<small/></item>\r\n</menu>",
         "after AddChildSubDocument");
  Expect(TEXT(GetChildAttribute("price", b, n)), "2", "the new child");

  // Here 0 does not mean that nothing happened: the markup is inserted although it holds more than
  // one element.
  Expect(doc->AddChildSubDocument("<a/><b/>"), 0, "two elements answer 0");
  Expect(TEXT(GetChildName(b, n)), "a", "first of them is the child");
  Check(Document(doc).find("<a/><b/>") != std::string::npos,
        "both elements are placed", Document(doc));

  // Replaces everything inside menu, the current child included, so the child is none until the
  // next search.
  Expect(doc->ReplaceElementContent("<item>water</item>"), 1,
         "ReplaceElementContent");
  Expect(Document(doc), "<menu><item>water</item></menu>",
         "after ReplaceElementContent");
  Expect(TEXT(GetChildName(b, n)), "", "child is none");
  Expect(doc->NextChildElement(nullptr), 1, "the new item is indexed");
  Expect(TEXT(GetChildText(b, n)), "water", "its text");
  doc->Release();
}

void Files() {
  example = "files";
  IXmlDocument* doc = NewDocument();
  // Starts with a UTF-8 byte order mark and holds CR LF and a two-byte character, so a dropped
  // mark or a converted line end would show in the comparison.
  const char* text = "\xEF\xBB\xBF<note>\r\n  caf\xC3\xA9\r\n</note>";
  doc->SetDocumentText(text);
  Expect(doc->SaveToFile("guide-note.xml"), 1, "SaveToFile");
  IXmlDocument* copy = NewDocument();
  Expect(copy->LoadFromFile("guide-note.xml"), 1, "LoadFromFile");
  Expect(Document(copy), text, "loaded byte for byte");
  Expect(copy->LoadFromFile("no-such-file.xml"), 0, "missing file");
  Expect(Document(copy), text, "a failed load changes nothing");

  doc->SetDocumentText("<a><b>text</a>");
  Expect(doc->IsDocumentWellFormed(), 0, "malformed");
  doc->SaveToFile("guide-broken.xml");
  // Unlike the missing file, a malformed one answers 0 but does replace the document, so the
  // repaired tree can be navigated below.
  Expect(copy->LoadFromFile("guide-broken.xml"), 0, "load malformed");
  Expect(copy->NextElement("a"), 1, "repaired a");
  Expect(copy->NextChildElement("b"), 1, "b is a child of a");
  {
    // Only an alias within this block; the two Release calls below still go to two different
    // components.
    IXmlDocument* doc = copy;  // the TEXT macros read `doc`
    // The end tag of b is missing, so b covers just "<b>", and "text" counts as content of a.
    Expect(VOID_TEXT(GetChildSubDocument(b, n)), "<b>",
           "b covers its start tag");
    Expect(TEXT(GetElementInnerMarkup(b, n)), "<b>text", "a's content");
  }
  std::remove("guide-note.xml");
  std::remove("guide-broken.xml");
  copy->Release();
  doc->Release();
}

// MARK: docs/getting-started.md

void GettingStarted() {
  example = "getting started";
  const char* settings =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<settings>\n"
      "  <network>\n"
      "    <server host=\"example.org\" port=\"8080\">primary</server>\n"
      "    <server host=\"backup.example.org\" port=\"8081\">backup</server>\n"
      "  </network>\n"
      "</settings>\n";
  IXmlDocument* doc = NewDocument();
  doc->SetDocumentText(settings);
  // Creates the input that the example loads, and later saves over, in the working directory.
  doc->SaveToFile("settings.xml");
  Expect(doc->LoadFromFile("settings.xml"), 1, "LoadFromFile");
  Expect(doc->NextElement("settings"), 1, "NextElement(settings)");
  Expect(doc->NextChildElement("network"), 1, "NextChildElement(network)");
  Expect(doc->Descend(), 1, "Descend");
  Expect(Cursor(doc), "settings/network/-", "after the first Descend");
  // The first Descend made network the main element; this one enters it, so that NextElement can
  // search among the servers.
  Expect(doc->Descend(), 1, "Descend again");
  Expect(Cursor(doc), "network/-/-", "after the second Descend");
  Expect(doc->NextElement("server"), 1, "NextElement(server)");
  // Only the first server is changed, since the search stopped there; the backup keeps 8081.
  Expect(doc->SetAttribute("port", "8443"), 1, "SetAttribute(port)");
  Expect(doc->SaveToFile("settings.xml"), 1, "SaveToFile");
  // A second component reads the file back, so the comparison covers what was written to disk and
  // not what doc holds in memory.
  IXmlDocument* check = NewDocument();
  check->LoadFromFile("settings.xml");
  std::string expected(settings);
  // "8080" occurs once in the settings, so replacing the first match gives the whole expected
  // file.
  expected.replace(expected.find("8080"), 4, "8443");
  Expect(Document(check), expected.c_str(), "the saved file");
  check->Release();
  doc->Release();
  std::remove("settings.xml");
}

}  // namespace

// The order is free: each example builds its own document and leaves no file that another one
// needs.
int main() {
  GettingStarted();
  CursorModel();
  Navigate();
  Read();
  Edit();
  FittedLineBreaks();
  SubDocuments();
  Files();
  if (failures != 0) {
    std::fprintf(stderr, "guide_examples: %d claims failed\n", failures);
    return 1;
  }
  std::printf("guide_examples: every claim holds\n");
  return 0;
}
