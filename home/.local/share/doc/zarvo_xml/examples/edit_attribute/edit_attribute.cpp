// examples/edit_attribute/edit_attribute.cpp
// Loads an XML file, finds the first element of a given name anywhere in
// it, sets one attribute of that element and saves the document.
//
//   edit_attribute <file> <element> <attribute> <value> [<output file>]
//
// Without an output file the input file is overwritten. Exit status: 0 on
// success, 1 when the element is not found, 2 on any other failure.
#include <cstdio>
#include <string>

#include "zarvo/document.hpp"

// Depth-first search for the first element named `name`, in document order.
// On success the element is the main position.
static bool FindElement(zarvo::Document& doc, const std::string& name) {
  doc->RewindAll();  // document level, no main position
  for (;;) {
    if (doc->NextElement(nullptr)) {  // the next element of this level
      if (doc.ElementName() == name) return true;
      doc->Descend();  // its children become the main level
    } else if (!doc->Ascend()) {
      return false;  // the top level is exhausted
    }
    // After Ascend the finished parent is the main position again, so
    // NextElement goes on with the element that follows it.
  }
}

int main(int argc, char** argv) try {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr,
                 "usage: edit_attribute <file> <element> <attribute> <value> "
                 "[<output file>]\n");
    return 2;
  }
  const std::string input = argv[1], element = argv[2], attribute = argv[3],
                    value = argv[4], output = argc == 6 ? argv[5] : argv[1];

  zarvo::Module module = zarvo::Module::Linked();  // this program links it
  module.SetRegistryPath();  // the host framework's registry file: default
  zarvo::Document doc = module.NewDocument();

  if (!doc.Load(input)) {
    // False means unreadable or not well formed; a malformed document has
    // been repaired and can still be edited.
    if (doc.Text().empty()) {
      std::fprintf(stderr, "edit_attribute: cannot read %s\n", input.c_str());
      return 2;
    }
    std::fprintf(stderr, "edit_attribute: %s is not well formed\n",
                 input.c_str());
  }
  if (!FindElement(doc, element)) {
    std::fprintf(stderr, "edit_attribute: no element <%s>\n", element.c_str());
    return 1;
  }
  const std::string before = doc.Attribute(attribute);
  if (!doc->SetAttribute(attribute.c_str(), value.c_str())) {
    std::fprintf(stderr, "edit_attribute: cannot set %s\n", attribute.c_str());
    return 2;
  }
  if (!doc.Save(output)) {
    std::fprintf(stderr, "edit_attribute: cannot write %s\n", output.c_str());
    return 2;
  }
  std::printf("<%s> %s: \"%s\" -> \"%s\"\n", element.c_str(), attribute.c_str(),
              before.c_str(), value.c_str());
  return 0;  // the document is released here, before the module
} catch (const zarvo::Error& e) {
  std::fprintf(stderr, "edit_attribute: %s\n", e.what());
  return 2;
}
