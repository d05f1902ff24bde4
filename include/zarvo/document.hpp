// include/zarvo/document.hpp
// A header-only C++17 layer over the slot interface of zarvo_xml.h: the
// module loaded and unloaded for you, documents that release themselves,
// and text answers of any size as std::string. It adds nothing to the
// module's binary contract and works with zarvo_xml.dll and
// libzarvo_xml.so alike.
//
//   zarvo::Module module = zarvo::Module::Load();   // beside the executable,
//   zarvo::Document doc = module.NewDocument();     // or where it was
//   installed doc.Parse("<r><a x=\"1\">text</a></r>"); doc.NextElement("r"); //
//   every slot as a member doc.NextChildElement("a"); std::string x =
//   doc.ChildAttribute("x");        // "1" doc.SetChildAttribute("x", "2");
//   doc->Descend();                                 // and every slot raw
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
// answers as its slot does: bool or text; Load a LoadResult that tells a
// file not read (with the reason) from one read and repaired. Allocation
// failure in the layer is std::bad_alloc, as with any std::string. The
// module catches its own failures, so nothing is thrown across the module
// boundary.
//
// Stored positions. Load and ForEachElement keep the cursor in stored
// positions of their own, named "zarvo/document.hpp:..." (LoadProbePosition,
// WalkPositions); a host does not store positions under those names.
//
// Text arguments (TextArg), of readers and editors alike. A const char* is
// passed on unchanged, null included where the slot allows it
// (NextElement's "any"); a std::string is passed by its c_str(), without a
// copy. A std::string_view is the one argument that is copied, since the
// bytes behind its end cannot be read safely and the slot needs a NUL
// there: once, into a buffer on the stack when it is shorter than
// SmallTextArg bytes, else into a std::string. A std::string or
// std::string_view with an embedded NUL byte throws zarvo::Error before
// any slot is called: the interface would otherwise see only the text
// before the NUL.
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
#include <type_traits>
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    return std::string(
        first, static_cast<size_t>(static_cast<const char*>(end) - first));
  }
  std::unique_ptr<char[]> buffer;
  size_t size = static_cast<size_t>(FirstTextBuffer);
  const size_t largest = static_cast<size_t>(INT32_MAX);
  while (size < largest) {
    // The answer did not fit in `tried` characters, so its NUL can only
    // come at `tried` or behind: only there must an untouched byte be told
    // from a written NUL. The front is neither filled nor read.
    const size_t tried = size;
    size = size > largest / 2 ? largest : size * 2;
    buffer.reset();  // the smaller buffer goes first
    buffer.reset(new char[size]);
    std::memset(buffer.get() + tried, Fill, size - tried);
    call(buffer.get(), static_cast<int32_t>(size));
    if (const void* end =
            std::memchr(buffer.get() + tried, '\0', size - tried)) {
      return std::string(
          buffer.get(),
          static_cast<size_t>(static_cast<const char*>(end) - buffer.get()));
    }
  }
  throw Error("a text answer is longer than an int32 buffer can hold");
}

// A text argument terminated as the interface needs (see the top of this
// file). Lives for the call it is made for; not to be kept or copied.
inline constexpr size_t SmallTextArg = 256;

class TextArg {
 public:
  TextArg(const char* text) noexcept : Text(text) {}  // NOLINT: implicit
  TextArg(const std::string& text)                    // NOLINT: implicit
      : Text(text.c_str()) {
    Check(text.data(), text.size());
  }
  TextArg(std::string_view text) {  // NOLINT: implicit
    Check(text.data(), text.size());
    if (text.size() < SmallTextArg) {
      if (!text.empty()) std::memcpy(Small, text.data(), text.size());
      Small[text.size()] = '\0';
      Text = Small;
    } else {
      Copy.assign(text.data(), text.size());
      Text = Copy.c_str();
    }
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

  char Small[SmallTextArg];  // a short string_view's terminated copy
  std::string Copy;          // a longer one's
  const char* Text = nullptr;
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
  static const char* FileName() noexcept {
    return "zarvo_xml.dll";
  }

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
    return slash == std::string::npos ? std::string()
                                      : path.substr(0, slash + 1);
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

  static bool Exists(const std::string& path) noexcept {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  // Why LoadFromFile could not read path, as the file system tells.
  static std::string WhyNotRead(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
      return SystemMessage(GetLastError(), path);
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return "it is a directory";
    const uint64_t size =
        static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    if (size > MaxLoadBytes) return OverLimit(size);
    HANDLE file =
        CreateFileA(path, GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return SystemMessage(GetLastError(), path);
    CloseHandle(file);
    return NotReadByTheModule();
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
  static const char* FileName() noexcept {
    return "libzarvo_xml.so";
  }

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
    return slash == std::string::npos ? std::string()
                                      : path.substr(0, slash + 1);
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

  static void Unload(void* handle) noexcept {
    dlclose(handle);
  }

  static bool Exists(const std::string& path) noexcept {
    return access(path.c_str(), F_OK) == 0;
  }

  // Why LoadFromFile could not read path, as the file system tells.
  static std::string WhyNotRead(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a directory";
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    if (S_ISREG(info.st_mode) && size > MaxLoadBytes) return OverLimit(size);
    const int file = open(path, O_RDONLY);
    if (file < 0) return std::strerror(errno);
    close(file);
    return NotReadByTheModule();
  }
#endif

  // The largest file LoadFromFile reads, in bytes.
  static constexpr uint64_t MaxLoadBytes = 0x7FFFFFFE;
  static std::string OverLimit(uint64_t size) {
    return "its " + std::to_string(size) +
           " bytes are over the module's limit of " +
           std::to_string(MaxLoadBytes);
  }
  static std::string NotReadByTheModule() {
    return "the module could not read it (out of memory or a read error)";
  }
};

}  // namespace detail

class Document;

// A loaded module, shared by its copies and by every Document made from it.
class Module {
 public:
  // An empty handle: no module. NewDocument on it throws zarvo::Error.
  Module() noexcept = default;

  // Loads the module file beside the running executable (DefaultPath());
  // when there is none, the one the package installed (InstalledPath()).
  // Throws zarvo::Error naming the places it looked.
  static Module Load() {
    const std::string beside = DefaultPath();
    const std::string installed = InstalledPath();
    if (!beside.empty() &&
        (installed.empty() || detail::Library::Exists(beside)))
      return Load(beside);
    if (!installed.empty()) {
      try {
        return Load(installed);
      } catch (const Error& e) {
        throw Error(std::string(e.what()) + "; and there is no " + FileName() +
                    (beside.empty() ? std::string(" beside the executable")
                                    : " at " + beside));
      }
    }
    throw Error(std::string("cannot find the directory of the "
                            "running executable to load ") +
                FileName());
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

  // The path Load() tries first: the running executable's directory and
  // FileName(); "" when the directory cannot be found.
  static std::string DefaultPath() {
    std::string directory = detail::Library::ExecutableDirectory();
    return directory.empty() ? directory : directory + FileName();
  }

  // The module the package installed, which Load() takes when none lies
  // beside the executable: ZARVO_INSTALLED_MODULE, defined for every host
  // of the CMake package's targets (zarvo_xml::headers and
  // zarvo_xml::zarvo_xml) as the installed file's path; a pkg-config host
  // defines it from `pkg-config --variable=module zarvo_xml`. "" when the
  // host was compiled without it.
  static std::string InstalledPath() {
#if defined(ZARVO_INSTALLED_MODULE)
    return ZARVO_INSTALLED_MODULE;
#else
    return std::string();
#endif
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

  explicit operator bool() const noexcept {
    return Shared != nullptr;
  }

 private:
  explicit Module(std::shared_ptr<detail::Library> library) noexcept
      : Shared(std::move(library)) {}

  const detail::Library& Loaded() const {
    if (!Shared) throw Error("no module loaded");
    return *Shared;
  }

  std::shared_ptr<detail::Library> Shared;
};

// How LoadFromFile ended.
enum class LoadOutcome {
  WellFormed,  // read, and well formed (the slot's answer 1)
  Repaired,    // read, but not well formed: loaded with its index repaired
  NotRead      // not read: the document is as it was
};

// What Document::Load and LoadFile answer. Converts to true for
// WellFormed, as Load's bool answered before.
struct LoadResult {
  LoadOutcome Outcome = LoadOutcome::NotRead;
  // NotRead: why, as the file system tells ("No such file or directory",
  // "it is a directory", the size limit). Repaired: "the file is empty" or
  // that it is not well formed. WellFormed: "".
  std::string Reason;

  operator bool() const noexcept {  // NOLINT: implicit, as the old bool
    return Outcome == LoadOutcome::WellFormed;
  }
  // Whether the file's text is the document now (WellFormed or Repaired).
  bool Read() const noexcept { return Outcome != LoadOutcome::NotRead; }
};

// The name under which LoadFile stores the cursor while it loads. A host
// should not store a position of its own under it.
inline constexpr const char LoadProbePosition[] = "zarvo/document.hpp:load";

// LoadFromFile (slot 3) on a raw component, with its outcomes told apart
// and without reading the text: the cursor is stored under
// LoadProbePosition first; every parse drops the stored positions, so the
// entry is still there after an answer 0 only when the file was not read.
// It is then recalled, which leaves the cursor as it was (a current
// non-element node gives way to the element before it), and stays stored.
inline LoadResult LoadFile(IXmlDocument* document, const TextArg& path) {
  LoadResult result;
  if (path.c_str() == nullptr) {
    result.Reason = "no path given";
    return result;
  }
  document->StorePosition(LoadProbePosition);
  if (document->LoadFromFile(path.c_str()) != 0) {
    result.Outcome = LoadOutcome::WellFormed;
    return result;
  }
  if (document->RecallPosition(LoadProbePosition) != 0) {
    result.Reason = detail::Library::WhyNotRead(path.c_str());
    return result;
  }
  result.Outcome = LoadOutcome::Repaired;
  // The empty text fits a buffer of one byte; any other leaves it as is.
  char first = '\x01';
  document->GetDocumentText(&first, 1);
  result.Reason = first == '\0'
                      ? "the file is empty"
                      : "not well formed: the module repaired its index";
  return result;
}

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
  // LoadFromFile (slot 3) through LoadFile: WellFormed (true), Repaired
  // (the document loaded with its index repaired) or NotRead with the
  // reason (the document unchanged).
  LoadResult Load(const TextArg& path) { return LoadFile(Component, path); }
  // SaveToFile (slot 27): true when the whole text was written.
  bool Save(const TextArg& path) const {
    return Component->SaveToFile(path.c_str()) != 0;
  }
  // IsDocumentWellFormed (slot 5).
  bool IsDocumentWellFormed() const {
    return Component->IsDocumentWellFormed() != 0;
  }

  // MARK: Navigation (slots 6-12, 21-26), each as its slot says
  bool NextElement(const TextArg& name = nullptr) {
    return Component->NextElement(name.c_str()) != 0;
  }
  bool NextChildElement(const TextArg& name = nullptr) {
    return Component->NextChildElement(name.c_str()) != 0;
  }
  bool Descend() { return Component->Descend() != 0; }
  bool Ascend() { return Component->Ascend() != 0; }
  void RewindChildren() { Component->RewindChildren(); }
  void RewindMain() { Component->RewindMain(); }
  void RewindAll() { Component->RewindAll(); }
  // NextNode (slot 21): the kind reached, 0 at the end of the level.
  int32_t NextNode(int32_t kindMask = 0) {
    return Component->NextNode(kindMask);
  }
  // GetNodeType (slot 22).
  int32_t NodeType() const { return Component->GetNodeType(); }
  bool StorePosition(const TextArg& name) {
    return Component->StorePosition(name.c_str()) != 0;
  }
  bool RecallPosition(const TextArg& name) {
    return Component->RecallPosition(name.c_str()) != 0;
  }
  int32_t DocumentOptions() const { return Component->GetDocumentOptions(); }
  void SetDocumentOptions(int32_t options) {
    Component->SetDocumentOptions(options);
  }

  // Visits the elements named name (null or "": every element) in
  // document order, depth first, and calls fn(*this) at each with the
  // element at main (child none). fn may read anything and edit the
  // element, its attributes and its content, moving the cursor as it
  // likes: the walk goes on from the element (recalled from a stored
  // position) and so visits what fn added under or behind it. fn answers
  // void, or bool: false ends the walk. Names compare byte for byte
  // (ASCII case ignored under IgnoreNameCase). Afterwards the cursor is
  // what it was before (a current non-element node gives way to the
  // element before it). When fn removes the element it is at, the walk
  // ends there and the cursor is recalled if its element is still there,
  // else rewound (RewindAll). Answers how many elements fn was called at.
  // Uses two stored positions, WalkPositions[0] and [1].
  template <typename Fn>
  size_t ForEachElement(const TextArg& name, Fn&& fn);

  // MARK: Editing (slots 29-42, 44, 45, 47-60), each as its slot says; a
  // member answers true for the slot's answer 1
  bool AddElementInt(const TextArg& name, int32_t value, uint32_t flags = 0) {
    return Component->AddElementInt(name.c_str(), value, flags) != 0;
  }
  bool AddElement(const TextArg& name, const TextArg& data = nullptr,
                  uint32_t flags = 0) {
    return Component->AddElement(name.c_str(), data.c_str(), flags) != 0;
  }
  bool InsertElementInt(const TextArg& name, int32_t value,
                        uint32_t flags = 0) {
    return Component->InsertElementInt(name.c_str(), value, flags) != 0;
  }
  bool InsertElement(const TextArg& name, const TextArg& data = nullptr,
                     uint32_t flags = 0) {
    return Component->InsertElement(name.c_str(), data.c_str(), flags) != 0;
  }
  bool AddChildElementInt(const TextArg& name, int32_t value,
                          uint32_t flags = 0) {
    return Component->AddChildElementInt(name.c_str(), value, flags) != 0;
  }
  bool AddChildElement(const TextArg& name, const TextArg& data = nullptr,
                       uint32_t flags = 0) {
    return Component->AddChildElement(name.c_str(), data.c_str(), flags) != 0;
  }
  bool InsertChildElementInt(const TextArg& name, int32_t value,
                             uint32_t flags = 0) {
    return Component->InsertChildElementInt(name.c_str(), value, flags) != 0;
  }
  bool InsertChildElement(const TextArg& name, const TextArg& data = nullptr,
                          uint32_t flags = 0) {
    return Component->InsertChildElement(name.c_str(), data.c_str(), flags) !=
           0;
  }
  bool SetAttributeInt(const TextArg& name, int32_t value) {
    return Component->SetAttributeInt(name.c_str(), value) != 0;
  }
  bool SetAttribute(const TextArg& name, const TextArg& value) {
    return Component->SetAttribute(name.c_str(), value.c_str()) != 0;
  }
  bool SetChildAttributeInt(const TextArg& name, int32_t value) {
    return Component->SetChildAttributeInt(name.c_str(), value) != 0;
  }
  bool SetChildAttribute(const TextArg& name, const TextArg& value) {
    return Component->SetChildAttribute(name.c_str(), value.c_str()) != 0;
  }
  bool PutAttributeInt(const TextArg& name, int32_t value) {
    return Component->PutAttributeInt(name.c_str(), value) != 0;
  }
  bool PutAttribute(const TextArg& name, const TextArg& value) {
    return Component->PutAttribute(name.c_str(), value.c_str()) != 0;
  }
  bool PutChildAttributeInt(const TextArg& name, int32_t value) {
    return Component->PutChildAttributeInt(name.c_str(), value) != 0;
  }
  bool PutChildAttribute(const TextArg& name, const TextArg& value) {
    return Component->PutChildAttribute(name.c_str(), value.c_str()) != 0;
  }
  bool AddSubDocument(const TextArg& markup) {
    return Component->AddSubDocument(markup.c_str()) != 0;
  }
  bool InsertSubDocument(const TextArg& markup) {
    return Component->InsertSubDocument(markup.c_str()) != 0;
  }
  bool AddChildSubDocument(const TextArg& markup) {
    return Component->AddChildSubDocument(markup.c_str()) != 0;
  }
  bool InsertChildSubDocument(const TextArg& markup) {
    return Component->InsertChildSubDocument(markup.c_str()) != 0;
  }
  bool AddNode(int32_t kind, const TextArg& text) {
    return Component->AddNode(kind, text.c_str()) != 0;
  }
  bool InsertNode(int32_t kind, const TextArg& text) {
    return Component->InsertNode(kind, text.c_str()) != 0;
  }
  bool RemoveElement() { return Component->RemoveElement() != 0; }
  bool RemoveChildElement() { return Component->RemoveChildElement() != 0; }
  bool RemoveNode() { return Component->RemoveNode() != 0; }
  bool SetElementTextInt(int32_t value) {
    return Component->SetElementTextInt(value) != 0;
  }
  bool SetElementText(const TextArg& data, uint32_t flags = 0) {
    return Component->SetElementText(data.c_str(), flags) != 0;
  }
  bool SetChildTextInt(int32_t value) {
    return Component->SetChildTextInt(value) != 0;
  }
  bool SetChildText(const TextArg& data, uint32_t flags = 0) {
    return Component->SetChildText(data.c_str(), flags) != 0;
  }
  bool ReplaceElementContent(const TextArg& markup) {
    return Component->ReplaceElementContent(markup.c_str()) != 0;
  }
  // GetDocumentText (slot 28): the whole document text, up to a NUL byte a
  // loaded file may hold.
  std::string Text() const { return ReadSlot(&IXmlDocument::GetDocumentText); }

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
    return ReadText([=](char* b, int32_t n) { (d->*slot)(leading..., b, n); });
  }

  void Reset() noexcept {
    if (Component != nullptr) Component->Release();
    Component = nullptr;
    Holder.reset();  // may unload the module: after the release
  }

  IXmlDocument* Component = nullptr;
  std::shared_ptr<detail::Library> Holder;
};

// The stored positions ForEachElement uses: the cursor it restores, and
// the element it is at while fn runs.
inline constexpr const char* WalkPositions[2] = {"zarvo/document.hpp:walk",
                                                 "zarvo/document.hpp:at"};

template <typename Fn>
size_t Document::ForEachElement(const TextArg& name, Fn&& fn) {
  IXmlDocument* d = Component;
  const char* wanted = name.c_str();
  const size_t size = wanted != nullptr ? std::strlen(wanted) : 0;
  const bool foldCase = (d->GetDocumentOptions() & IgnoreNameCase) != 0;
  // Whether main's name is the wanted one, read into a buffer of that
  // name's size: a longer name leaves it untouched.
  std::string buffer(size + 1, '\x01');
  const auto matches = [&]() {
    if (size == 0) return true;
    std::memset(&buffer[0], 1, buffer.size());
    d->GetElementName(&buffer[0], static_cast<int32_t>(buffer.size()));
    if (buffer[size] != '\0') return false;
    for (size_t i = 0; i < size; ++i) {
      char a = buffer[i], b = wanted[i];
      if (foldCase) {
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
      }
      if (a != b) return false;
    }
    return true;
  };
  d->StorePosition(WalkPositions[0]);
  size_t visited = 0;
  d->RewindAll();
  for (;;) {
    if (d->NextElement(nullptr) != 0) {
      if (matches()) {
        ++visited;
        d->StorePosition(WalkPositions[1]);
        bool goOn = true;
        if constexpr (std::is_same_v<decltype(fn(*this)), void>) {
          fn(*this);
        } else {
          goOn = static_cast<bool>(fn(*this));
        }
        if (d->RecallPosition(WalkPositions[1]) == 0) break;  // removed
        if (!goOn) break;
      }
      d->Descend();
    } else if (d->Ascend() == 0) {
      break;  // the top level is done
    }
  }
  if (d->RecallPosition(WalkPositions[0]) == 0) d->RewindAll();
  return visited;
}

inline Document Module::NewDocument(uint32_t creatorId) const {
  const detail::Library& library = Loaded();
  IComponent* component = library.Create(XmlDocumentComponentID, creatorId);
  if (component == nullptr) {
    throw Error(
        "the module handed out no document component (the reason "
        "is on the debugger output)");
  }
  // ComponentID 1 is a document: its IComponent is its IXmlDocument.
  return Document(static_cast<IXmlDocument*>(component), Shared);
}

}  // namespace zarvo

#endif  // ZARVO_DOCUMENT_HPP
