// include/zarvo/document.hpp
// A header-only C++17 layer over the slot interface of zarvo_xml.h: the
// module loaded and unloaded for you, documents that release themselves,
// and text answers of any size as std::string. It adds nothing to the
// module's binary contract and works with zarvo_xml.dll and
// libzarvo_xml.so alike.
//
//   zarvo::Module module = zarvo::Module::Load();   // beside the executable
//   zarvo::Document doc = module.NewDocument();
//   doc.Parse("<r><a x=\"1\">text</a></r>");
//   doc->NextElement("r");                          // any slot, raw
//   doc->NextChildElement("a");
//   std::string x = doc.ChildAttribute("x");        // "1"
//
// Ownership. A Module is a shared handle on one loaded module: copies share
// it, and the module is unloaded when the last copy and the last Document
// made from it are gone, in whatever order that happens. A Document is
// move-only and releases its component when destroyed or assigned to; a
// moved-from Document is empty. Hosts that link the module directly use
// Module::Linked(), which never unloads anything.
//
// Errors. The layer throws zarvo::Error (a std::runtime_error whose what()
// says why) when the module cannot be loaded, when no component can be
// created, when a text argument holds a NUL byte, and when an answer would
// exceed the 2 GiB an int32 buffer length can carry. Every other call
// answers as its slot does: bool or text. Allocation failure in the layer
// is std::bad_alloc, as with any std::string. The module catches its own
// failures, so nothing is thrown across the module boundary.
//
// Text arguments (TextArg). A const char* is passed on unchanged, null
// included where the slot allows it (NextElement's "any"); a std::string is
// passed by its c_str(); a std::string_view is copied once so that it can
// be terminated, since the bytes behind its end cannot be read safely.
// A std::string or std::string_view with an embedded NUL byte throws
// zarvo::Error before any slot is called: the interface would otherwise
// see only the text before the NUL.
//
// Text answers. The interface cannot tell how long an answer is and
// leaves a buffer that is too small untouched. Each reader therefore fills
// its buffer with a non-NUL byte, calls the slot, and takes the text up to
// the first NUL; with no NUL in the buffer the answer did not fit, and the
// call is repeated with twice the room (FirstTextBuffer bytes first, on the
// stack). A cut answer is never returned. The layer's own work is linear in
// the answer's size; the module reads the answer once per attempt, about
// log2(size / FirstTextBuffer) + 1 times.
//
// Threads. As the interface: one Document is used by one thread at a time;
// different Documents, and copies of a Module, may be used on different
// threads.
#ifndef ZARVO_DOCUMENT_HPP
#define ZARVO_DOCUMENT_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zarvo/zarvo_xml.h"

#if defined(_WIN32)
// The loader's few functions; the macros that <windows.h> would otherwise
// leave behind (min, max, the rarely used APIs) are held back only where
// the host had not asked for them itself.
#if !defined(NOMINMAX)
#define NOMINMAX
#define ZARVO_DOCUMENT_UNDEF_NOMINMAX
#endif
#if !defined(WIN32_LEAN_AND_MEAN)
#define WIN32_LEAN_AND_MEAN
#define ZARVO_DOCUMENT_UNDEF_LEAN
#endif
#include <windows.h>
#if defined(ZARVO_DOCUMENT_UNDEF_NOMINMAX)
#undef NOMINMAX
#undef ZARVO_DOCUMENT_UNDEF_NOMINMAX
#endif
#if defined(ZARVO_DOCUMENT_UNDEF_LEAN)
#undef WIN32_LEAN_AND_MEAN
#undef ZARVO_DOCUMENT_UNDEF_LEAN
#endif
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace zarvo {

// Why loading, creating or an argument failed.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Size of a reader's first buffer; each further attempt doubles it.
inline constexpr int32_t FirstTextBuffer = 256;

// Reads a text answer of any size: call(buffer, length) performs one
// reading slot (its own answer is ignored) and must answer the same text
// each time, as every reading slot does.
template <typename Call>
std::string ReadText(Call&& call) {
  constexpr char Fill = '\x01';  // any byte but NUL shows "untouched"
  char first[FirstTextBuffer];
  std::memset(first, Fill, sizeof first);
  call(first, FirstTextBuffer);
  if (const void* end = std::memchr(first, '\0', sizeof first)) {
    return std::string(first, static_cast<size_t>(
                                  static_cast<const char*>(end) - first));
  }
  std::string buffer;
  size_t size = static_cast<size_t>(FirstTextBuffer);
  const size_t largest = static_cast<size_t>(INT32_MAX);
  while (size < largest) {
    size = size > largest / 2 ? largest : size * 2;
    std::string().swap(buffer);  // the smaller buffer goes first
    buffer.assign(size, Fill);
    call(&buffer[0], static_cast<int32_t>(size));
    if (const void* end = std::memchr(buffer.data(), '\0', size)) {
      buffer.resize(
          static_cast<size_t>(static_cast<const char*>(end) - buffer.data()));
      return buffer;
    }
  }
  throw Error("a text answer is longer than an int32 buffer can hold");
}

// A text argument terminated as the interface needs (see the top of this
// file). Lives for the call it is made for; not to be kept or copied.
class TextArg {
 public:
  TextArg(const char* text) noexcept : Text(text) {}  // NOLINT: implicit
  TextArg(const std::string& text)                    // NOLINT: implicit
      : Text(text.c_str()) {
    Check(text.data(), text.size());
  }
  TextArg(std::string_view text)  // NOLINT: implicit
      : Copy(text), Text(Copy.c_str()) {
    Check(text.data(), text.size());
  }
  TextArg(const TextArg&) = delete;
  TextArg& operator=(const TextArg&) = delete;

  const char* c_str() const noexcept { return Text; }

 private:
  static void Check(const char* text, size_t size) {
    const void* nul = size != 0 ? std::memchr(text, '\0', size) : nullptr;
    if (nul != nullptr) {
      throw Error("a text argument holds a NUL byte at offset " +
                  std::to_string(static_cast<const char*>(nul) - text) +
                  ", where the module would cut it");
    }
  }

  std::string Copy;
  const char* Text;
};

namespace detail {

// Converts an exported function's address to its declared type without a
// cast between object and function pointers.
template <typename Function, typename Address>
Function ExportAs(Address address) noexcept {
  static_assert(sizeof(Function) == sizeof(Address), "address sizes differ");
  Function function;
  std::memcpy(&function, &address, sizeof function);
  return function;
}

// One loaded (or linked) module. Unloaded with the last holder.
struct Library {
  void* Handle = nullptr;  // null for a linked module: nothing to unload
  ZarvoCreateComponentFn Create = nullptr;
  ZarvoSetDLLRegistryFn SetRegistry = nullptr;
  std::string Path;

  Library() = default;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    if (Handle != nullptr) Unload(Handle);
  }

#if defined(_WIN32)
  static const char* FileName() noexcept { return "zarvo_xml.dll"; }

  static std::string ExecutableDirectory() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
      DWORD n = GetModuleFileNameA(nullptr, &path[0],
                                   static_cast<DWORD>(path.size()));
      if (n == 0) return std::string();
      if (n < path.size()) {
        path.resize(n);
        break;
      }
      path.resize(path.size() * 2);  // cut: ask again with more room
    }
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }

  static void* Open(const char* path, std::string& reason) {
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) reason = SystemMessage(GetLastError(), path);
    return ExportAs<void*>(module);
  }

  static void* Find(void* handle, const char* name) noexcept {
    return ExportAs<void*>(GetProcAddress(ExportAs<HMODULE>(handle), name));
  }

  static void Unload(void* handle) noexcept {
    FreeLibrary(ExportAs<HMODULE>(handle));
  }

  // "error N (the system's text)", with the path for the text's "%1".
  static std::string SystemMessage(DWORD code, const char* path) {
    std::string text = "error " + std::to_string(code);
    char message[512];
    DWORD n = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, message, static_cast<DWORD>(sizeof message), nullptr);
    while (n > 0 && (message[n - 1] == '\r' || message[n - 1] == '\n' ||
                     message[n - 1] == ' ' || message[n - 1] == '.')) {
      --n;
    }
    std::string said(message, n);
    for (size_t at = said.find("%1"); at != std::string::npos;
         at = said.find("%1", at + std::strlen(path))) {
      said.replace(at, 2, path);
    }
    if (!said.empty()) text += " (" + said + ")";
    return text;
  }
#else
  static const char* FileName() noexcept { return "libzarvo_xml.so"; }

  static std::string ExecutableDirectory() {
    std::string path(4096, '\0');
    for (;;) {
      ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
      if (n <= 0) return std::string();
      if (static_cast<size_t>(n) < path.size()) {
        path.resize(static_cast<size_t>(n));
        break;
      }
      path.resize(path.size() * 2);  // cut: ask again with more room
    }
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }

  static void* Open(const char* path, std::string& reason) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      reason = why != nullptr ? why : "unknown reason";
    }
    return handle;
  }

  static void* Find(void* handle, const char* name) noexcept {
    return dlsym(handle, name);
  }

  static void Unload(void* handle) noexcept { dlclose(handle); }
#endif
};

}  // namespace detail

class Document;

// A loaded module, shared by its copies and by every Document made from it.
class Module {
 public:
  // An empty handle: no module. NewDocument on it throws zarvo::Error.
  Module() noexcept = default;

  // Loads the module file beside the running executable (DefaultPath()).
  static Module Load() {
    std::string path = DefaultPath();
    if (path.empty()) {
      throw Error(std::string("cannot find the directory of the "
                              "running executable to load ") +
                  FileName());
    }
    return Load(path);
  }

  // Loads the module at path (dlopen / LoadLibraryA, so a bare file name
  // is searched the platform's way) and resolves CreateComponent and
  // SetDLLRegistry. Throws zarvo::Error saying why when the file cannot be
  // loaded or does not export both.
  static Module Load(const TextArg& path) {
    const char* name = path.c_str();
    if (name == nullptr || *name == '\0') {
      throw Error("cannot load the module: no path given");
    }
    auto library = std::make_shared<detail::Library>();
    library->Path = name;
    std::string reason;
    library->Handle = detail::Library::Open(name, reason);
    if (library->Handle == nullptr) {
      throw Error("cannot load the module " + library->Path + ": " + reason);
    }
    library->Create = detail::ExportAs<ZarvoCreateComponentFn>(
        detail::Library::Find(library->Handle, "CreateComponent"));
    library->SetRegistry = detail::ExportAs<ZarvoSetDLLRegistryFn>(
        detail::Library::Find(library->Handle, "SetDLLRegistry"));
    if (library->Create == nullptr || library->SetRegistry == nullptr) {
      throw Error(library->Path +
                  " does not export CreateComponent and SetDLLRegistry");
    }  // the library's destructor unloads the file again
    return Module(std::move(library));
  }

  // The module this program links (zarvo_xml::zarvo_xml, -lzarvo_xml).
  // Nothing is loaded or unloaded. Only a caller of Linked() needs the
  // module at link time.
  static Module Linked(ZarvoCreateComponentFn create = &::CreateComponent,
                       ZarvoSetDLLRegistryFn setRegistry = &::SetDLLRegistry) {
    auto library = std::make_shared<detail::Library>();
    library->Create = create;
    library->SetRegistry = setRegistry;
    return Module(std::move(library));
  }

  // File name of the module on this platform: "zarvo_xml.dll" or
  // "libzarvo_xml.so".
  static const char* FileName() noexcept { return detail::Library::FileName(); }

  // The path Load() uses: the running executable's directory and
  // FileName(); "" when the directory cannot be found.
  static std::string DefaultPath() {
    std::string directory = detail::Library::ExecutableDirectory();
    return directory.empty() ? directory : directory + FileName();
  }

  // SetDLLRegistry (export 2): names the host framework's registry file;
  // null or "" selects "zarvo.ini" beside the executable. A file that does
  // not exist is reported on the debugger output and the earlier name is
  // kept (the export answers nothing more). Throws zarvo::Error on an
  // empty handle.
  void SetRegistryPath(const TextArg& path = nullptr) const {
    Loaded().SetRegistry(path.c_str());
  }

  // CreateComponent (export 1) with ComponentID 1 and creatorId: a new,
  // empty document. Throws zarvo::Error when the module answers null (the
  // reason is on the debugger output) or the handle is empty.
  Document NewDocument(uint32_t creatorId = 0) const;

  // CreateComponent (export 1) as it is, for hosts that work with raw
  // components: null when the module hands out none. Release the component
  // before the last holder of this module is gone.
  IComponent* CreateComponent(int32_t componentId, uint32_t creatorId) const {
    return Loaded().Create(componentId, creatorId);
  }

  // The path the module was loaded from; "" for a linked or empty handle.
  const std::string& Path() const noexcept {
    static const std::string none;
    return Shared ? Shared->Path : none;
  }

  explicit operator bool() const noexcept { return Shared != nullptr; }

 private:
  explicit Module(std::shared_ptr<detail::Library> library) noexcept
      : Shared(std::move(library)) {}

  const detail::Library& Loaded() const {
    if (!Shared) throw Error("no module loaded");
    return *Shared;
  }

  std::shared_ptr<detail::Library> Shared;
};

// One document component: released when the Document is destroyed, keeps
// its module loaded until then. Every reader answers the whole text.
// Calling anything but the move operations, operator bool and Get() on an
// empty Document is a precondition violation, as with a null pointer.
class Document {
 public:
  // An empty Document: no component.
  Document() noexcept = default;
  Document(Document&& other) noexcept
      : Component(std::exchange(other.Component, nullptr)),
        Holder(std::move(other.Holder)) {}
  Document& operator=(Document&& other) noexcept {
    if (this != &other) {
      Reset();
      Component = std::exchange(other.Component, nullptr);
      Holder = std::move(other.Holder);
    }
    return *this;
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  // Release (slot 2), then lets go of the module.
  ~Document() { Reset(); }

  explicit operator bool() const noexcept { return Component != nullptr; }
  // Every slot of the interface, called directly.
  IXmlDocument* operator->() const noexcept { return Component; }
  IXmlDocument* Get() const noexcept { return Component; }

  // MARK: Document
  // SetDocumentText (slot 4): replaces the document by markup and parses
  // it; true when well formed. Malformed markup is repaired, not refused.
  bool Parse(const TextArg& markup) {
    return Component->SetDocumentText(markup.c_str()) != 0;
  }
  // LoadFromFile (slot 3): true when the file was read and is well formed;
  // false and unchanged when it cannot be read, false with the repaired
  // document loaded when it is not well formed.
  bool Load(const TextArg& path) {
    return Component->LoadFromFile(path.c_str()) != 0;
  }
  // SaveToFile (slot 27): true when the whole text was written.
  bool Save(const TextArg& path) const {
    return Component->SaveToFile(path.c_str()) != 0;
  }
  // GetDocumentText (slot 28): the whole document text, up to a NUL byte a
  // loaded file may hold.
  std::string Text() const {
    return ReadSlot(&IXmlDocument::GetDocumentText);
  }

  // MARK: Reading at the cursor
  // GetElementName (slot 13): name of the current node.
  std::string ElementName() const {
    return ReadSlot(&IXmlDocument::GetElementName);
  }
  // GetChildName (slot 14): tag name of the child element.
  std::string ChildName() const {
    return ReadSlot(&IXmlDocument::GetChildName);
  }
  // GetElementText (slot 15): character data of main, decoded.
  std::string ElementText() const {
    return ReadSlot(&IXmlDocument::GetElementText);
  }
  // GetChildText (slot 16): character data of the child, decoded.
  std::string ChildText() const {
    return ReadSlot(&IXmlDocument::GetChildText);
  }
  // GetElementAttribute (slot 18): value of main's attribute name, decoded;
  // "" when it is missing.
  std::string Attribute(const TextArg& name) const {
    return ReadSlot(&IXmlDocument::GetElementAttribute, name.c_str());
  }
  // GetChildAttribute (slot 19): value of the child's attribute name.
  std::string ChildAttribute(const TextArg& name) const {
    return ReadSlot(&IXmlDocument::GetChildAttribute, name.c_str());
  }
  // GetAttributeNameAt (slot 20) from index 0 until the empty answer: the
  // names of main's attributes (or the current instruction's), in order.
  std::vector<std::string> AttributeNames() const {
    std::vector<std::string> names;
    for (int32_t i = 0;; ++i) {
      std::string name = ReadSlot(&IXmlDocument::GetAttributeNameAt, i);
      if (name.empty()) return names;
      names.push_back(std::move(name));
    }
  }
  // GetElementInnerMarkup (slot 17): everything between main's tags.
  std::string InnerMarkup() const {
    return ReadSlot(&IXmlDocument::GetElementInnerMarkup);
  }
  // GetSubDocument (slot 43): main's whole markup.
  std::string SubDocument() const {
    return ReadSlot(&IXmlDocument::GetSubDocument);
  }
  // GetChildSubDocument (slot 46): the child's whole markup.
  std::string ChildSubDocument() const {
    return ReadSlot(&IXmlDocument::GetChildSubDocument);
  }

 private:
  friend class Module;
  Document(IXmlDocument* component,
           std::shared_ptr<detail::Library> holder) noexcept
      : Component(component), Holder(std::move(holder)) {}

  // The whole answer of a reading slot called as slot(leading..., buffer,
  // length).
  template <typename Slot, typename... Leading>
  std::string ReadSlot(Slot slot, Leading... leading) const {
    IXmlDocument* d = Component;
    return ReadText(
        [=](char* b, int32_t n) { (d->*slot)(leading..., b, n); });
  }

  void Reset() noexcept {
    if (Component != nullptr) Component->Release();
    Component = nullptr;
    Holder.reset();  // may unload the module: after the release
  }

  IXmlDocument* Component = nullptr;
  std::shared_ptr<detail::Library> Holder;
};

inline Document Module::NewDocument(uint32_t creatorId) const {
  const detail::Library& library = Loaded();
  IComponent* component =
      library.Create(XmlDocumentComponentID, creatorId);
  if (component == nullptr) {
    throw Error("the module handed out no document component (the reason "
                "is on the debugger output)");
  }
  // ComponentID 1 is a document: its IComponent is its IXmlDocument.
  return Document(static_cast<IXmlDocument*>(component), Shared);
}

}  // namespace zarvo

#endif  // ZARVO_DOCUMENT_HPP
