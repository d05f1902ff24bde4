// include/zarvo/zarvo_xml.h
// The whole public surface of the Zarvo XML document module: the two
// exported functions and the component interfaces a host calls by slot.
// A host needs nothing else; it may load the module at run time and use
// this header alone.
//
// Binary contract: IComponent and IXmlDocument have no data, no virtual
// destructor and no overloaded operations, so slot N of the interface is
// the N-th operation declared below (0-based) on every compiler that lays
// out one vtable entry per virtual in declaration order (MSVC, GCC, Clang).
// Operations use the compiler's default member calling convention
// (__thiscall on 32-bit Windows).
#ifndef ZARVO_XML_H
#define ZARVO_XML_H

#include <stdint.h>

#if defined(_WIN32)
#define ZARVO_CALL __cdecl
#else
#define ZARVO_CALL
#endif

#if defined(ZARVO_BUILDING_MODULE) && !defined(_WIN32)
#define ZARVO_EXPORT __attribute__((visibility("default")))
#else
#define ZARVO_EXPORT
#endif

namespace zarvo {

// MARK: Node kinds
// Answers of NextNode and GetNodeType, and bits of NextNode's kind mask.
// Kinds from 1 up are single bits and combine into masks; 0 means no node.
enum NodeKind : int32_t {
  NodeEnd = -2,                     // engine-internal: end of text
  NodeError = -1,                   // malformed markup (left by RemoveNode)
  NodeEndTag = 0,                   // an end tag (left by RemoveNode)
  NodeElement = 1,                  // an element
  NodeText = 2,                     // character data
  NodeBlank = 4,                    // blanks only
  NodeCData = 8,                    // <![CDATA[ ... ]]>
  NodeProcessingInstruction = 16,   // <? ... ?>
  NodeComment = 32,                 // <!-- ... -->
  NodeDeclaration = 64,             // <!DOCTYPE ...>, <!ENTITY ...>, ...
  NodeStrayEndTag = 128,            // an end tag that closes nothing here
  NodeMalformed = 0x8000            // malformed markup met while walking
};

// MARK: Edit flags
// The low word of every edit operation's flags. Mode bits may also be set
// by the caller: InsertBefore or AsChild select that variant on any slot.
enum EditFlag : uint32_t {
  AsCData = 0x0001,          // element data written as a CDATA section
  NoLineBreak = 0x0002,      // no CR LF added around the placed markup
  SpacedEmptyTag = 0x0004,   // an element without data ends in " />"
  KeepReferences = 0x0008,   // entity references in the data kept as written
  NoEndTag = 0x0010,         // an element without data written as "<name>"
  EscapeQuotes = 0x0100,     // ' and " escaped in element data as well
  ReplaceAllContent = 0x1000,// reserved for the engine; every slot clears it
  InsertBefore = 0x2000,     // place before the reference instead of after
  AsChild = 0x4000           // main element is the parent, child the reference
};

// MARK: Document options
enum DocumentOption : int32_t {
  IgnoreNameCase = 8  // names compared without regard to ASCII letter case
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

// The XML document component, ComponentID 1. Booleans answer 1 or 0.
// Text results are copied into the caller's buffer of `length` characters
// (terminator included): a null buffer or length <= 0 writes nothing and
// answers 0; a text that does not fit leaves the buffer untouched and still
// answers 1; otherwise the text and its NUL are copied and the answer is 1.
class IXmlDocument : public IComponent {
 public:
  virtual int32_t LoadFromFile(const char* path) = 0;                        // 3
  virtual int32_t SetDocumentText(const char* markup) = 0;                   // 4
  virtual int32_t IsDocumentWellFormed() = 0;                                // 5
  virtual int32_t NextElement(const char* name) = 0;                         // 6
  virtual int32_t NextChildElement(const char* name) = 0;                    // 7
  virtual int32_t Descend() = 0;                                             // 8
  virtual int32_t Ascend() = 0;                                              // 9
  virtual void RewindChildren() = 0;                                         // 10
  virtual void RewindMain() = 0;                                             // 11
  virtual void RewindAll() = 0;                                              // 12
  virtual int32_t GetElementName(char* buffer, int32_t length) = 0;          // 13
  virtual int32_t GetChildName(char* buffer, int32_t length) = 0;            // 14
  virtual int32_t GetElementText(char* buffer, int32_t length) = 0;          // 15
  virtual int32_t GetChildText(char* buffer, int32_t length) = 0;            // 16
  virtual int32_t GetElementInnerMarkup(char* buffer, int32_t length) = 0;   // 17
  virtual int32_t GetElementAttribute(const char* name, char* buffer,
                                      int32_t length) = 0;                   // 18
  virtual int32_t GetChildAttribute(const char* name, char* buffer,
                                    int32_t length) = 0;                     // 19
  virtual int32_t GetAttributeNameAt(int32_t index, char* buffer,
                                     int32_t length) = 0;                    // 20
  virtual int32_t NextNode(int32_t kindMask) = 0;                            // 21
  virtual int32_t GetNodeType() = 0;                                         // 22
  virtual int32_t StorePosition(const char* name) = 0;                       // 23
  virtual int32_t RecallPosition(const char* name) = 0;                      // 24
  virtual int32_t GetDocumentOptions() = 0;                                  // 25
  virtual void SetDocumentOptions(int32_t options) = 0;                      // 26
  virtual int32_t SaveToFile(const char* path) = 0;                          // 27
  virtual void GetDocumentText(char* buffer, int32_t length) = 0;            // 28
  virtual int32_t AddElementInt(const char* name, int32_t value,
                                uint32_t flags) = 0;                         // 29
  virtual int32_t AddElement(const char* name, const char* data,
                             uint32_t flags) = 0;                            // 30
  virtual int32_t InsertElementInt(const char* name, int32_t value,
                                   uint32_t flags) = 0;                      // 31
  virtual int32_t InsertElement(const char* name, const char* data,
                                uint32_t flags) = 0;                         // 32
  virtual int32_t AddChildElementInt(const char* name, int32_t value,
                                     uint32_t flags) = 0;                    // 33
  virtual int32_t AddChildElement(const char* name, const char* data,
                                  uint32_t flags) = 0;                       // 34
  virtual int32_t InsertChildElementInt(const char* name, int32_t value,
                                        uint32_t flags) = 0;                 // 35
  virtual int32_t InsertChildElement(const char* name, const char* data,
                                     uint32_t flags) = 0;                    // 36
  virtual int32_t SetAttributeInt(const char* name, int32_t value) = 0;      // 37
  virtual int32_t SetAttribute(const char* name, const char* value) = 0;     // 38
  virtual int32_t SetChildAttributeInt(const char* name, int32_t value) = 0; // 39
  virtual int32_t SetChildAttribute(const char* name,
                                    const char* value) = 0;                  // 40
  virtual int32_t AddSubDocument(const char* markup) = 0;                    // 41
  virtual int32_t InsertSubDocument(const char* markup) = 0;                 // 42
  virtual void GetSubDocument(char* buffer, int32_t length) = 0;             // 43
  virtual int32_t AddChildSubDocument(const char* markup) = 0;               // 44
  virtual int32_t InsertChildSubDocument(const char* markup) = 0;            // 45
  virtual void GetChildSubDocument(char* buffer, int32_t length) = 0;        // 46
  virtual int32_t AddNode(int32_t kind, const char* text) = 0;               // 47
  virtual int32_t InsertNode(int32_t kind, const char* text) = 0;            // 48
  virtual int32_t RemoveElement() = 0;                                       // 49
  virtual int32_t RemoveChildElement() = 0;                                  // 50
  virtual int32_t RemoveNode() = 0;                                          // 51
  virtual int32_t PutAttributeInt(const char* name, int32_t value) = 0;      // 52
  virtual int32_t PutAttribute(const char* name, const char* value) = 0;     // 53
  virtual int32_t PutChildAttributeInt(const char* name, int32_t value) = 0; // 54
  virtual int32_t PutChildAttribute(const char* name,
                                    const char* value) = 0;                  // 55
  virtual int32_t SetElementTextInt(int32_t value) = 0;                      // 56
  virtual int32_t SetElementText(const char* data, uint32_t flags) = 0;      // 57
  virtual int32_t SetChildTextInt(int32_t value) = 0;                        // 58
  virtual int32_t SetChildText(const char* data, uint32_t flags) = 0;        // 59
  virtual int32_t ReplaceElementContent(const char* markup) = 0;             // 60

 protected:
  ~IXmlDocument() = default;
};

// ComponentID of the XML document component.
const int32_t XmlDocumentComponentID = 1;

}  // namespace zarvo

extern "C" {
// Export ordinal 1. A new component of the given kind, or null (the reason
// goes to the debugger output). CreatorID is recorded for the leak report.
ZARVO_EXPORT zarvo::IComponent* ZARVO_CALL CreateComponent(int32_t ComponentID,
                                                           uint32_t CreatorID);
// Export ordinal 2. Names the host framework's registry file; null or ""
// selects "zarvo.ini" beside the host executable. Always answers 0.
ZARVO_EXPORT int32_t ZARVO_CALL SetDLLRegistry(const char* path);
}

// Types of the two exports, for hosts that resolve them at run time.
typedef zarvo::IComponent*(ZARVO_CALL* ZarvoCreateComponentFn)(int32_t,
                                                               uint32_t);
typedef int32_t(ZARVO_CALL* ZarvoSetDLLRegistryFn)(const char*);

#endif  // ZARVO_XML_H
