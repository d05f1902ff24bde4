// tools/ModuleView.h
// What the module made of a document, read through the interface's slots
// alone: the elements it indexed and the repairs it made, each at its
// offset in the document text.
#ifndef ZARVO_TOOLS_MODULEVIEW_H
#define ZARVO_TOOLS_MODULEVIEW_H

#include <cstddef>
#include <string>
#include <vector>

#include "zarvo/document.hpp"

namespace zarvo_tool {

enum class RepairKind {
  StrayEndTag,     // an end tag that closes no open element: ignored
  NotEnded,        // an element without end tag: it covers its start tag alone
  Malformed,       // malformed markup: skipped
  SecondTopLevel,  // a second top-level element: kept beside the first
};

struct Repair {
  RepairKind Kind;
  size_t Offset;     // where the markup begins in the document text
  std::string What;  // the sentence shown to a person
};

struct ModuleView {
  long Elements = 0;
  // At most MaxRepairs are kept; MoreRepairs counts the rest.
  std::vector<Repair> Repairs;
  size_t MoreRepairs = 0;
  // False when a node was not found where the walk placed it (the text is
  // not the one the module holds): the offsets are then not to be trusted.
  bool Tracked = true;
};

const size_t MaxRepairs = 1000;

// Walks every node of the loaded document with NextNode and leaves the
// cursor rewound. text is the document text the module holds (the file's
// bytes, which LoadFromFile takes as they are).
ModuleView ReadModuleView(zarvo::IXmlDocument* d, const std::string& text);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_MODULEVIEW_H
