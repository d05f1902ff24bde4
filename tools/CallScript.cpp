// tools/CallScript.cpp
#include "CallScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Commands.h"
#include "FileProbe.h"
#include "HostPlatform.h"
#include "LineEditor.h"
#include "Refusals.h"
#include "TextFormat.h"
#include "XmlRules.h"

namespace zarvo_tool {

// MARK: Reading arguments

static bool ParseInteger(const std::string& word, int32_t& value) {
  if (word.empty()) return false;
  const char* text = word.c_str();
  bool negative = *text == '-';
  if (negative) ++text;
  int base = 10;
  // Only a leading 0x or 0X changes the base, so "010" is ten, not eight. The sign was taken off
  // before, which lets "-0x10" read as -16.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  // strtoull would itself skip blanks and accept another sign, so the first character has to be a
  // digit. This refuses "--5", "+5", a lone "-" and "0x" with nothing behind it. A letter such as
  // "a" passes here in base 10, but then stops the conversion at once and fails the test of *end.
  if (!isxdigit(static_cast<unsigned char>(*text))) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long magnitude = strtoull(text, &end, base);
  if (errno != 0 || *end != '\0') return false;
  if (negative) {
    // The magnitude may be one larger than the greatest positive int32_t, so that "-2147483648" is
    // accepted. The negation is done in long long, where that value fits.
    if (magnitude > 0x80000000ull) return false;
    value = static_cast<int32_t>(-static_cast<long long>(magnitude));
  } else {
    if (magnitude > 0xFFFFFFFFull) return false;  // 0xFFFFFFFF is -1
    value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
  }
  return true;
}

// What an argument of a number kind may be, for messages.
static std::string NumberOrName(char kind) {
  switch (kind) {
    case 'I':
      return "a number";
    case 'F':
      return "a number or a constant name such as NoLineBreak";
    case 'O':
      return "a number or a constant name such as IgnoreNameCase";
    default:
      return "a number or a constant name such as NodeText";
  }
}

// Names and numbers joined with "|", combined by bitwise or.
static bool ParseNamedBits(const std::string& word,
                           const std::vector<NamedValue>& names, int32_t& value,
                           std::string& error) {
  value = 0;
  size_t start = 0;
  while (true) {
    // Each turn takes the part up to the next "|". An empty part, as in "1||2" or behind a
    // trailing "|", is neither a number nor a name and makes the whole word an error.
    size_t bar = word.find('|', start);
    std::string part = word.substr(
        start, bar == std::string::npos ? std::string::npos : bar - start);
    int32_t bits = 0;
    bool known = ParseInteger(part, bits);
    for (const NamedValue& named : names) {
      // A part that was read as a number, or matched an earlier name, is not looked up again, so
      // the first match counts.
      if (!known && part == named.Name) {
        bits = named.Value;
        known = true;
      }
    }
    if (!known) {
      error = "\"" + part + "\" is neither a number nor one of";
      for (const NamedValue& named : names)
        error += std::string(" ") + named.Name;
      return false;
    }
    value |= bits;
    if (bar == std::string::npos) return true;
    start = bar + 1;
  }
}

// A name begins with a letter or "_" and goes on with letters, digits or "_". A dot is not allowed
// because Execute splits a word at its first dot to find the component.
static bool IsComponentName(const std::string& name) {
  if (name.empty() ||
      !(isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
    return false;
  for (char c : name) {
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

// Edit distance (insertions, deletions, substitutions; letter case
// ignored) between a word and a name.
static size_t EditDistance(const std::string& word, const char* name) {
  const size_t n = strlen(name);
  // One row of the usual distance table is enough. After turn i, row[j] is the distance between
  // the first i characters of word and the first j of name; before the first turn that is j
  // insertions. For "Gto" against "Goto" the last entry ends as 1.
  std::vector<size_t> row(n + 1);
  for (size_t j = 0; j <= n; ++j) row[j] = j;
  for (size_t i = 1; i <= word.size(); ++i) {
    // row[j - 1] is already overwritten when column j is reached, so the value it had in the
    // previous row is carried along in diagonal. It is the cost before a match or a substitution.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= n; ++j) {
      const bool same = tolower(static_cast<unsigned char>(word[i - 1])) ==
                        tolower(static_cast<unsigned char>(name[j - 1]));
      const size_t next =
          std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[n];
}

// The words a line may begin with besides the operations.
static const char* const MetaWords[] = {"use",  "echo", "help",
                                        "quit", "exit", "Goto"};

// "unknown operation "word"" with the nearest known names: those at the
// smallest edit distance, when it is at most a third of the word's length
// (at least 2), so that a slip finds its name and a stray word none.
static std::string UnknownOperation(const std::string& word) {
  std::vector<const char*> names;
  for (const SlotOperation& op : SlotOperations()) names.push_back(op.Name);
  for (const char* meta : MetaWords) names.push_back(meta);
  // A word of 5 letters may differ by 2, one of 12 letters by 4.
  const size_t limit = std::max<size_t>(2, word.size() / 3);
  // best starts at the limit, not above it, so a name exactly at the limit is still collected by
  // the equality test below. A nearer name empties the list first, which leaves only names tied at
  // the smallest distance.
  size_t best = limit;
  std::vector<const char*> nearest;
  for (const char* name : names) {
    const size_t distance = EditDistance(word, name);
    if (distance > limit) continue;
    if (distance < best) {
      best = distance;
      nearest.clear();
    }
    if (distance == best) nearest.push_back(name);
  }
  std::string message = "unknown operation \"" + word + "\"";
  // More than three equally near names would not help to choose, so the message then points to the
  // list instead.
  if (nearest.empty() || nearest.size() > 3)
    return message + " (\"help\" lists them)";
  message += "; did you mean ";
  for (size_t i = 0; i < nearest.size(); ++i) {
    // Gives "a or b" for two names and "a, b or c" for three.
    if (i > 0) message += i + 1 == nearest.size() ? " or " : ", ";
    message += nearest[i];
  }
  return message + "?";
}

// MARK: Lines

CallScript::CallScript(HostSession& host, FILE* out,
                       const ScriptOptions& options)
    : Host(host), Out(out), Options(options) {}

// Splits a line into words and quoted texts, then joins words around "|". The caller passes an
// empty token list and an empty error, since tokens are appended and any text in error after
// ReadQuoted counts as a failure. comment gets the offset of the "#", or npos.
bool CallScript::Tokenize(const std::string& line, std::vector<Token>& tokens,
                          size_t& comment, std::string& error) const {
  std::vector<Token> raw;
  comment = std::string::npos;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // A "#" starts a comment only where a token could begin. Within a word, as in "a#b", it is
      // an ordinary character, and within quotes it belongs to the text.
      ++i;
    } else if (c == '#') {
      comment = i;
      break;
    } else if (c == '"') {
      std::string text = ReadQuoted(line, i, error);
      if (!error.empty()) return false;
      raw.push_back({true, text});
    } else {
      size_t start = i;
      // A quote ends a word even without a blank between them, so abc"d" gives the word abc and
      // the text d.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' &&
             line[i] != '\r' && line[i] != '\n' && line[i] != '"') {
        ++i;
      }
      raw.push_back({false, line.substr(start, i - start)});
    }
  }
  // Words joined by "|" with blanks around it form one word.
  for (const Token& token : raw) {
    // The Quoted tests come first because a quoted text may be empty, and front() or back() needs
    // at least one character; an unquoted word has one by construction. "NodeText | NodeComment"
    // arrives as three tokens, grows to "NodeText|" and ends as one word.
    bool joins =
        !tokens.empty() && !tokens.back().Quoted && !token.Quoted &&
        (token.Text.front() == '|' || tokens.back().Text.back() == '|');
    if (joins) {
      tokens.back().Text += token.Text;
    } else {
      tokens.push_back(token);
    }
  }
  return true;
}

// Prints the answer to one line. With echo on, the call stands before it and the line's comment
// behind it; the comment comes from the member Comment, which Execute sets before any call is
// made.
void CallScript::Show(const std::string& shown, const std::string& answer) {
  if (Options.Echo) {
    fprintf(Out, "%s -> %s%s%s\n", shown.c_str(), answer.c_str(),
            Comment.empty() ? "" : "  ", Comment.c_str());
  } else {
    fprintf(Out, "%s\n", answer.c_str());
  }
}

// Runs one line. False with a text in error means the line could not be carried out as written. A
// call that was refused or answered with a failure still returns true and leaves its reason in
// Failed, which is why both are cleared first.
bool CallScript::Execute(const std::string& line, std::string& error) {
  error.clear();
  Failed.clear();
  std::string shown = line;
  while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n' ||
                            shown.back() == ' ' || shown.back() == '\t')) {
    shown.pop_back();
  }
  std::vector<Token> tokens;
  size_t comment = std::string::npos;
  if (!Tokenize(shown, tokens, comment, error)) return false;
  if (tokens.empty()) {
    // A blank line or one with only a comment has no call to run; under echo it is repeated with
    // its indentation.
    if (Options.Echo) fprintf(Out, "%s\n", shown.c_str());
    return true;
  }
  if (tokens[0].Quoted) {
    error = "a line begins with an operation name, not a text";
    return false;
  }
  // Echoed as the call without indentation, then the answer, then the
  // line's comment.
  Comment =
      comment == std::string::npos ? std::string() : shown.substr(comment);
  shown = shown.substr(0, comment);
  while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\t')) {
    shown.pop_back();
  }
  // At least one token was found, so there is a character that is no blank and the search cannot
  // fail.
  shown = shown.substr(shown.find_first_not_of(" \t"));

  std::string word = tokens[0].Text;
  std::string component = Current;
  // "b.NextElement" addresses component b for this line only and leaves Current alone; a word
  // without a dot goes to Current.
  size_t dot = word.find('.');
  if (dot != std::string::npos) {
    component = word.substr(0, dot);
    word = word.substr(dot + 1);
    if (!IsComponentName(component)) {
      error =
          "\"" + component + "\" is not a component name (letters, digits, _)";
      return false;
    }
  }
  if (const SlotOperation* op = FindSlotOperation(word)) {
    return Call(component, *op,
                std::vector<Token>(tokens.begin() + 1, tokens.end()), shown,
                error);
  }
  // The other words are not calls on a component, so they are looked up only when no component
  // name was given.
  if (dot == std::string::npos) return Meta(tokens, shown, error);

  error = UnknownOperation(word);
  return false;
}

bool CallScript::Meta(const std::vector<Token>& tokens,
                      const std::string& shown, std::string& error) {
  const std::string& word = tokens[0].Text;
  if (word == "use") {
    if (tokens.size() != 2 || tokens[1].Quoted ||
        !IsComponentName(tokens[1].Text)) {
      error = "use takes one component name";
      return false;
    }
    // The component is made right here if it is new. Current changes only after that succeeded, so
    // a failed "use" leaves the script on the component it had.
    if (Component(tokens[1].Text, error) == nullptr) return false;
    Current = tokens[1].Text;
    if (Options.Echo) {
      fprintf(Out, "%s%s%s\n", shown.c_str(), Comment.empty() ? "" : "  ",
              Comment.c_str());
    }
    return true;
  }
  if (word == "echo") {
    if (tokens.size() != 2 || !tokens[1].Quoted) {
      error = "echo takes one double-quoted text";
      return false;
    }
    // The text is printed whether or not lines are echoed, and the line itself is not repeated.
    fprintf(Out, "%s\n", tokens[1].Text.c_str());
    return true;
  }
  if (word == "help") {
    if (tokens.size() == 1) {
      PrintOperations(Out);
      return true;
    }
    if (tokens.size() > 2 || tokens[1].Quoted) {
      error = "help takes one operation name";
      return false;
    }
    const SlotOperation* op = FindSlotOperation(tokens[1].Text);
    if (op == nullptr) {
      error = "help: " + UnknownOperation(tokens[1].Text);
      return false;
    }
    fprintf(Out, "%d %s", op->Slot, op->Name);
    if (*op->ArgumentNames != '\0') fprintf(Out, " %s", op->ArgumentNames);
    if (op->Result == Answer::Text || op->Result == Answer::TextOnly)
      fprintf(Out, " [LENGTH|null]");
    fprintf(Out, "\n");
    return true;
  }
  if (word == "quit" || word == "exit") {
    // Only a flag is set. The line counts as done, and the loop that feeds the lines decides to
    // stop.
    Quit = true;
    return true;
  }
  if (word == "Goto") return Goto(tokens, shown, error);
  error = UnknownOperation(word);
  return false;
}

// Finds a component by name or makes it on first use. The creator number goes up with each
// attempt, even one that yields no component. On failure nothing is stored, so a later line with
// the same name tries again.
zarvo::IXmlDocument* CallScript::Component(const std::string& name,
                                           std::string& error) {
  for (const auto& entry : Components) {
    if (entry.first == name) return entry.second;
  }
  zarvo::IXmlDocument* document = Host.Create(NextCreatorId++);
  if (document == nullptr) {
    error = "the module handed out no component for \"" + name + "\"";
    return nullptr;
  }
  Components.emplace_back(name, document);
  return document;
}

// MARK: Calls

// The likely reason why an operation answered 0, from its arguments alone:
// an edit refused for a name that is no name, node text that would end its
// node or data that NoEndTag cannot take; a file that cannot be loaded.
// "" when the arguments look sound.
static std::string RefusalReason(const SlotOperation& op,
                                 const CallArguments& args) {
  const std::string name = op.Name;
  // The kind of edit is told from the operation's name: "AddChildElementInt" counts as an element
  // edit, while "SetElementText" does not, as it begins with neither Add nor Insert.
  const bool element =
      name.find("Element") != std::string::npos &&
      (name.compare(0, 3, "Add") == 0 || name.compare(0, 6, "Insert") == 0);
  const bool attribute =
      name.find("Attribute") != std::string::npos &&
      (name.compare(0, 3, "Set") == 0 || name.compare(0, 3, "Put") == 0);
  if (element || attribute) {
    if (args.Values[0].IsNull) return "refused: the name is absent (null)";
    std::string problem = NameProblem(args.Values[0].Text, element);
    // An Int operation always has data to write, so NoEndTag conflicts with it whatever the
    // number. The others conflict only when their text is neither null nor empty.
    if (problem.empty() && element && (args.N(2) & zarvo::NoEndTag) != 0 &&
        (name.find("Int") != std::string::npos ||
         (!args.Values[1].IsNull && !args.Values[1].Text.empty())))
      problem = "NoEndTag writes an element without data";
    return problem.empty() ? problem : "refused: " + problem;
  }
  if (name == "LoadFromFile" && !args.Values[0].IsNull) {
    // Not read at all, as the file system tells; else read but not well
    // formed, or not read for want of memory: the answer alone cannot say.
    const std::string refusal = LoadRefusal(ProbeFile(args.Values[0].Text));
    return refusal.empty() ? refusal : "not loaded: " + refusal;
  }
  if (name == "AddNode" || name == "InsertNode") {
    if (args.Values[1].IsNull) return "refused: the text is absent (null)";
    const std::string problem = NodeTextProblem(args.N(0), args.Values[1].Text);
    return problem.empty() ? problem : "refused: " + problem;
  }
  return std::string();
}

// Whether the operation edits the document: slots 29 to 60 but the two
// sub-document readers.
static bool IsEdit(const SlotOperation& op) {
  return op.Slot >= 29 && op.Slot <= 60 && op.Result == Answer::Boolean;
}

// Why the edit would write what is no XML: a name that is not an XML name,
// a character XML does not allow, a reference kept that is none, a comment
// holding "--". "" when it writes XML as far as its arguments show (the
// markup of a sub-document is checked for its characters only).
static std::string XmlRefusal(const SlotOperation& op,
                              const CallArguments& args,
                              zarvo::IXmlDocument* document) {
  const std::string name = op.Name;
  const bool isInt = name.find("Int") != std::string::npos;
  // Picks the check for a data argument by its flags, given the positions of both. References are
  // examined only when they are kept and the data is not written as CDATA, where "&" has no
  // special meaning.
  const auto data = [&](size_t text, size_t flags) {
    if (args.Values[text].IsNull) return std::string();
    return (args.U(flags) & zarvo::KeepReferences) != 0 &&
                   (args.U(flags) & zarvo::AsCData) == 0
               ? WhyNotXmlDataKeepingReferences(args.Values[text].Text)
               : WhyNotXmlText(args.Values[text].Text);
  };
  if (op.Slot >= 29 && op.Slot <= 36) {  // elements
    // A null argument is not judged here or in the branches below: the empty answer lets the call
    // go to the component, and Call then shows what it answered.
    if (args.Values[0].IsNull) return std::string();
    std::string problem = WhyNotXmlName(args.Values[0].Text, "an element name");
    return problem.empty() && !isInt ? data(1, 2) : problem;
  }
  if ((op.Slot >= 37 && op.Slot <= 40) || (op.Slot >= 52 && op.Slot <= 55)) {
    if (args.Values[0].IsNull) return std::string();
    std::string problem =
        WhyNotXmlName(args.Values[0].Text, "an attribute name");
    if (problem.empty() && !isInt && !args.Values[1].IsNull)
      problem = WhyNotXmlText(args.Values[1].Text);
    return problem;
  }
  if (name.find("SubDocument") != std::string::npos ||
      name == "ReplaceElementContent")
    return args.Values[0].IsNull ? std::string()
                                 : WhyNotXmlText(args.Values[0].Text);
  if (name == "AddNode" || name == "InsertNode") {
    if (args.Values[1].IsNull) return std::string();
    const std::string& text = args.Values[1].Text;
    switch (args.N(0)) {
      case zarvo::NodeComment:
        return WhyNotXmlComment(text);
      case zarvo::NodeProcessingInstruction:
        return WhyNotXmlInstruction(text);
      case zarvo::NodeElement: {
        std::string problem = WhyNotXmlText(text);
        if (!problem.empty()) return problem;
        // The name is what stands before the first blank, so "b x='1'" is checked as "b"; a text
        // without blanks is checked whole. The text as a whole has already passed the character
        // check.
        return WhyNotXmlName(text.substr(0, text.find_first_of(" \t\r\n")),
                             "an element name");
      }
      default:
        return WhyNotXmlText(text);
    }
  }
  if (name == "SetElementText" || name == "SetChildText") {
    // With a comment or an instruction current, the text becomes its inside.
    if (args.Values[0].IsNull) return std::string();
    // This is why the document is needed: the same arguments are judged by different rules
    // depending on the node the component stands on.
    switch (document->GetNodeType()) {
      case zarvo::NodeComment:
        return WhyNotXmlComment(args.Values[0].Text);
      case zarvo::NodeProcessingInstruction:
        return WhyNotXmlInstruction(args.Values[0].Text);
      default:
        return data(0, 1);
    }
  }
  return std::string();
}

// Moves the current component along a path. The path may be a bare word or a quoted text, which is
// needed when it contains blanks or begins with "#".
bool CallScript::Goto(const std::vector<Token>& tokens,
                      const std::string& shown, std::string& error) {
  if (tokens.size() != 2) {
    error = "Goto takes one PATH";
    return false;
  }
  zarvo::IXmlDocument* document = Component(Current, error);
  if (document == nullptr) return false;
  std::string problem;
  const int found = GotoPath(document, tokens[1].Text, problem);
  // A negative answer makes the line itself an error. Zero is a finished call that failed: it is
  // shown as 0 with the problem, and Failed is set.
  if (found < 0) {
    error = problem;
    return false;
  }
  if (found == 0) Failed = problem;
  Show(shown, found ? "1" : "0 (" + problem + ")");
  return true;
}

bool CallScript::Call(const std::string& component, const SlotOperation& op,
                      const std::vector<Token>& args, const std::string& shown,
                      std::string& error) {
  // op.Arguments has one letter per argument, so its length is the number required. Only
  // operations that answer with a text accept one more, the buffer.
  const size_t required = strlen(op.Arguments);
  const bool textResult =
      op.Result == Answer::Text || op.Result == Answer::TextOnly;
  if (args.size() < required || args.size() > required + (textResult ? 1 : 0)) {
    error = std::string(op.Name) + " takes " + std::to_string(required) +
            " argument" + (required == 1 ? "" : "s");
    if (required > 0) error += std::string(" (") + op.ArgumentNames + ")";
    if (textResult) error += " and an optional buffer length or null";
    return false;
  }
  CallArguments values;
  for (size_t i = 0; i < required; ++i) {
    const char kind = op.Arguments[i];
    const Token& token = args[i];
    CallArgument value;
    std::string what =
        std::string("argument ") + std::to_string(i + 1) + " of " + op.Name;
    if (kind == 'T') {
      // Quoting decides: the bare word null is a null pointer, while "null" in quotes is a text of
      // four letters.
      if (!token.Quoted && token.Text != "null") {
        error = what + " must be a double-quoted text or null";
        return false;
      }
      // Text still holds the word null in this case, so IsNull has to be tested before Text is
      // used.
      value.IsNull = !token.Quoted;
      value.Text = token.Text;
    } else if (token.Quoted) {
      error = what + " must be " + NumberOrName(kind) + ", not a text";
      return false;
    } else if (kind == 'I') {
      if (!ParseInteger(token.Text, value.Number)) {
        error = what + ": \"" + token.Text + "\" is not a 32-bit integer";
        return false;
      }
    } else {
      const std::vector<NamedValue>& names = kind == 'F' ? EditFlagNames()
                                             : kind == 'O'
                                                 ? DocumentOptionNames()
                                                 : NodeKindNames();
      std::string reason;
      if (!ParseNamedBits(token.Text, names, value.Number, reason)) {
        error = what + ": " + reason;
        return false;
      }
    }
    values.Values.push_back(value);
  }
  bool explicitBuffer = false, nullBuffer = false;
  int32_t length = 0;
  if (args.size() > required) {
    const Token& token = args[required];
    explicitBuffer = true;
    if (!token.Quoted && token.Text == "null") {
      nullBuffer = true;
      // A length above zero goes with the null pointer, so it is the missing buffer and not a lack
      // of room that the operation has to deal with.
      length = 64;
    } else if (token.Quoted || !ParseInteger(token.Text, length)) {
      error = std::string("the buffer of ") + op.Name +
              " is given as a length or null";
      return false;
    }
  }

  // The component is looked up only after all arguments were read, so a line with a faulty
  // argument does not create one.
  zarvo::IXmlDocument* document = Component(component, error);
  if (document == nullptr) return false;

  // Unless Loose is set, an edit that would write something other than XML never reaches the
  // component. The line still counts as carried out, with Failed telling why nothing was called.
  if (IsEdit(op) && !Options.Loose) {
    const std::string problem = XmlRefusal(op, values, document);
    if (!problem.empty()) {
      Failed = std::string(op.Name) + " was not called: " + problem;
      Show(shown, "not called: " + problem);
      return true;
    }
  }

  if (!textResult) {
    zarvo::LoadResult loaded;
    int32_t result = 0;
    if (op.Slot == 3) {  // LoadFromFile, its outcomes told apart
      loaded = zarvo::LoadFile(document, values.T(0));
      result = loaded ? 1 : 0;
    } else {
      result = op.Call(document, values, nullptr, 0);
    }
    std::string answer;
    switch (op.Result) {
      case Answer::Kind: {
        answer = std::to_string(result);
        if (const char* name = NodeKindName(result))
          answer += std::string(" ") + name;
        break;
      }
      case Answer::None:
        answer = "-";
        break;
      case Answer::Released:
        answer = "-";
        // The call above has already released the component, so the pointer is only compared from
        // here on. Host and Components both have to drop it. Current keeps its name, and the next
        // use of that name makes a new component.
        Host.Forget(document);
        for (auto it = Components.begin(); it != Components.end(); ++it) {
          if (it->second == document) {
            Components.erase(it);
            break;
          }
        }
        break;
      default:
        answer = std::to_string(result);
        if (op.Result == Answer::Boolean && result == 0) {
          std::string reason = RefusalReason(op, values);
          if (op.Slot == 3) {
            // The answer 0 has two meanings here. If the file was read, only the reason is shown
            // and Failed stays empty, so a script goes on; if it was not read, the line fails.
            if (loaded.Read()) {
              reason = "loaded: " + loaded.Reason;
            } else {
              if (reason.empty()) reason = "not loaded: " + loaded.Reason;
              Failed = "LoadFromFile did not read its file";
            }
          } else if (op.Slot == 27) {
            if (!values.Values[0].IsNull) {
              reason = "not saved: " + SaveRefusal(values.Values[0].Text);
            }
            Failed = "SaveToFile answered 0";
          } else if (IsEdit(op)) {
            // Only edits count as failed on 0. For other operations, such as a move that finds no
            // further element, 0 is an ordinary answer and the script goes on.
            Failed = std::string(op.Name) + " answered 0";
          }
          if (!reason.empty()) answer += " (" + reason + ")";
        }
    }
    Show(shown, answer);
    return true;
  }

  int32_t result = 0;
  std::string shownText;
  if (!explicitBuffer) {
    try {
      // result is set within the callback, so it is the answer of the last call that ReadText
      // made.
      shownText = Quote(zarvo::ReadText([&](char* b, int32_t n) {
        result = op.Call(document, values, b, n);
      }));
    } catch (const zarvo::Error&) {  // longer than any buffer can hold
      shownText = "(untouched)";
    }
  } else if (nullBuffer) {
    result = op.Call(document, values, nullptr, length);
    shownText = "(no buffer)";
  } else {
    // The buffer is followed by guard bytes that no answer may reach.
    const size_t room = static_cast<size_t>(length > 0 ? length : 0);
    const size_t guard = 16;
    // 0xFF does not occur in UTF-8 text, so a byte that was written can be told from one left
    // alone. A length of 4 gives 20 bytes, the last 16 of them guards.
    std::vector<char> buffer(room + guard, '\xFF');
    result = op.Call(document, values, buffer.data(), length);
    // Only a terminator within the given length counts; one written behind it shows up as a
    // changed guard byte instead.
    const void* end = memchr(buffer.data(), '\0', room);
    bool untouched = true;
    for (char c : buffer) untouched = untouched && c == '\xFF';
    bool guardIntact = true;
    for (size_t i = room; i < buffer.size(); ++i)
      guardIntact = guardIntact && buffer[i] == '\xFF';
    if (end != nullptr) {
      shownText = Quote(std::string(
          buffer.data(),
          static_cast<size_t>(static_cast<const char*>(end) - buffer.data())));
    } else if (untouched) {
      shownText = "(untouched)";
    } else {
      shownText = "(changed without terminator)";
    }
    if (!guardIntact) shownText += " (written beyond length)";
  }
  Show(shown, op.Result == Answer::Text
                  ? std::to_string(result) + " " + shownText
                  : shownText);
  return true;
}

void CallScript::PrintOperations(FILE* out) {
  fprintf(out,
          "Operations, by slot (a text answer may take a buffer LENGTH or "
          "null):\n");
  for (const SlotOperation& op : SlotOperations()) {
    std::string line = std::to_string(op.Slot) + " " + op.Name;
    if (*op.ArgumentNames != '\0') line += std::string(" ") + op.ArgumentNames;
    const char* answer = "";
    switch (op.Result) {
      case Answer::Boolean:
        answer = "1|0";
        break;
      case Answer::Integer:
        answer = "integer";
        break;
      case Answer::Kind:
        answer = "node kind";
        break;
      case Answer::None:
        answer = "-";
        break;
      case Answer::Released:
        answer = "- (the component is gone)";
        break;
      case Answer::Text:
        answer = "1|0 \"text\"";
        break;
      case Answer::TextOnly:
        answer = "\"text\"";
        break;
    }
    // Shorter entries are padded so that the arrows line up; a longer one is printed in full and
    // pushes its arrow to the right.
    fprintf(out, "  %-48s -> %s\n", line.c_str(), answer);
  }
  fprintf(out,
          "Other lines: use NAME (switch component), echo \"text\", help "
          "[OPERATION],\n"
          "quit. NAME.Operation calls component NAME; components are made on "
          "first\n"
          "use. Texts: \"...\" with C escapes, or null. Flags, kinds, options: "
          "names\n"
          "or numbers joined with |, e.g. AsCData|NoLineBreak, "
          "NodeText|NodeComment.\n");
}

// MARK: Running a script

static bool ReadScriptLine(FILE* in, std::string& line) {
  line.clear();
  // c has to be an int: as a char, a byte 0xFF in the script could not be told from EOF.
  int c;
  while ((c = getc(in)) != EOF) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  // A last line without a line break still counts, while an empty line within the file has already
  // returned true above. A "\r" stays in the line and is trimmed by Execute.
  return !line.empty();
}

// Feeds a script file or standard input to one CallScript, line by line. Answers 0 when all went
// well, 1 when a call failed and 2 when the script could not be read or a line could not be
// carried out. At a terminal, errors and failures are only reported and the status stays 0.
int RunCallScript(HostSession& host, const std::string& path,
                  const ScriptOptions& options) {
  const bool fromInput = path == "-";
  FILE* in = fromInput ? stdin : fopen(path.c_str(), "rb");
  if (in == nullptr) {
    fprintf(stderr, "zarvo-xml: cannot read the script %s\n", path.c_str());
    return 2;
  }
  const bool interactive = fromInput && StandardInputIsTerminal();
  const std::string label = fromInput ? "<stdin>" : path;
  CallScript script(host, stdout, options);
  int status = 0;
  std::string line;
  LineEditor editor;
  for (int number = 1;; ++number) {
    if (interactive ? !editor.ReadLine("zarvo> ", line)
                    : !ReadScriptLine(in, line))
      break;
    std::string error;
    if (!script.Execute(line, error)) {
      // The answers so far go to stdout and the message to stderr; flushing first keeps them in
      // order when both end up in the same place.
      fflush(stdout);
      if (interactive) {  // reported; the person at the terminal goes on
        fprintf(stderr, "error: %s\n", error.c_str());
        continue;
      }
      fprintf(stderr, "zarvo-xml: %s:%d: %s\n", label.c_str(), number,
              error.c_str());
      status = 2;
      break;
    }
    if (!script.Failure().empty()) {
      fflush(stdout);
      if (interactive) {
        fprintf(stderr, "failed: %s\n", script.Failure().c_str());
      } else if (options.KeepGoing) {
        // The failure is remembered in the status while the next lines run. A later line that
        // cannot be carried out still raises it to 2.
        status = 1;
      } else {
        fprintf(stderr,
                "zarvo-xml: %s:%d: stopped: %s (--keep-going goes on)\n",
                label.c_str(), number, script.Failure().c_str());
        status = 1;
        break;
      }
    }
    // Checked after the line was handled, so "quit" ends the loop without another line being read.
    if (script.Finished()) break;
  }
  if (interactive && !script.Finished()) fputs("\n", stdout);  // after ^D
  if (!fromInput) fclose(in);
  return status;
}

}  // namespace zarvo_tool
