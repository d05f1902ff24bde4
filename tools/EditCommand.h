// tools/EditCommand.h
// ed: several edits in one run, each on every match of its path, over one
// parse and one save per file. The option letters are those of a common
// command-line XML editor, so that scripts and habits carry over:
//   -u PATH -v VALUE                          update data or an attribute
//   -i|-a|-s PATH -t elem|attr|text -n NAME -v VALUE
//                                             insert before, after, as last
//                                             child
//   -d PATH                                   delete elements or attributes
//   -r PATH -v NAME                           rename an element or attribute
#ifndef ZARVO_TOOLS_EDITCOMMAND_H
#define ZARVO_TOOLS_EDITCOMMAND_H

#include <string>
#include <vector>

#include "DocumentEdits.h"
#include "HostSession.h"

namespace zarvo_tool {

struct EditSettings {
  std::vector<EditOperation> Operations;  // in the order given
  std::vector<std::string> Files;         // "-": standard input
  bool InPlace = false;                   // -L, --inplace
  bool HasOutput = false;                 // -o OUT ("-": standard output)
  std::string Output;
  bool Loose = false;  // names and values go to the module unchecked
  bool Crlf = false;   // the module's own line breaks (no FitLineBreaks)
};

// Reads ed's arguments. False with error saying what is wrong (a usage
// error); bad paths are left to EditFiles.
bool ReadEditArguments(const std::vector<std::string>& args,
                       EditSettings& settings, std::string& error);

// Runs the edits. Exit status: 0 done; 1 an operation matched nothing, an
// edit was refused (a name that is no XML name, a value with a character
// XML does not allow, or by the module), and that file was not written; 2
// a bad path, a file that cannot be loaded or written.
int EditFiles(HostSession& host, const EditSettings& settings);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_EDITCOMMAND_H
