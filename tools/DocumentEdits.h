// tools/DocumentEdits.h
// The edits of ed on one loaded document: one operation at every match of
// its path, through the slots alone. See DocumentEdits.cpp for how the
// edits without a slot of their own are made.
#ifndef ZARVO_TOOLS_DOCUMENTEDITS_H
#define ZARVO_TOOLS_DOCUMENTEDITS_H

#include <string>

#include "PathQuery.h"
#include "zarvo/zarvo_xml.h"

namespace zarvo_tool {

struct EditOperation {
  enum Kind { Update, InsertBefore, InsertAfter, Append, Delete, Rename } What;
  enum NodeType { Element, Attribute, Text } Type = Element;  // of -i, -a, -s
  std::string Option;  // as given ("-u", "--delete"), for messages
  std::string Path;
  std::string Name;
  std::string Value;
  bool HasType = false, HasName = false, HasValue = false;
};

// Makes op at every match of query (op.Path read) in d. Answers the
// number of matches; failure says why an edit could not be made (the
// search stops there and the document may hold the edits before it).
long ApplyEverywhere(zarvo::IXmlDocument* d, const EditOperation& op,
                     const PathQuery& query, std::string& failure);

// Why op's names or values are no XML ("" when they are): the refusal
// made before any slot is called, unless --loose.
std::string Refusal(const EditOperation& op, PathTarget target);

// Why op cannot work on a path to target ("" when it can).
std::string WrongTarget(const EditOperation& op, PathTarget target);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_DOCUMENTEDITS_H
