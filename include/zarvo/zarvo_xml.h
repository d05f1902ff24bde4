// include/zarvo/zarvo_xml.h
// The whole public surface of the Zarvo XML document module: the two
// exported functions and the component interfaces a host calls by slot.
// A host needs nothing else; it may load the module at run time and use
// this header alone. Guides: docs/cursor-model.md (the cursor, with
// pictures) and docs/examples.md (one worked example per family).
//
// Binary contract: IComponent and IXmlDocument have no data, no virtual
// destructor and no overloaded operations, so slot N of the interface is
// the N-th operation declared below (0-based) on every compiler that lays
// out one vtable entry per virtual in declaration order (MSVC, GCC, Clang).
// Operations use the compiler's default member calling convention
// (__thiscall on 32-bit Windows, the one x64 convention on 64-bit Windows).
//
// Builds: a 32-bit and an x64 Windows DLL, both zarvo_xml.dll, and the
// native shared library, from the same sources and with the same slots and
// exports. Pointers are as wide as the build's; every length, offset, index
// and count that crosses the interface is an int32_t in every build, so a
// document's text stays below 2^31 - 1 bytes on x64 and natively as on
// 32-bit Windows: SetDocumentText and LoadFromFile refuse a longer text (0,
// the document unchanged) and an edit that would grow the text past it
// answers 0.
#ifndef ZARVO_XML_H
#define ZARVO_XML_H

#include <stdint.h>

#if defined(_WIN32)
#define ZARVO_CALL __cdecl
#else
#define ZARVO_CALL
#endif

// The convention of the interface operations, for hosts that call a slot
// through a plain function pointer taking the interface pointer first:
// __thiscall on 32-bit Windows (the pointer in ECX, the callee pops); empty
// on x64 Windows, whose one convention member functions share (the pointer
// in RCX), and elsewhere.
#if defined(_WIN32) && !defined(_WIN64)
#define ZARVO_SLOT_CALL __thiscall
#else
#define ZARVO_SLOT_CALL
#endif

#if defined(ZARVO_BUILDING_MODULE) && !defined(_WIN32)
#define ZARVO_EXPORT __attribute__((visibility("default")))
#else
#define ZARVO_EXPORT
#endif

namespace zarvo {

// MARK: Node kinds
// Answers of NextNode and GetNodeType, bits of NextNode's kind mask, and the
// kind argument of AddNode and InsertNode. Kinds from 1 up are single bits
// and combine into masks (NodeText | NodeCData); a mask of 0 means every
// kind. NextNode and GetNodeType answer 0 when there is no node.
enum NodeKind : int32_t {
  NodeEnd = -2,                    // engine-internal: end of text
  NodeError = -1,                  // malformed markup (left by RemoveNode)
  NodeEndTag = 0,                  // an end tag (left by RemoveNode)
  NodeElement = 1,                 // an element
  NodeText = 2,                    // character data
  NodeBlank = 4,                   // blanks only
  NodeCData = 8,                   // <![CDATA[ ... ]]>
  NodeProcessingInstruction = 16,  // <? ... ?>
  NodeComment = 32,                // <!-- ... -->
  NodeDeclaration = 64,            // <!DOCTYPE ...>, <!ENTITY ...>, ...
  NodeStrayEndTag = 128,           // an end tag that closes nothing here
  NodeMalformed = 0x8000           // malformed markup met while walking,
                                   // and start tags of more than 4,194,303
                                   // characters, which are not indexed
};

// MARK: Edit flags
// The flags argument of the AddElement family and of SetElementText and
// SetChildText; combine with |. The mode bits InsertBefore and AsChild are
// what the Insert and Child variants add; a caller that sets them selects
// that variant on any of those slots (AddElement with AsChild behaves as
// AddChildElement).
enum EditFlag : uint32_t {
  AsCData = 0x0001,         // data written as <![CDATA[...]]>, not escaped
  NoLineBreak = 0x0002,     // no CR LF added around the placed markup
  SpacedEmptyTag = 0x0004,  // an element without data ends in " />"
  KeepReferences = 0x0008,  // "&amp;", "&#65;" ... in the data kept as written
  NoEndTag = 0x0010,        // no data: "<name>" alone; with data: fails
  EscapeQuotes = 0x0100,    // ' and " escaped in element data as well
  ReplaceAllContent = 0x1000,  // reserved for the engine; every slot clears it
  InsertBefore = 0x2000,       // place before the reference instead of after
  AsChild = 0x4000  // main element is the parent, child the reference
};

// MARK: Document options
// Bits of the word SetDocumentOptions stores. Other bits are kept and
// returned but have no effect.
enum DocumentOption : int32_t {
  IgnoreNameCase = 8,  // element, end-tag and attribute names compared
                       // without regard to ASCII letter case
  // The line breaks an edit adds (unless NoLineBreak) follow the document:
  // its own line-break sequence (its first line break; CR LF when it has
  // none) in place of CR LF; the new markup indented like the sibling it
  // is placed beside, or one step deeper than its parent when it has no
  // sibling; the parent's end tag keeps its indentation. RemoveElement and
  // RemoveChildElement take an element that stands alone on its line with
  // its line (indentation, trailing blanks, one line break), so the lines
  // around keep their indentation and a blank line behind it stays;
  // RemoveNode takes the element's markup alone. Off, every added line
  // break is CR LF with no indentation, and a removal takes the blanks
  // behind the element up to the next tag.
  FitLineBreaks = 0x10
};

// The host framework's base interface of every component. Slots 0-2.
class IComponent {
 public:
  virtual int32_t GetComponentID() = 0;       // 0: always 1
  virtual int32_t GetComponentVersion() = 0;  // 1: always 1
  // 2: ends the host's use of the component. Destruction waits until no
  // operation of the component is in progress. The pointer is dead after.
  virtual void Release() = 0;

 protected:
  ~IComponent() = default;  // not virtual: hosts release, never delete
};

// The XML document component, ComponentID 1: one document, held as one
// text plus an index of every element in it.
//
// The cursor. Every operation reads or edits what the cursor names:
//   parent  the element whose child elements form the main level; none =
//           the top level of the document
//   main    an element of the main level, or none (before the first one)
//   child   a child element of main, or none
//   current node  normally the element at main. NextNode can stop on a
//           non-element node instead (text, blanks, comment, CDATA section,
//           processing instruction, declaration, stray end tag); then main
//           names the element before that node (or none) and child is none.
// Main or child: the Child readers and editors act on child as the others
// act on main, with one exception. With main and child both none and a
// non-element node current, they act on that node as the main ones do:
// GetChildText reads it, GetChildAttribute reads a current processing
// instruction's pseudo-attributes, SetChildText and SetChildAttribute
// rewrite it.
// SetDocumentText and LoadFromFile clear the cursor and every stored
// position. Edits keep the cursor valid; each edit says where it leaves it.
//
// Results. Booleans answer 1 or 0; an answer 0 changes nothing unless the
// operation says otherwise. Text results go into the caller's buffer of
// `length` characters, terminator included:
//   - buffer null or length <= 0: nothing is written; the answer is 0;
//   - the text does not fit (its size >= length): the buffer is left
//     untouched and the answer is still 1;
//   - otherwise the text and its NUL are copied; the answer is 1.
// 1 thus means a usable buffer, not that there was something to read: a
// reader answers the empty text whenever there is nothing to read. To tell
// a text that did not fit, fill the buffer with a non-NUL byte first: no
// NUL in it afterwards means the text did not fit.
//
// Arguments. Texts are NUL-terminated 8-bit strings, taken byte for byte.
// The interface checks no argument: a text argument may be null only where
// the operation says so. A name argument matches a tag or attribute name
// when its characters equal the whole name (ASCII case ignored under
// IgnoreNameCase); one of " =/[]" after them ends the comparison, so
// "item[2]" and "item/price" both match <item>; there is no path syntax.
// Data and attribute values are read with &lt; &gt; &amp; &apos; &quot;
// and &#...; references decoded, and written with <, & and > escaped.
// An edit never writes markup that would read back differently from what
// the index records: a request that would (a name with a blank or markup
// characters, node text that ends its node early) answers 0, unchanged.
// Tags are indexed up to 4,194,303 characters for a start tag and 1,023
// for an end tag, in the parser and in every edit alike: a longer tag is
// malformed markup to the parser, and an edit that would write one
// answers 0, unchanged.
// An internal failure (out of memory) answers 0 or the empty text; no
// exception leaves the module.
//
// Threads. A component has no lock: call one component from one thread at
// a time. Different components may be used on different threads.
class IXmlDocument : public IComponent {
 public:
  // MARK: Document
  // Replaces the document by the file's bytes, unchanged (no byte-order
  // mark or line-end handling), and parses it; clears the cursor and the
  // stored positions. 1 when the file was read and is well formed. A file
  // that cannot be read (or a null path) answers 0 and changes nothing; a
  // file read but not well formed answers 0 with it loaded and its index
  // repaired, ready to navigate and edit.
  // Loadable is a regular file (links followed) of fewer than 2^31 - 1
  // bytes that delivers exactly the size it reports; an empty one gives
  // the empty document. Anything else answers 0 at once, never waiting,
  // and keeps the document: a directory, a FIFO or pipe (\\.\pipe\...), a
  // socket, a character or block device (/dev/zero, CON, NUL, COM1), a
  // pseudo-file whose size tells nothing of its bytes (/proc/...), a file
  // that shrinks while it is read.
  // A NUL byte in the file stays in the text and is saved again, but the
  // markup ends at the first one: the parser and every reader stop there,
  // GetDocumentText answers the text in front of it, and every edit acts
  // as it would on the text cut there (same answer, same markup, same
  // index), placing nothing at or behind it; the NUL and everything after
  // it stay behind the markup, unchanged.
  virtual int32_t LoadFromFile(const char* path) = 0;  // 3
  // Replaces the document by markup (null: the empty text) and parses it;
  // clears the cursor and the stored positions. Answers as
  // IsDocumentWellFormed. Malformed markup is never refused: unmatched end
  // tags are ignored, an element never ended covers its start tag alone.
  virtual int32_t SetDocumentText(const char* markup) = 0;  // 4
  // 1 when the last parse met no error and the document now has exactly
  // one top-level element (an edit that adds a second one makes it 0).
  virtual int32_t IsDocumentWellFormed() = 0;  // 5
  // MARK: Navigation
  // Moves main to the next element of the main level named name (null or
  // "": any element), searching behind main (behind the element before a
  // current non-element node); clears child. Repeated calls visit the
  // matches in document order. 0 when there is none.
  virtual int32_t NextElement(const char* name) = 0;  // 6
  // Moves child to the next child element of main named name (null or "":
  // any), searching behind child. With main none it first moves main to
  // the first element of the main level; that move stays when the search
  // then answers 0.
  virtual int32_t NextChildElement(const char* name) = 0;  // 7
  // One level down: main becomes the parent, child (possibly none) becomes
  // main, child becomes none. 0 when main is none or the current node is
  // not an element.
  virtual int32_t Descend() = 0;  // 8
  // One level up: the parent becomes main, main becomes child, the
  // parent's parent becomes the parent. Undoes Descend. 0 at the top level.
  virtual int32_t Ascend() = 0;  // 9
  // Child becomes none, so NextChildElement starts at main's first child; a
  // current non-element node is dropped (the element before it is current).
  virtual void RewindChildren() = 0;  // 10
  // Main and child become none: NextElement starts at the level's first.
  virtual void RewindMain() = 0;  // 11
  // Parent, main and child become none: back to the top level.
  virtual void RewindAll() = 0;  // 12
  // MARK: Reading (text results; the cursor does not move)
  // Name of the current node: main's tag name; for a non-element node
  // "#text" (text and blanks), "#cdata-section", "#comment", an
  // instruction's target, a declaration's second word (the DOCTYPE's
  // name), a stray end tag's name. Empty when nothing is current.
  virtual int32_t GetElementName(char* buffer, int32_t length) = 0;  // 13
  // Tag name of child; empty when child is none.
  virtual int32_t GetChildName(char* buffer, int32_t length) = 0;  // 14
  // Character data of main, decoded: its text and CDATA sections joined,
  // comments, instructions and blanks between markup left out. Empty when
  // main is none, is empty (<x/>) or has child elements. With a
  // non-element node current, that node's content instead: a comment's,
  // instruction's or CDATA section's inside, a text decoded, a stray end
  // tag's name, blanks and declarations as written.
  virtual int32_t GetElementText(char* buffer, int32_t length) = 0;  // 15
  // As GetElementText, for child; empty when child is none (but see the
  // cursor's exception above).
  virtual int32_t GetChildText(char* buffer, int32_t length) = 0;  // 16
  // Everything between main's start and end tag, unchanged (child elements
  // and references included); empty when main is none. Reads main even
  // when a non-element node after it is current.
  virtual int32_t GetElementInnerMarkup(char* buffer,
                                        int32_t length) = 0;  // 17
  // Value of main's attribute name, decoded. An attribute without a value
  // (<option selected>) answers its own name. With a processing
  // instruction current, reads its pseudo-attributes (<?xml version=...?>).
  // Empty when the attribute is missing, name is null, or main is none or
  // on another kind of node; an empty value reads the same.
  virtual int32_t GetElementAttribute(const char* name, char* buffer,
                                      int32_t length) = 0;  // 18
  // As GetElementAttribute, for child; empty when child is none (but see
  // the cursor's exception above).
  virtual int32_t GetChildAttribute(const char* name, char* buffer,
                                    int32_t length) = 0;  // 19
  // Name of main's attribute number index (0 = first), or of the current
  // instruction's; empty for a negative index or one past the last.
  virtual int32_t GetAttributeNameAt(int32_t index, char* buffer,
                                     int32_t length) = 0;  // 20
  // MARK: Nodes, stored positions, options, files
  // Steps through the main level node by node, from behind the current
  // node (from the parent's content start when main is none), and stops at
  // the first node whose kind is in kindMask (0: any kind). An element is
  // stepped over whole; when it stops there it becomes main. Any other node
  // becomes the current node, main naming the element before it. Answers
  // the kind reached; 0 at the end of the level, nothing changed.
  virtual int32_t NextNode(int32_t kindMask) = 0;  // 21
  // Kind of the current node: NodeElement for main, a non-element kind, 0
  // for nothing. After RemoveNode also NodeEndTag (0) or NodeError (-1).
  virtual int32_t GetNodeType() = 0;  // 22
  // Stores the cursor under name (bytes compared exactly, any option): the
  // child when set, else main, else the parent; not a current non-element
  // node. Overwrites an entry of that name. 0 for a null name.
  virtual int32_t StorePosition(const char* name) = 0;  // 23
  // Restores a stored cursor from the stored element and its ancestors as
  // they are now. 0 when name is null or not stored. A parse drops every
  // entry; removing an element drops the entries on it and its content.
  virtual int32_t RecallPosition(const char* name) = 0;  // 24
  // The option word as last set (0 for a new component).
  virtual int32_t GetDocumentOptions() = 0;  // 25
  // Stores all 32 bits; IgnoreNameCase and FitLineBreaks act from the next
  // operation on.
  virtual void SetDocumentOptions(int32_t options) = 0;  // 26
  // Writes the document text to path byte for byte. An existing file is
  // never truncated: the text goes to a new file beside it, which is synced
  // and then replaces the file in one step, keeping its permissions and
  // owner (POSIX) or attributes and security (Windows); a symbolic link
  // stays a link to the replaced file. So the file holds its complete old
  // or complete new text even when the save fails or the process dies.
  // 1 when the new text is in place; 0 on any failure (null path, no such
  // folder, a directory, a read-only file, a full disk), with the file
  // exactly as it was; only on a file system without hard links may a
  // failed sync of the folder leave the complete new text in place with a
  // 0. Devices (NUL, /dev/null) are written directly, and
  // so is a file whose folder takes no new file; such a write may be left
  // partial. The document and the cursor do not change.
  virtual int32_t SaveToFile(const char* path) = 0;  // 27
  // The whole document text, by the text-result rule, without an answer;
  // for a loaded file that holds a NUL, the text in front of the first
  // one. A buffer too short costs no pass over the text.
  virtual void GetDocumentText(char* buffer, int32_t length) = 0;  // 28
  // MARK: Element insertion (29-36)
  // Writes <name>data</name>, data escaped (AsCData: a CDATA section;
  // KeepReferences, EscapeQuotes as named), or <name/> with null or empty
  // data (SpacedEmptyTag: <name />; NoEndTag: <name> alone, and 0 with
  // data). The Int variants write the value in decimal. 0, unchanged,
  // for a null name or one that is not a plain tag name (empty, with a
  // blank or one of <>/='"&\?!, or not starting as a tag name does).
  //   AddElement     after the current node at the main level; when
  //                  nothing is current, as the parent's last child
  //   InsertElement  before the current node; when nothing is current, as
  //                  the parent's first child
  //   AddChildElement, InsertChildElement  the same one level down: under
  //                  main, after or before child; 0 when main is none
  // Unless NoLineBreak, CR LF puts the new element on a line of its own; an
  // empty parent (<p/>) is opened into <p>...</p>. Afterwards the new
  // element is main (child for the Child variants) and the current node.
  virtual int32_t AddElementInt(const char* name, int32_t value,
                                uint32_t flags) = 0;  // 29
  virtual int32_t AddElement(const char* name, const char* data,
                             uint32_t flags) = 0;  // 30
  virtual int32_t InsertElementInt(const char* name, int32_t value,
                                   uint32_t flags) = 0;  // 31
  virtual int32_t InsertElement(const char* name, const char* data,
                                uint32_t flags) = 0;  // 32
  virtual int32_t AddChildElementInt(const char* name, int32_t value,
                                     uint32_t flags) = 0;  // 33
  virtual int32_t AddChildElement(const char* name, const char* data,
                                  uint32_t flags) = 0;  // 34
  virtual int32_t InsertChildElementInt(const char* name, int32_t value,
                                        uint32_t flags) = 0;  // 35
  virtual int32_t InsertChildElement(const char* name, const char* data,
                                     uint32_t flags) = 0;  // 36
  // MARK: Attributes (37-40, and the same as 52-55)
  // Sets attribute name of main (child for the Child variants) to value,
  // written escaped between double quotes: an existing value is replaced
  // (any quotes), a new attribute is appended behind the last one. With a
  // processing instruction current, edits its pseudo-attributes. 0,
  // unchanged, when the element is none, the current node is not an
  // element (nor an instruction), name or value is null, or name is not a
  // plain name. The cursor does not move. Int variants: decimal.
  virtual int32_t SetAttributeInt(const char* name, int32_t value) = 0;   // 37
  virtual int32_t SetAttribute(const char* name, const char* value) = 0;  // 38
  virtual int32_t SetChildAttributeInt(const char* name,
                                       int32_t value) = 0;  // 39
  virtual int32_t SetChildAttribute(const char* name,
                                    const char* value) = 0;  // 40
  // MARK: Sub-documents (41-46)
  // Parses markup and places it after the current node at the main level
  // (InsertSubDocument: before it); its elements are indexed at once and
  // the first becomes main. Text before the first and after the last
  // element is dropped. 1 when markup is exactly one element without
  // parse error. Otherwise 0, but the markup is placed all the same (whole,
  // without line breaks, after a parse error or without any element) -
  // unless it would change the markup around it (an end tag closing an
  // enclosing element, a comment left open) or is null: then 0, unchanged.
  virtual int32_t AddSubDocument(const char* markup) = 0;     // 41
  virtual int32_t InsertSubDocument(const char* markup) = 0;  // 42
  // Main's whole markup, with the blanks behind it when a tag or the end of
  // the text follows them (its line break and indentation); the empty text
  // when main is none. By the text-result rule, without an answer.
  virtual void GetSubDocument(char* buffer, int32_t length) = 0;  // 43
  // As AddSubDocument and InsertSubDocument one level down: under main,
  // after or before child; the first element becomes child. 0 when main is
  // none, and then nothing changes.
  virtual int32_t AddChildSubDocument(const char* markup) = 0;     // 44
  virtual int32_t InsertChildSubDocument(const char* markup) = 0;  // 45
  // As GetSubDocument, for child.
  virtual void GetChildSubDocument(char* buffer, int32_t length) = 0;  // 46
  // MARK: Nodes and removal (47-51)
  // Places a node of kind after the current node at the main level
  // (InsertNode: before it): NodeElement "<text/>", NodeText and NodeBlank
  // the text escaped, NodeCData "<![CDATA[text]]>" (0 when text holds
  // "]]>"), NodeProcessingInstruction "<?text?>", NodeComment
  // "<!--text-->", NodeDeclaration the text as is. Instructions, comments
  // and declarations get a CR LF. The new node becomes the current node.
  // 0, unchanged, for any other kind (NodeStrayEndTag among them), a null
  // text, or a text that would not make exactly one node of that kind (a
  // comment holding "-->").
  virtual int32_t AddNode(int32_t kind, const char* text) = 0;     // 47
  virtual int32_t InsertNode(int32_t kind, const char* text) = 0;  // 48
  // Removes main with its content, and the blanks behind it when a tag or
  // the end of the text follows them. Main steps back to the element before
  // (none for a first child), so NextElement goes on with the one after.
  // 0 when main is none or the current node is not an element. 0,
  // unchanged, too when the markup in front would run on into what the
  // removal brings next to it: a malformed node that ended only because
  // the removed markup began with "<" (<!DOCTYPE r [<!D<o/>><b/> keeps o,
  // since without it the declaration would take in b), or a "<?>" that
  // would come to offset 0. The same holds for RemoveChildElement and
  // RemoveNode.
  virtual int32_t RemoveElement() = 0;  // 49
  // As RemoveElement, for child; child steps back, main stays.
  virtual int32_t RemoveChildElement() = 0;  // 50
  // Removes exactly the current node (an element with its content, or a
  // non-element node), no blanks around it. The node in front of it, back
  // to the element before, becomes current. 0 when nothing is current, or
  // when the removal would let the markup in front run on (as for
  // RemoveElement).
  virtual int32_t RemoveNode() = 0;  // 51
  // Separate slots that behave exactly as 37 to 40.
  virtual int32_t PutAttributeInt(const char* name, int32_t value) = 0;   // 52
  virtual int32_t PutAttribute(const char* name, const char* value) = 0;  // 53
  virtual int32_t PutChildAttributeInt(const char* name,
                                       int32_t value) = 0;  // 54
  virtual int32_t PutChildAttribute(const char* name,
                                    const char* value) = 0;  // 55
  // MARK: Element data and content (56-60)
  // Replaces main's whole content (text, comments, CDATA) by data escaped
  // by the flags (AsCData: a CDATA section); <x/> becomes <x>data</x>. No
  // line break is added. With a non-element node current, replaces that
  // node's text instead (flags unused). 0, unchanged, when main has child
  // elements, main is none with nothing current, data is null, or the
  // node's new text would not make one node. The cursor does not move.
  // Int variants: the value in decimal, flags 0.
  virtual int32_t SetElementTextInt(int32_t value) = 0;                  // 56
  virtual int32_t SetElementText(const char* data, uint32_t flags) = 0;  // 57
  // As SetElementTextInt and SetElementText, for child (and see the
  // cursor's exception above).
  virtual int32_t SetChildTextInt(int32_t value) = 0;                  // 58
  virtual int32_t SetChildText(const char* data, uint32_t flags) = 0;  // 59
  // Replaces main's whole content by markup, parsed and indexed; the
  // elements it replaces are dropped with positions stored on them. Child
  // becomes none. 1 when markup parsed without error (plain text counts);
  // 0 after a parse error, with the content replaced all the same. 0 with
  // nothing changed when main is none, a non-element node is current,
  // markup is null, or it would close an enclosing element.
  virtual int32_t ReplaceElementContent(const char* markup) = 0;  // 60

 protected:
  ~IXmlDocument() = default;
};

// ComponentID of the XML document component.
const int32_t XmlDocumentComponentID = 1;

}  // namespace zarvo

extern "C" {
// Export ordinal 1. A new component of ComponentID (only 1 exists), or null
// with the reason on the debugger output (standard error on POSIX).
// CreatorID is the host's own tag, shown in the leak report. Release every
// component: one still alive when the module unloads is reported as a leak
// and never freed.
ZARVO_EXPORT zarvo::IComponent* ZARVO_CALL CreateComponent(int32_t ComponentID,
                                                           uint32_t CreatorID);
// Export ordinal 2. Names the host framework's registry file; null or ""
// selects "zarvo.ini" beside the host executable. A file that does not
// exist is reported on the debugger output and the earlier name kept. The
// module reads nothing from the file. Always answers 0.
ZARVO_EXPORT int32_t ZARVO_CALL SetDLLRegistry(const char* path);
}

// Types of the two exports, for hosts that resolve them at run time.
typedef zarvo::IComponent*(ZARVO_CALL* ZarvoCreateComponentFn)(int32_t,
                                                               uint32_t);
typedef int32_t(ZARVO_CALL* ZarvoSetDLLRegistryFn)(const char*);

#endif  // ZARVO_XML_H
