// examples/edit_attribute/edit_attribute.cpp
// Loads an XML file, finds the first element of a given name anywhere in
// it, sets one attribute of that element and saves the document.
//
//   edit_attribute <file> <element> <attribute> <value> [<output file>]
//
// Without an output file the input file is overwritten. Exit status: 0 on
// success, 1 when the element is not found, 2 on any other failure.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "zarvo/zarvo_xml.h"

using zarvo::IXmlDocument;

// Reads a text result of any length. A result that does not fit leaves the
// buffer untouched, so the buffer is filled with a non-NUL byte first: when
// no NUL is in it after the call, the text did not fit and the buffer grows.
template <typename Read>
static std::string ReadText(Read read) {
  std::vector<char> buffer(64);
  for (;;) {
    std::memset(buffer.data(), '?', buffer.size());
    read(buffer.data(), static_cast<int32_t>(buffer.size()));
    if (std::memchr(buffer.data(), '\0', buffer.size()) != nullptr)
      return std::string(buffer.data());
    buffer.resize(buffer.size() * 4);
  }
}

// Depth-first search for the first element named `name`, in document order.
// On success the element is the main position.
static bool FindElement(IXmlDocument* doc, const char* name) {
  doc->RewindAll();  // document level, no main position
  for (;;) {
    if (doc->NextElement(nullptr)) {  // the next element of this level
      std::string found = ReadText([doc](char* b, int32_t n) {
        return doc->GetElementName(b, n);
      });
      if (found == name) return true;
      doc->Descend();  // its children become the main level
    } else if (!doc->Ascend()) {
      return false;  // the top level is exhausted
    }
    // After Ascend the finished parent is the main position again, so
    // NextElement goes on with the element that follows it.
  }
}

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr,
                 "usage: edit_attribute <file> <element> <attribute> <value> "
                 "[<output file>]\n");
    return 2;
  }
  const char* input = argv[1];
  const char* element = argv[2];
  const char* attribute = argv[3];
  const char* value = argv[4];
  const char* output = argc == 6 ? argv[5] : input;

  SetDLLRegistry(nullptr);
  zarvo::IComponent* component =
      CreateComponent(zarvo::XmlDocumentComponentID, 0);
  if (component == nullptr) {
    std::fprintf(stderr, "edit_attribute: no document component\n");
    return 2;
  }
  IXmlDocument* doc = static_cast<IXmlDocument*>(component);

  int status = 2;
  if (!doc->LoadFromFile(input)) {
    // False means unreadable or not well formed; a malformed document has
    // been repaired and can still be edited.
    std::string text = ReadText([doc](char* b, int32_t n) {
      doc->GetDocumentText(b, n);
      return 1;
    });
    if (text.empty()) {
      std::fprintf(stderr, "edit_attribute: cannot read %s\n", input);
      doc->Release();
      return 2;
    }
    std::fprintf(stderr, "edit_attribute: %s is not well formed\n", input);
  }

  if (!FindElement(doc, element)) {
    std::fprintf(stderr, "edit_attribute: no element <%s>\n", element);
    status = 1;
  } else {
    std::string before = ReadText([doc, attribute](char* b, int32_t n) {
      return doc->GetElementAttribute(attribute, b, n);
    });
    if (!doc->SetAttribute(attribute, value)) {
      std::fprintf(stderr, "edit_attribute: cannot set %s\n", attribute);
    } else if (!doc->SaveToFile(output)) {
      std::fprintf(stderr, "edit_attribute: cannot write %s\n", output);
    } else {
      std::printf("<%s> %s: \"%s\" -> \"%s\"\n", element, attribute,
                  before.c_str(), value);
      status = 0;
    }
  }
  doc->Release();  // never delete a component
  return status;
}
