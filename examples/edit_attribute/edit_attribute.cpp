// examples/edit_attribute/edit_attribute.cpp
// Loads an XML file, finds the first element of a given name anywhere in
// it, sets one attribute of that element and saves the document. Every
// answer is checked: a file that was not read, an element that is not
// there or an edit the module refuses ends the program with the reason,
// before anything is written.
//
//   edit_attribute <file> <element> <attribute> <value> [<output file>]
//
// Without an output file the input file is overwritten. Exit status: 0 on
// success, 1 when the element is not found, 2 on any other failure.
#include <cstdio>
#include <string>

#include "zarvo/document.hpp"

static int Fail(int status, const std::string& why) {
  std::fprintf(stderr, "edit_attribute: %s\n", why.c_str());
  return status;
}

int main(int argc, char** argv) try {
  if (argc != 5 && argc != 6) {
    return Fail(2,
                "usage: edit_attribute <file> <element> <attribute> <value> "
                "[<output file>]");
  }
  const std::string input = argv[1], element = argv[2], attribute = argv[3],
                    value = argv[4], output = argc == 6 ? argv[5] : argv[1];

  zarvo::Module module = zarvo::Module::Linked();  // this program links it
  module.SetRegistryPath();  // the host framework's registry file: default
  zarvo::Document doc = module.NewDocument();

  const zarvo::LoadResult loaded = doc.Load(input);
  if (!loaded.Read())
    return Fail(2, "cannot read " + input + ": " + loaded.Reason);
  if (!loaded) {
    // Read, but not well formed (or empty): the module repaired its index,
    // and the document can still be edited. Said, and the program goes on.
    std::fprintf(stderr, "edit_attribute: %s: %s\n", input.c_str(),
                 loaded.Reason.c_str());
  }

  // The first element of that name, in document order at any depth; the
  // walk puts it at the main position for the function and restores the
  // cursor afterwards.
  bool found = false, set = false;
  std::string before;
  doc.ForEachElement(element, [&](zarvo::Document& at) {
    found = true;
    before = at.Attribute(attribute);
    set = at.SetAttribute(attribute, value);  // rewrites name="..." in place
    return false;                             // the first one only
  });
  if (!found) return Fail(1, "no element <" + element + ">");
  if (!set) return Fail(2, "the module refused to set " + attribute);
  if (!doc.Save(output)) return Fail(2, "cannot write " + output);
  std::printf("<%s> %s: \"%s\" -> \"%s\"\n", element.c_str(), attribute.c_str(),
              before.c_str(), value.c_str());
  return 0;  // the document is released here, before the module
} catch (const zarvo::Error& e) {
  return Fail(2, e.what());
}
