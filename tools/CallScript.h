// tools/CallScript.h
// Call scripts: one interface operation per line, named by its slot name,
// with its arguments, each answer printed on its own line. A line may name
// the component it calls ("name.Operation"); components are created on
// first use and all of them are released when the script ends.
#ifndef ZARVO_TOOLS_CALLSCRIPT_H
#define ZARVO_TOOLS_CALLSCRIPT_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "HostSession.h"
#include "SlotTable.h"

namespace zarvo_tool {

struct ScriptOptions {
  // Print each call before its answer ("call -> answer  # comment"), and
  // comment and blank lines as they stand.
  bool Echo = false;
  // Let through names and texts that are no XML but that the module takes.
  bool Loose = false;
  // Go on after a failure (see Execute) instead of stopping there.
  bool KeepGoing = false;
};

class CallScript {
 public:
  CallScript(HostSession& host, FILE* out, const ScriptOptions& options);

  // Executes one line. False with error set when the line cannot be
  // executed; nothing was called then. True otherwise; Failure() then says
  // why the line failed, when it did: a LoadFromFile that could not read
  // its file, an edit or SaveToFile that answered 0, an edit refused
  // before its slot (a name or text that is no XML), a Goto that found
  // nothing.
  bool Execute(const std::string& line, std::string& error);
  const std::string& Failure() const { return Failed; }
  // Whether a quit line was executed.
  bool Finished() const { return Quit; }

  // The text of the help line, for "help" and the command's --help.
  static void PrintOperations(FILE* out);

 private:
  struct Token {
    bool Quoted;
    std::string Text;
  };
  // Cuts a line into tokens; comment gets the offset of a "#" that starts
  // a comment, or npos.
  bool Tokenize(const std::string& line, std::vector<Token>& tokens,
                size_t& comment, std::string& error) const;
  zarvo::IXmlDocument* Component(const std::string& name, std::string& error);
  bool Call(const std::string& component, const SlotOperation& op,
            const std::vector<Token>& args, const std::string& shown,
            std::string& error);
  bool Meta(const std::vector<Token>& tokens, const std::string& shown,
            std::string& error);
  bool Goto(const std::vector<Token>& tokens, const std::string& shown,
            std::string& error);
  void Show(const std::string& shown, const std::string& answer);

  std::string Comment;  // the comment of the line being executed
  std::string Failed;   // why the line being executed failed, or ""

  HostSession& Host;
  FILE* Out;
  ScriptOptions Options;
  bool Quit = false;
  std::string Current = "doc";
  uint32_t NextCreatorId = 1;
  std::vector<std::pair<std::string, zarvo::IXmlDocument*>> Components;
};

// Runs the script at path ("-" for standard input). Script files and piped
// input stop at the first bad line, and at the first failed line unless
// options.KeepGoing; a terminal prompts with line editing and history,
// reports a bad or failed line and goes on. Returns the exit status: 0; 1
// after a failed line; 2 after a bad line of a script or piped input, or
// when the script cannot be read.
int RunCallScript(HostSession& host, const std::string& path,
                  const ScriptOptions& options);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_CALLSCRIPT_H
