// tools/main.cpp
// zarvo-xml: a host program of the Zarvo XML module. It loads the module
// at run time, as a host application does, and puts the operations of the
// document interface in a person's hands: check, tree, get, set, and call
// scripts that name the operations by slot.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CallScript.h"
#include "Check.h"
#include "Commands.h"
#include "EditCommand.h"
#include "FileProbe.h"
#include "HostPlatform.h"
#include "HostSession.h"
#include "QueryCommands.h"

using namespace zarvo_tool;

namespace {

// Turns the command line into one call of a command function and returns that function's result as
// the exit status. main first collects the shared options, the command name and the remaining
// arguments, then answers help requests, then reads the command's own options, and opens the
// HostSession only once the arguments have passed these checks. The help table also decides which
// command names exist. MainHelp is a printf format whose single %s takes the module's file name,
// so a literal percent sign added to it must be doubled.
const char* const MainHelp =
    "Usage: zarvo-xml [OPTIONS] COMMAND [ARGUMENTS]\n"
    "\n"
    "Loads the Zarvo XML module as a host does and works on documents through\n"
    "its component interface.\n"
    "\n"
    "Commands:\n"
    "  check [--module-only] FILE...\n"
    "                              whether each file is well-formed XML, and "
    "what\n"
    "                              the module made of it\n"
    "  tree [--nodes] FILE         the element tree (--nodes: every node by "
    "kind)\n"
    "  get [--all] FILE... PATH    the value of the first (--all: every) "
    "match\n"
    "  count FILE... PATH          the number of matches\n"
    "  set FILE PATH (--text VALUE | --attr NAME=VALUE) [-o OUT] [--loose]\n"
    "                              edit one element, save with all else "
    "unchanged\n"
    "  ed OPERATION... [-L | -o OUT] FILE...\n"
    "                              edits at every match of paths: -u -i -a -s "
    "-d -r\n"
    "  run [--echo] [--loose] [--keep-going] SCRIPT|-\n"
    "                              execute a call script (\"-\": standard "
    "input)\n"
    "  help [COMMAND]              this text, or the help of one command\n"
    "\n"
    "Options (before or after the command):\n"
    "  --module PATH     the module to load (default: %s beside zarvo-xml, or\n"
    "                    in the lib directory of an installed zarvo-xml)\n"
    "  --registry PATH   the registry file for SetDLLRegistry (default: null)\n"
    "  --keep            leave the components alive, to show the leak report\n"
    "  -h, --help        help\n"
    "  --version         the version of zarvo-xml\n"
    "\n"
    "Exit status: 0 success; 1 not well-formed XML, no such element or "
    "attribute,\n"
    "an edit refused, or a call script stopped at a failure; 2 a usage, "
    "module\n"
    "or file error.\n";

// Pairs a command with its help. main accepts a command only if it has an entry here, so a new
// command needs one before it can run at all.
struct CommandHelp {
  const char* Name;
  // Written with fputs, not printf, so unlike MainHelp it may hold a plain percent sign.
  const char* Text;
};

// Each help ends with examples run in examples/ of the sources: a line
// "  $ zarvo-xml ..." and what it prints, each line indented by two; for
// run, the transcript that run --echo prints of the example script. The
// end-to-end tests run every example and compare.
const CommandHelp CommandHelps[] = {
    {"check",
     "Usage: zarvo-xml check [--module-only] FILE...\n"
     "\n"
     "Says for each file whether it is well-formed XML 1.0 (fifth edition), as "
     "a\n"
     "conforming non-validating parser judges it: each fault as\n"
     "FILE:LINE:COLUMN: reason, up to the first that leaves the structure\n"
     "unknown, then the verdict. Nothing outside the file is read: an "
     "external\n"
     "DTD subset or entity is taken as declared. A file in UTF-16 is checked\n"
     "and named as such, since the module reads UTF-8 and single-byte text\n"
     "only. Then says what the module made of the file\n"
     "(LoadFromFile): the elements it indexed and each repair it made (a "
     "stray\n"
     "end tag, an element not ended, malformed markup, a second top-level\n"
     "element) with its line and column. A file that cannot be loaded (no "
     "such\n"
     "file, a directory, no permission, over the module's limit of 2147483646\n"
     "bytes) is named with the reason.\n"
     "  --module-only   the module's own answer alone: \"well formed\" when "
     "it\n"
     "                  repaired nothing and found one top-level element\n"
     "Exit status: 0 when every file is well formed, 1 when one is not, 2 when "
     "a\n"
     "file cannot be loaded.\n"
     "\n"
     "Example:\n"
     "  $ zarvo-xml check catalogue.xml broken.xml\n"
     "  catalogue.xml: well-formed XML\n"
     "  catalogue.xml: the module reads it: 16 elements, no repairs\n"
     "  broken.xml:4:11: the end tag </Shelf> does not match the start tag "
     "<shelf>\n"
     "  broken.xml: not well-formed XML\n"
     "  broken.xml: the module reads it: 5 elements, 5 repairs:\n"
     "  broken.xml:2:3: element <item> is not ended: the module ends it at its "
     "start tag\n"
     "  broken.xml:4:3: element <shelf> is not ended: the module ends it at "
     "its start tag\n"
     "  broken.xml:4:11: the module ignores the end tag </Shelf>, which closes "
     "no open element\n"
     "  broken.xml:5:3: the module ignores the end tag </crate>, which closes "
     "no open element\n"
     "  broken.xml:6:3: the module skips the malformed markup \"<1bad>\"\n"},
    {"tree",
     "Usage: zarvo-xml tree [--nodes] FILE\n"
     "\n"
     "Prints the element tree, two blanks of indentation per level. Each "
     "element\n"
     "shows its attributes as name=\"value\" and, when it has no child "
     "elements,\n"
     "its data as a last quoted text. Texts are decoded and shown with C "
     "escapes.\n"
     "--nodes also shows the other nodes by kind: #text, #blank, #comment, "
     "#cdata,\n"
     "#processing-instruction, #declaration, #stray-end-tag and #malformed, "
     "each\n"
     "with its content as the module reads it. A document that is not well "
     "formed\n"
     "is shown as the parser repaired it. Exit status 2 when the file cannot "
     "be\n"
     "loaded.\n"
     "\n"
     "Example:\n"
     "  $ zarvo-xml tree broken.xml\n"
     "  inventory\n"
     "    item sku=\"A1\"\n"
     "    item sku=\"A2\" \"Nuts\"\n"
     "    shelf\n"
     "    item sku=\"A3\" \"Washers\"\n"},
    {"get",
     "Usage: zarvo-xml get [--all] FILE... PATH\n"
     "\n"
     "Prints the value of the first match of PATH, decoded, and a line break: "
     "an\n"
     "element's data, or an attribute's value for a path ending in @NAME.\n"
     "  --all   every match in document order, one a line\n"
     "An element with child elements has no data of its own: naming one is an\n"
     "error. With several files each line begins with \"FILE: \"; \"-\" reads\n"
     "standard input.\n"
     "PATH: names separated by \"/\" from the root element, \"//\" for any "
     "depth,\n"
     "\"*\" for any name, predicates [n] [last()] [@a] [@a='v'] "
     "[child='text']\n"
     "[.='text'] joined by \"and\", a last step @NAME or text(); see\n"
     "docs/zarvo-xml.md.\n"
     "Exit status 1 when nothing matches (the message names the step that\n"
     "failed) or a match has no data, 2 for a bad path or a file that cannot\n"
     "be loaded.\n"
     "\n"
     "Examples:\n"
     "  $ zarvo-xml get catalogue.xml catalogue/book[2]/title\n"
     "  Caf\xC3\xA9 des Id\xC3\xA9"
     "es\n"
     "  $ zarvo-xml get catalogue.xml \"//book[author='Grace "
     "Hopper']/@status\"\n"
     "  out of print\n"
     "  $ zarvo-xml get --all catalogue.xml \"//book[@lang='en']/title\"\n"
     "  XML & Friends\n"
     "  Tags <and> Trees\n"},
    {"count",
     "Usage: zarvo-xml count FILE... PATH\n"
     "\n"
     "Prints the number of matches of PATH (as for get), 0 included. With\n"
     "several files each line begins with \"FILE: \"; \"-\" reads standard "
     "input.\n"
     "Exit status 2 for a bad path or a file that cannot be loaded, else 0.\n"
     "\n"
     "Example:\n"
     "  $ zarvo-xml count catalogue.xml \"//price[@currency='EUR']\"\n"
     "  2\n"},
    {"ed",
     "Usage: zarvo-xml ed [--loose] [--crlf] OPERATION... [-L | -o OUT] "
     "FILE...\n"
     "\n"
     "Makes each OPERATION at every match of its PATH, in the order given, "
     "over\n"
     "one load and one save of each file; every byte outside the edits stays "
     "as\n"
     "it was. The result goes to standard output, or back into each FILE with\n"
     "-L (--inplace; several files), or to OUT with -o (\"-\": standard "
     "output).\n"
     "\"-\" as FILE reads standard input.\n"
     "  -u PATH -v VALUE            set an element's data (its whole content) "
     "or\n"
     "                              an attribute's value (PATH ending in "
     "@NAME)\n"
     "  -i PATH -t TYPE -n NAME -v VALUE\n"
     "                              insert before each match: TYPE elem "
     "(<NAME>VALUE</NAME>),\n"
     "                              text (VALUE), attr (NAME=\"VALUE\" on the "
     "match)\n"
     "  -a PATH -t TYPE -n NAME -v VALUE   the same after each match\n"
     "  -s PATH -t TYPE -n NAME -v VALUE   the same as the last child of each "
     "match\n"
     "  -d PATH                     delete elements (their line with them) or "
     "attributes\n"
     "  -r PATH -v NAME             rename elements or attributes\n"
     "  --loose   let names that are no XML names and characters XML does not "
     "allow\n"
     "            through to the module, which takes what it can read back, "
     "and\n"
     "            write a document the edits left without its one top-level "
     "element\n"
     "  -P, -S    accepted for scripts written for other editors: the "
     "formatting\n"
     "            and the blanks are always kept\n"
     "  --crlf    new markup on lines of its own with CR LF, as the module "
     "does by\n"
     "            default; without it new markup follows the file's line "
     "breaks\n"
     "            and indentation (FitLineBreaks)\n"
     "PATH as for get. Exit status 1 when an operation matches nothing or an\n"
     "edit is refused (that file is not written), 2 for a bad path or a file "
     "that\n"
     "cannot be loaded or written.\n"
     "\n"
     "Example:\n"
     "  $ zarvo-xml ed -u \"//book[@id='b1']/price\" -v 31 -d "
     "\"//book[@id='b3']\" -o out.xml catalogue.xml\n"
     "  $ zarvo-xml get --all out.xml //price\n"
     "  31\n"
     "  15 \xE2\x82\xAC\n"},
    {"set",
     "Usage: zarvo-xml set FILE PATH (--text VALUE | --attr NAME=VALUE) [-o "
     "OUT]\n"
     "                     [--loose]\n"
     "\n"
     "Sets the data of the element at PATH (SetElementText) or one of its\n"
     "attributes (SetAttribute), then saves the document to FILE, or to OUT.\n"
     "Only the edited span changes; every other byte of the file stays as it "
     "was.\n"
     "The value is written escaped: < & > (and quotes in attributes) become\n"
     "references. PATH as for get; its first match is edited. An element with "
     "child elements has no data\n"
     "to set: the module refuses, and the tool exits with 1 without writing.\n"
     "A NAME that is not an XML name, and a character XML does not allow (a\n"
     "control character, invalid UTF-8), are refused the same way before the\n"
     "file is loaded.\n"
     "  --loose  let them through to the module, which takes what it can read "
     "back\n"
     "\n"
     "Example:\n"
     "  $ zarvo-xml set catalogue.xml catalogue/book[2]/price --text 17 -o "
     "out.xml\n"
     "  $ zarvo-xml get out.xml catalogue/book[2]/price\n"
     "  17\n"},
    {"run",
     "Usage: zarvo-xml run [--echo] [--loose] [--keep-going] SCRIPT|-\n"
     "\n"
     "Executes a call script: one interface operation per line, by its slot "
     "name,\n"
     "with its arguments; each answer is printed on its own line. \"-\" reads\n"
     "standard input; on a terminal that is an interactive shell with line\n"
     "editing and a history (the arrow keys, Home, End, Ctrl-A/E/K/U/W).\n"
     "A script stops with exit status 1 at a failure: a LoadFromFile that "
     "could\n"
     "not read its file, an edit or SaveToFile that answered 0, an edit that "
     "would\n"
     "write what is no XML (not called), a Goto that found nothing.\n"
     "  --echo        print each line of the script before its answer (\"line "
     "-> answer\")\n"
     "  --loose       call edits with names and texts that are no XML; the "
     "module\n"
     "                takes what it can read back\n"
     "  --keep-going  go on after a failure; the exit status is still 1\n"
     "Goto PATH (a path as for get) moves the cursor: the element at PATH "
     "becomes\n"
     "main, its parent the parent; 0 and a failure when there is none.\n"
     "\n"
     "Answers: numbers; node kinds with their name (32 NodeComment); \"-\" "
     "for\n"
     "none; a text answer as 1 \"text\", or (untouched) when the buffer was "
     "left\n"
     "as it was. A 0 names the likely reason when the arguments show it: an\n"
     "edit's 0 (refused: ...), LoadFromFile's 0 (not loaded: no such file). A "
     "text operation takes the whole answer by default; give a\n"
     "buffer LENGTH (or null) as last argument to call it with that buffer.\n"
     "\n"
     "Example, as run --echo prints it:\n"
     "  # a comment\n"
     "  SetDocumentText \"<r><a x=\\\"1\\\">t</a></r>\" -> 1\n"
     "  NextElement \"r\" -> 1\n"
     "  NextChildElement null -> 1\n"
     "  GetChildAttribute \"x\" -> 1 \"1\"\n"
     "  GetChildAttribute \"x\" 2 -> 1 \"1\"\n"
     "  GetChildAttribute \"x\" 1 -> 1 (untouched)\n"
     "  other.SetDocumentText \"<b/>\" -> 1  # a second component\n"
     "  AddChildElement \"a b\" null 0 -> not called: \"a b\" is not an "
     "element name: a name cannot hold U+0020\n"
     "\n"},
};

// Returns a pointer to the literal in the table, which the caller must not free, or null for an
// unknown name. main uses that null as its test for unknown commands.
const char* FindCommandHelp(const std::string& name) {
  for (const CommandHelp& help : CommandHelps) {
    if (name == help.Name) return help.Text;
  }
  return nullptr;
}

// The name must already be known to FindCommandHelp, since a null text must not reach fputs. main
// makes that check before it calls here.
void PrintCommandHelp(const std::string& name, FILE* out) {
  fputs(FindCommandHelp(name), out);
  // The list of operations comes from CallScript itself and follows the fixed text, so it is not
  // repeated in the table.
  if (name == "run") CallScript::PrintOperations(out);
}

// Returns the exit status 2 so that a caller can report and leave in one statement. The message
// goes to standard error, apart from any results. An empty command points to the general help
// instead of a command's own.
int UsageError(const std::string& command, const std::string& message) {
  fprintf(stderr, "zarvo-xml: %s\n", message.c_str());
  if (command.empty()) {
    fprintf(stderr, "Try zarvo-xml --help.\n");
  } else {
    fprintf(stderr, "Try zarvo-xml %s --help.\n", command.c_str());
  }
  return 2;
}

// The module of an installed zarvo-xml: the program is in bin/, the module
// in the library directory of the same prefix (ZARVO_TOOL_LIBDIR, relative
// to bin/). Empty when a module lies beside the program (the build tree,
// the Windows layout) or the installed one is not there either.
std::string InstalledModulePath() {
  const std::string directory = ExecutableDirectory();
  // Only Missing lets the search go on. Anything else found under that name beside the program,
  // even a directory, ends it with an empty result. The directory is joined without a separator,
  // so it has to end in one.
  if (directory.empty() ||
      ProbeFile(directory + ModuleFileName()).State != FileState::Missing)
    return std::string();
  const std::string libdir = ZARVO_TOOL_LIBDIR;
  // An absolute library directory is used alone, a relative one is appended to the program's
  // directory. With "/opt/x/bin/" and "../lib" the path becomes "/opt/x/bin/../lib/" and the
  // module's name.
  const std::string installed =
      (libdir[0] == '/' ? libdir : directory + libdir) + "/" + ModuleFileName();
  // The installed path is returned only if it is a regular file that ProbeFile could examine, so a
  // missing or unsuitable one leaves the choice of module open.
  return ProbeFile(installed).State == FileState::Regular ? installed
                                                          : std::string();
}

bool IsHelp(const std::string& arg) {
  return arg == "-h" || arg == "--help";
}

}  // namespace

// Help and version requests return 0 and usage errors return 2, all before a session exists. From
// the opening of the session on, the status is 2 if that fails, otherwise whatever the command
// function answers.
int main(int argc, char** argv) {
  // Comes before anything is read or printed, because help, errors and results all use these
  // streams.
  UseBinaryStandardStreams();
  HostOptions options;
  std::string command;
  std::vector<std::string> args;
  // Remembered and not acted on at once, since the command may still follow: "--help get" and "get
  // --help" both end in the help of get.
  bool help = false;
  // This pass takes the shared options wherever they stand. What it does not know is kept in order
  // for the command, whose own options are judged later.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--module" || arg == "--registry") {
      // Checked before the index moves on, so that the option as last word gives a message and
      // argv is not read past its last argument.
      if (i + 1 >= argc) return UsageError(command, arg + " needs a PATH");
      if (arg == "--module") {
        // Advancing the index here consumes the path, so it is not looked at again as an option or
        // a command, even if it begins with "-".
        options.ModulePath = argv[++i];
      } else {
        options.RegistryPath = argv[++i];
        // The flag tells an empty path that was given from no path at all, which the string alone
        // could not show.
        options.HasRegistryPath = true;
      }
    } else if (arg == "--keep") {
      options.KeepComponents = true;
    } else if (arg == "--version") {
      // Answers as soon as it is met, so later arguments are not examined, while an error in an
      // earlier one has already ended the program.
      printf("zarvo-xml %s\n", ZARVO_TOOL_VERSION);
      return 0;
    } else if (IsHelp(arg)) {
      help = true;
    } else if (command.empty()) {
      // Before the command, an unknown option has no command that could claim it, so it is refused
      // here. A lone "-" passes this test, becomes the command name and is then refused as
      // unknown.
      if (arg.size() > 1 && arg[0] == '-')
        return UsageError(command, "unknown option " + arg);
      command = arg;
    } else {
      // Unknown options after the command are stored too, because only the command's own parsing
      // can tell whether they belong to it.
      args.push_back(arg);
    }
  }

  // "help get" is rewritten into the same state as "get --help", and further words are dropped.
  // With no word after it, the general help is printed.
  if (command == "help") {
    if (args.empty()) {
      printf(MainHelp, ModuleFileName());
      return 0;
    }
    command = args[0];
    args.clear();
    help = true;
  }
  // Without a command, --help alone is a valid request and ends with 0, while anything else, such
  // as --keep on its own, is a usage error.
  if (command.empty()) {
    if (help) {
      printf(MainHelp, ModuleFileName());
      return 0;
    }
    return UsageError(command, "no command given");
  }
  // Has to come before PrintCommandHelp, which relies on a known name. The empty first argument
  // sends the user to the general help, as an unknown command has none of its own.
  if (FindCommandHelp(command) == nullptr)
    return UsageError("", "unknown command \"" + command + "\"");
  // Help comes before any check of the command's arguments, so "get --help" succeeds although FILE
  // and PATH are absent.
  if (help) {
    PrintCommandHelp(command, stdout);
    return 0;
  }

  // Each command's own arguments, before the module is loaded.
  EditSettings edit;
  // ed has its own argument reader, since its operations carry their own options. Clearing args
  // afterwards makes the loop below pass over nothing, where options such as -u would be refused
  // as unknown.
  if (command == "ed") {
    std::string problem;
    if (!ReadEditArguments(args, edit, problem))
      return UsageError(command, problem);
    args.clear();
  }
  std::vector<std::string> files;
  bool nodes = false, loose = false, all = false, moduleOnly = false;
  ScriptOptions script;
  // Null means the option was not given, which keeps --text with an empty value distinct from no
  // --text. Both point at elements of args, so args must not be changed until SetValue has
  // returned.
  const std::string *text = nullptr, *setAttribute = nullptr;
  std::string output;
  std::vector<std::string> positional;
  // Each option is tied to its command in the test itself. The same word with another command,
  // such as --echo with get, falls through to the unknown option error.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (command == "tree" && arg == "--nodes") {
      nodes = true;
    } else if (command == "check" && arg == "--module-only") {
      moduleOnly = true;
    } else if (command == "run" && arg == "--echo") {
      script.Echo = true;
    } else if (command == "get" && arg == "--all") {
      all = true;
    } else if (command == "run" && arg == "--keep-going") {
      script.KeepGoing = true;
    } else if ((command == "run" || command == "set") && arg == "--loose") {
      // One option feeds two places: SetValue receives loose, and RunCallScript reads
      // script.Loose. Only one of them is used in a run.
      loose = script.Loose = true;
    } else if (command == "set" &&
               (arg == "--text" || arg == "--attr" || arg == "-o")) {
      // The value is whatever word comes next, even one that begins with "-", so only the end of
      // the arguments counts as a missing value.
      if (i + 1 >= args.size())
        return UsageError(command, arg + " needs a value");
      const std::string* value = &args[++i];
      // Selects the pointer to fill, and null stands for -o. That lets --text and --attr share the
      // test for repetition, while a repeated -o just replaces the earlier output.
      const std::string** slot = arg == "--text"   ? &text
                                 : arg == "--attr" ? &setAttribute
                                                   : nullptr;
      if (slot == nullptr) {
        output = *value;
      } else if (*slot != nullptr) {
        return UsageError(command, arg + " given twice");
      } else {
        *slot = value;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here, because the test asks for more than one character. It stays
      // an ordinary argument, which get, count and run document as standard input.
      return UsageError(command, "unknown option " + arg + " for " + command);
    } else {
      positional.push_back(arg);
    }
  }
  if (command == "check" && positional.empty())
    return UsageError(command, "check needs at least one FILE");
  if (command == "tree" && positional.size() != 1)
    return UsageError(command, "tree takes one FILE");
  // The last argument is the PATH and those before it are files, so two is the least that makes
  // sense.
  if ((command == "get" || command == "count") && positional.size() < 2)
    return UsageError(command, command + " takes FILE... PATH");
  // An empty hint means the arguments may go on. Any other answer becomes the usage message, and
  // the command does not run.
  if (command == "get" && !OldGetFormHint(positional).empty())
    return UsageError(command, OldGetFormHint(positional));
  if (command == "set") {
    if (positional.size() != 2)
      return UsageError(command, "set takes FILE PATH");
    // The two null tests are equal when both options are absent or both are present, and either
    // case is refused. With only --text they are false and true, so the command goes on.
    if ((text == nullptr) == (setAttribute == nullptr))
      return UsageError(command, "set takes exactly one of --text and --attr");
  }
  if (command == "run" && positional.size() != 1)
    return UsageError(command,
                      "run takes one SCRIPT (or - for standard input)");

  // A path from --module wins. The result may still be empty, in which case Open is left to settle
  // which module to load.
  if (options.ModulePath.empty()) options.ModulePath = InstalledModulePath();
  // Created only after the argument checks, so a usage error ends the program without the module
  // being loaded.
  HostSession host;
  std::string error;
  if (!host.Open(options, error)) {
    fprintf(stderr, "zarvo-xml: %s\n", error.c_str());
    return 2;
  }
  int status = 0;
  if (command == "check") {
    status = CheckFiles(host, positional, moduleOnly);
  } else if (command == "tree") {
    status = PrintTree(host, positional[0], nodes);
  } else if (command == "get" || command == "count") {
    // A copy, not a reference, since pop_back destroys the last element. After that, positional
    // holds just the files.
    const std::string path = positional.back();
    positional.pop_back();
    status = command == "get" ? GetValues(host, positional, path, all)
                              : CountMatches(host, positional, path);
  } else if (command == "ed") {
    // Everything ed needs was stored in edit by ReadEditArguments, so positional is empty here and
    // must not be used.
    status = EditFiles(host, edit);
  } else if (command == "set") {
    // Exactly one of text and setAttribute is set, as checked above. An empty output means that no
    // -o was given.
    status = SetValue(host, positional[0], positional[1], text, setAttribute,
                      output, loose);
  } else {
    // Reached for run alone as long as each other name in CommandHelps has its branch above. A new
    // entry without a branch would end here, with positional[0] possibly absent.
    status = RunCallScript(host, positional[0], script);
  }
  // Pushes out the command's buffered results first, so that they stand before anything written
  // while the session closes.
  fflush(stdout);
  // The status waits in a variable until this point, so a command that failed closes the session
  // just as one that succeeded does.
  host.Close();
  return status;
}
