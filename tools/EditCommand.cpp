// tools/EditCommand.cpp
// ed's arguments, and the run over the files: the names and values are
// checked before any file is loaded, each file is loaded once, gets every
// operation (DocumentEdits) and is saved once, or not at all when an
// operation matched nothing or an edit was refused.
#include "EditCommand.h"

#include <cstdio>

#include "Commands.h"
#include "FileProbe.h"
#include "PathQuery.h"
#include "DocumentEdits.h"
#include "StandardStreams.h"

namespace zarvo_tool {

using zarvo::IXmlDocument;

// MARK: Arguments

namespace {

// The two spellings of one option, compared as whole strings by Is.
struct OptionName {
  const char* Short;
  const char* Long;
};

// Only an exact match counts, so a value must be an argument of its own: "--value=x" matches no
// option here and ends as an unknown option in ReadEditArguments.
bool Is(const std::string& arg, OptionName name) {
  return arg == name.Short || arg == name.Long;
}

const OptionName UpdateOption{"-u", "--update"}, InsertOption{"-i", "--insert"},
    AppendOption{"-a", "--append"}, SubnodeOption{"-s", "--subnode"},
    DeleteOption{"-d", "--delete"}, RenameOption{"-r", "--rename"},
    TypeOption{"-t", "--type"}, NameOption{"-n", "--name"},
    ValueOption{"-v", "--value"}, InPlaceOption{"-L", "--inplace"};

}  // namespace

// Checks one operation once its -t, -n and -v have been collected. The answer is whether error is
// still empty, so error must be empty on entry. The Has flags tell an option left out from one
// given an empty value: -u with -v "" passes and sets empty data, while -u without -v is refused.
static bool CheckOperation(const EditOperation& op, std::string& error) {
  const bool inserts = op.What == EditOperation::InsertBefore ||
                       op.What == EditOperation::InsertAfter ||
                       op.What == EditOperation::Append;
  // An element or attribute may go without -v and then gets an empty value. For text the value
  // itself is tested, which refuses a missing -v and an empty one alike.
  if (inserts) {
    if (!op.HasType)
      error = op.Option + " needs -t elem, attr or text";
    else if (!op.HasName && op.Type != EditOperation::Text)
      error = op.Option + " needs -n NAME";
    else if (op.Type == EditOperation::Text && op.Value.empty())
      error = op.Option + " -t text needs a -v VALUE that is not empty";
  } else if (op.HasType || op.HasName) {
    error = op.Option + " takes no -t or -n";
  } else if (op.What == EditOperation::Delete && op.HasValue) {
    error = op.Option + " takes no -v";
  } else if (op.What != EditOperation::Delete && !op.HasValue) {
    error = op.Option + " needs -v " +
            (op.What == EditOperation::Rename ? "NAME" : "VALUE");
  }
  return error.empty();
}

// Reads the arguments from left to right in one pass, then checks what only the whole line can
// show. On false, error holds the message and settings may be partly filled, so the caller must
// not use them.
bool ReadEditArguments(const std::vector<std::string>& args,
                       EditSettings& settings, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool needsValue = Is(arg, UpdateOption) || Is(arg, InsertOption) ||
                            Is(arg, AppendOption) || Is(arg, SubnodeOption) ||
                            Is(arg, DeleteOption) || Is(arg, RenameOption) ||
                            Is(arg, TypeOption) || Is(arg, NameOption) ||
                            Is(arg, ValueOption) || arg == "-o";
    // Tested once here, so that each args[++i] below stays inside the vector. The value is taken
    // whatever it looks like: in "-v -d" the -d is the value, not a new operation.
    if (needsValue && i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    if (Is(arg, UpdateOption) || Is(arg, InsertOption) ||
        Is(arg, AppendOption) || Is(arg, SubnodeOption) ||
        Is(arg, DeleteOption) || Is(arg, RenameOption)) {
      EditOperation op;
      // Mind the letters: -a places a sibling behind the match (InsertAfter), while -s places a
      // node inside it, behind its last one (Append).
      op.What = Is(arg, UpdateOption)    ? EditOperation::Update
                : Is(arg, InsertOption)  ? EditOperation::InsertBefore
                : Is(arg, AppendOption)  ? EditOperation::InsertAfter
                : Is(arg, SubnodeOption) ? EditOperation::Append
                : Is(arg, DeleteOption)  ? EditOperation::Delete
                                         : EditOperation::Rename;
      op.Option = arg;
      op.Path = args[++i];
      settings.Operations.push_back(op);
    } else if (Is(arg, TypeOption) || Is(arg, NameOption) ||
               Is(arg, ValueOption)) {
      // -t, -n and -v belong to the latest operation before them. In "-i //b -t elem -n c -d //e"
      // both the type and the name go to the -i, and a -v at the end would go to the -d.
      if (settings.Operations.empty()) {
        error =
            arg + " belongs to an operation (-u, -i, -a, -s, -d, -r) before it";
        return false;
      }
      EditOperation& op = settings.Operations.back();
      const std::string& value = args[++i];
      // A reference to the flag inside the operation, so setting given below records the option
      // there. The flag is needed because Type starts as Element, which alone would not show
      // whether -t was written.
      bool& given = Is(arg, TypeOption)   ? op.HasType
                    : Is(arg, NameOption) ? op.HasName
                                          : op.HasValue;
      if (given) {
        error = arg + " given twice for " + op.Option + " " + op.Path;
        return false;
      }
      given = true;
      if (Is(arg, NameOption)) {
        op.Name = value;
      } else if (Is(arg, ValueOption)) {
        op.Value = value;
      } else if (value == "elem") {
        op.Type = EditOperation::Element;
      } else if (value == "attr") {
        op.Type = EditOperation::Attribute;
      } else if (value == "text") {
        op.Type = EditOperation::Text;
      } else {
        error = "-t takes elem, attr or text, not \"" + value + "\"";
        return false;
      }
    } else if (Is(arg, InPlaceOption)) {
      settings.InPlace = true;
    } else if (arg == "-o") {
      settings.HasOutput = true;
      settings.Output = args[++i];
    } else if (arg == "-P" || arg == "--pf" || arg == "-S" || arg == "--ps") {
      // Keep the formatting, keep the blanks: what every edit here does.
    } else if (arg == "-N") {
      error =
          "-N is not needed: names match as the file writes them, prefix and "
          "all "
          "(write //c:include for <c:include>, //glob for <glob> in a default "
          "namespace)";
      return false;
    } else if (arg == "-O" || arg == "--omit-decl") {
      error =
          "-O is not offered: every byte outside the edits stays, the "
          "declaration too";
      return false;
    } else if (arg == "--loose") {
      settings.Loose = true;
    } else if (arg == "--crlf") {
      settings.Crlf = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // The size test lets a lone "-" through to the files, where it means standard input. This
      // branch has to stay behind those of the known options, as it takes whatever else starts
      // with a dash.
      error = "unknown option " + arg + " for ed";
      return false;
    } else {
      settings.Files.push_back(arg);
    }
  }
  if (settings.Operations.empty()) {
    error = "ed needs an operation: -u, -i, -a, -s, -d or -r";
    return false;
  }
  // Possible only now, since an operation's -t, -n and -v come after it on the line.
  for (const EditOperation& op : settings.Operations) {
    if (!CheckOperation(op, error)) return false;
  }
  if (settings.Files.empty()) {
    error = "ed needs a FILE (- for standard input)";
    return false;
  }
  if (settings.InPlace && settings.HasOutput) {
    error = "-L and -o exclude each other";
    return false;
  }
  // Without -L there is a single target, -o or standard output, which cannot take several
  // documents.
  if (settings.Files.size() > 1 && !settings.InPlace) {
    error = "ed edits several files only in place (-L)";
    return false;
  }
  return true;
}

// MARK: Files

namespace {

// An operation with its path already parsed, so the path is read once for all files. Op points
// into settings.Operations and owns nothing; the settings must outlive it, as they do within
// EditFiles.
struct PreparedOperation {
  const EditOperation* Op;
  PathQuery Query;
};

// Writes the edited document where the settings say.
int Write(IXmlDocument* d, const std::string& file,
          const EditSettings& settings) {
  // -L wins, then -o, then standard output. With -L and the file "-", the target is "-" too, so
  // that document goes to standard output.
  const std::string target = settings.InPlace     ? file
                             : settings.HasOutput ? settings.Output
                                                  : "-";
  if (IsStandardStream(target)) {
    const FileFacts facts =
        IsStandardStream(file) ? FileFacts() : ProbeFile(file);
    if (WriteDocumentToStandardOutput(d, facts.Size, !IsStandardStream(file)))
      return 0;
    fprintf(stderr, "zarvo-xml: cannot write the standard output\n");
    return 2;
  }
  if (d->SaveToFile(target.c_str())) return 0;
  fprintf(stderr, "zarvo-xml: cannot write %s: %s\n", target.c_str(),
          SaveRefusal(target).c_str());
  return 2;
}

}  // namespace

// The answer is the worst status of all files: 0 written, 1 edits refused or without a match, 2 a
// load or write error. A problem in the operations themselves returns before any file is opened.
int EditFiles(HostSession& host, const EditSettings& settings) {
  std::vector<PreparedOperation> prepared;
  for (const EditOperation& op : settings.Operations) {
    PreparedOperation p{&op, PathQuery()};
    std::string error;
    if (!PathQuery::Parse(op.Path, p.Query, error)) {
      fprintf(stderr, "zarvo-xml: bad path \"%s\": %s\n", op.Path.c_str(),
              error.c_str());
      return 2;
    }
    error = WrongTarget(op, p.Query.Target());
    if (!error.empty()) {
      fprintf(stderr, "zarvo-xml: %s\n", error.c_str());
      return 2;
    }
    error = settings.Loose ? std::string() : Refusal(op, p.Query.Target());
    if (!error.empty()) {
      fprintf(stderr, "zarvo-xml: refused %s %s: %s (nothing written)\n",
              op.Option.c_str(), op.Path.c_str(), error.c_str());
      return 1;
    }
    prepared.push_back(std::move(p));
  }
  int status = 0;
  for (const std::string& file : settings.Files) {
    bool wellFormed = false;
    IXmlDocument* d = OpenDocument(host, file, wellFormed);
    if (d == nullptr) {
      status = 2;
      continue;
    }
    if (!settings.Crlf)
      d->SetDocumentOptions(d->GetDocumentOptions() | zarvo::FitLineBreaks);
    // Taken before the edits, so that a file that was not well formed to begin with is not refused
    // for it afterwards.
    const bool wasWellFormed = d->IsDocumentWellFormed() != 0;
    bool edited = true;
    // The operations run in order on the same document, each seeing what the earlier ones left:
    // "-r //a -v b -d //b" also deletes the elements just renamed.
    for (const PreparedOperation& p : prepared) {
      std::string failure;
      const long matches = ApplyEverywhere(d, *p.Op, p.Query, failure);
      const std::string operation = p.Op->Option + " " + p.Op->Path;
      // Tested before the count, because a search stopped by a failure may already have made
      // edits. Those exist only in the loaded document and are dropped with it.
      if (!failure.empty()) {
        fprintf(stderr, "zarvo-xml: %s: %s: %s (%s not written)\n",
                file.c_str(), operation.c_str(), failure.c_str(), file.c_str());
      } else if (matches == 0) {
        fprintf(stderr,
                "zarvo-xml: %s: %s matches nothing: %s (%s not written)\n",
                file.c_str(), operation.c_str(), p.Query.WhyNoMatch(d).c_str(),
                file.c_str());
      } else {
        continue;
      }
      edited = false;
      break;
    }
    // One top-level element before, one after: an edit beside or of the
    // root element would leave none or two.
    if (edited && wasWellFormed && !settings.Loose &&
        !d->IsDocumentWellFormed()) {
      fprintf(stderr,
              "zarvo-xml: %s: the edits leave the document without its one "
              "top-level "
              "element (none, or a second one beside it); --loose writes it "
              "all the same "
              "(%s not written)\n",
              file.c_str(), file.c_str());
      edited = false;
    }
    // 1 stands for a file whose edits were not accepted; Write replaces it with 0 or 2. The larger
    // status is kept: a file without a match (1) followed by one that cannot be written (2) gives
    // 2.
    int written = 1;
    if (edited) written = Write(d, file, settings);
    if (written > status) status = written;
    // Each loaded document must reach this line, so the loop body does not return early once
    // OpenDocument has succeeded.
    host.Release(d);
  }
  return status;
}

}  // namespace zarvo_tool
