// tools/Commands.cpp
// Everything here reaches the document through the interface's slots: the
// tree is walked with NextElement/NextNode, Descend and Ascend; paths are
// resolved step by step with NextElement, since the module itself matches
// names only.
#include "Commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FileProbe.h"
#include "PathQuery.h"
#include "Refusals.h"
#include "SlotText.h"
#include "StandardStreams.h"
#include "TextFormat.h"
#include "XmlRules.h"

namespace zarvo_tool {

using zarvo::IXmlDocument;

// MARK: Reading through the slots

// The text a component holds while a file is loaded into it. It is well
// formed, so a file with exactly this text loads with the answer 1: after
// an answer 0 the marker is still there only when the file was not read.
static const char UnreadMarker[] = "<zarvo-xml-unread/>";

// Whether the document text is the marker, read through a buffer of its
// size: a longer text does not fit and leaves the buffer untouched.
static bool HoldsUnreadMarker(IXmlDocument* d) {
  char buffer[sizeof UnreadMarker];
  memset(buffer, '\xFF', sizeof buffer);
  d->GetDocumentText(buffer, static_cast<int32_t>(sizeof buffer));
  return memcmp(buffer, UnreadMarker, sizeof buffer) == 0;
}

// A component with the file loaded (well formed or repaired), or null
// after a message that says why the file could not be loaded. The module
// answers 0 alike for a file it could not read and one it read but found
// not well formed; the host tells them apart: by the file system before
// the load, and after it by whether the file's text replaced a marker.
// "-" reads standard input, handed to the module by SetDocumentText.
IXmlDocument* OpenDocument(HostSession& host, const std::string& file,
                           bool& wellFormed, std::string* standardInput) {
  if (IsStandardStream(file)) {
    std::string text, error;
    if (!ReadStandardInput(text, error)) {
      fprintf(stderr, "zarvo-xml: cannot load -: %s\n", error.c_str());
      return nullptr;
    }
    IXmlDocument* document = host.Create(1);
    if (document == nullptr) {
      fprintf(stderr, "zarvo-xml: the module handed out no component\n");
      return nullptr;
    }
    wellFormed = document->SetDocumentText(text.c_str()) != 0;
    if (standardInput != nullptr) standardInput->swap(text);
    return document;
  }
  const FileFacts facts = ProbeFile(file);
  const std::string refusal = LoadRefusal(facts);
  if (!refusal.empty()) {
    fprintf(stderr, "zarvo-xml: cannot load %s: %s\n", file.c_str(),
            refusal.c_str());
    return nullptr;
  }
  IXmlDocument* document = host.Create(1);
  if (document == nullptr) {
    fprintf(stderr, "zarvo-xml: the module handed out no component\n");
    return nullptr;
  }
  document->SetDocumentText(UnreadMarker);
  wellFormed = document->LoadFromFile(file.c_str()) != 0;
  if (!wellFormed && HoldsUnreadMarker(document)) {
    fprintf(
        stderr,
        "zarvo-xml: cannot load %s: the module could not read its %llu bytes "
        "(out of memory or a read error)\n",
        file.c_str(), static_cast<unsigned long long>(facts.Size));
    host.Release(document);
    return nullptr;
  }
  return document;
}

// Attribute names of the current element (or processing instruction), in
// order. An attribute written twice is listed twice.
static std::vector<std::string> AttributeNames(IXmlDocument* d) {
  std::vector<std::string> names;
  for (int32_t i = 0;; ++i) {
    std::string name = AttributeNameAt(d, i);
    if (name.empty()) return names;
    names.push_back(name);
  }
}

// MARK: tree

// An element with its attributes; with its data as well unless the text
// nodes are shown on their own lines.
static void PrintElementLine(IXmlDocument* d, int depth, bool withData) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += ElementName(d);
  for (const std::string& name : AttributeNames(d)) {
    line += " " + name + "=" + Quote(ElementAttribute(d, name));
  }
  if (withData) {
    std::string data = ElementText(d);
    if (!data.empty()) line += " " + Quote(data);
  }
  printf("%s\n", line.c_str());
}

static const char* NodeLabel(int32_t kind) {
  switch (kind) {
    case zarvo::NodeText:
      return "#text";
    case zarvo::NodeBlank:
      return "#blank";
    case zarvo::NodeCData:
      return "#cdata";
    case zarvo::NodeProcessingInstruction:
      return "#processing-instruction";
    case zarvo::NodeComment:
      return "#comment";
    case zarvo::NodeDeclaration:
      return "#declaration";
    case zarvo::NodeStrayEndTag:
      return "#stray-end-tag";
    case zarvo::NodeMalformed:
      return "#malformed";
    default:
      return "#unknown";
  }
}

// A non-element node: its kind, the name of an instruction's target or of
// a declared document type, and its content as GetElementText reads it.
static void PrintNodeLine(IXmlDocument* d, int32_t kind, int depth) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += NodeLabel(kind);
  if (kind == zarvo::NodeProcessingInstruction ||
      kind == zarvo::NodeDeclaration) {
    std::string name = ElementName(d);
    if (!name.empty()) line += " " + name;
  }
  line += " " + Quote(ElementText(d));
  printf("%s\n", line.c_str());
}

int PrintTree(HostSession& host, const std::string& file, bool allNodes) {
  bool wellFormed = false;
  IXmlDocument* d = OpenDocument(host, file, wellFormed);
  if (d == nullptr) return 2;
  int depth = 0;
  d->RewindAll();
  while (true) {
    int32_t kind =
        allNodes ? d->NextNode(0) : (d->NextElement(nullptr) ? 1 : 0);
    if (kind == zarvo::NodeElement) {
      PrintElementLine(d, depth, !allNodes);
      d->Descend();
      ++depth;
    } else if (kind != 0) {
      PrintNodeLine(d, kind, depth);
    } else if (depth > 0) {
      d->Ascend();
      --depth;
    } else {
      break;
    }
  }
  host.Release(d);
  return 0;
}

// MARK: set

// Moves the cursor to the first match of path (PathQuery); the cursor
// stays as it was when there is none (through a stored position).
int GotoPath(IXmlDocument* d, const std::string& path, std::string& problem) {
  PathQuery query;
  std::string error;
  if (!PathQuery::Parse(path, query, error)) {
    problem = "bad path \"" + path + "\": " + error;
    return -1;
  }
  static const char Saved[] = "zarvo-xml:goto";
  d->StorePosition(Saved);
  if (query.First(d)) return 1;
  problem = "nothing matches " + path + ": " + query.WhyNoMatch(d);
  d->RecallPosition(Saved);
  return 0;
}

// Loads the file and moves main to the first match of path; null after an
// error message, with status set. A path that ends in an attribute gets
// the command's way to name one: attributeUse, whose last PATH and the
// last NAME behind it are filled in (so a file name holding either word
// stays as it is).
static IXmlDocument* OpenElement(HostSession& host, const std::string& file,
                                 const std::string& path,
                                 const std::string& attributeUse, int& status) {
  PathQuery query;
  std::string error;
  if (!PathQuery::Parse(path, query, error)) {
    fprintf(stderr, "zarvo-xml: bad path \"%s\": %s\n", path.c_str(),
            error.c_str());
    status = 2;
    return nullptr;
  }
  if (query.Target() == PathTarget::Attribute) {
    std::string element = path.substr(0, path.rfind('@'));
    while (!element.empty() && element.back() == '/') element.pop_back();
    std::string use = attributeUse;
    const size_t nameAt = use.rfind("NAME");
    const size_t pathAt = use.rfind("PATH", nameAt);
    // NAME first: it stands behind PATH, whose offset stays valid.
    use.replace(nameAt, 4, query.AttributeName());
    use.replace(pathAt, 4, element.empty() ? "PATH" : element);
    fprintf(stderr,
            "zarvo-xml: bad path \"%s\": the path names the element; the "
            "attribute is a separate argument: zarvo-xml %s\n",
            path.c_str(), use.c_str());
    status = 2;
    return nullptr;
  }
  bool wellFormed = false;
  IXmlDocument* d = OpenDocument(host, file, wellFormed);
  if (d == nullptr) {
    status = 2;
    return nullptr;
  }
  if (!query.First(d)) {
    fprintf(stderr, "zarvo-xml: %s: nothing matches %s: %s\n", file.c_str(),
            path.c_str(), query.WhyNoMatch(d).c_str());
    host.Release(d);
    status = 1;
    return nullptr;
  }
  return d;
}

// The likely reason why SetElementText refused the element at main.
static std::string DataRefusal(IXmlDocument* d) {
  d->RewindChildren();
  bool children = d->NextChildElement(nullptr) != 0;
  d->RewindChildren();
  return children ? "it has child elements (set the data of one of them)"
                  : std::string();
}

int SetValue(HostSession& host, const std::string& file,
             const std::string& path, const std::string* text,
             const std::string* attribute, const std::string& output,
             bool loose) {
  std::string name, value;
  if (attribute != nullptr) {
    size_t equals = attribute->find('=');
    if (equals == std::string::npos || equals == 0) {
      fprintf(stderr, "zarvo-xml: --attr takes NAME=VALUE\n");
      return 2;
    }
    name = attribute->substr(0, equals);
    value = attribute->substr(equals + 1);
  }
  if (!loose) {
    std::string problem = text != nullptr
                              ? WhyNotXmlText(*text)
                              : WhyNotXmlName(name, "an attribute name");
    if (problem.empty() && text == nullptr) problem = WhyNotXmlText(value);
    if (!problem.empty()) {
      fprintf(stderr,
              "zarvo-xml: refused to set %s of %s: %s (nothing written)\n",
              text != nullptr ? "the data" : name.c_str(), path.c_str(),
              problem.c_str());
      return 1;
    }
  }
  int status = 0;
  IXmlDocument* d = OpenElement(
      host, file, path, "set " + file + " PATH --attr NAME=VALUE", status);
  if (d == nullptr) return status;
  int32_t done = text != nullptr ? d->SetElementText(text->c_str(), 0)
                                 : d->SetAttribute(name.c_str(), value.c_str());
  if (!done) {
    std::string reason =
        text != nullptr ? DataRefusal(d) : NameProblem(name, false);
    fprintf(stderr, "zarvo-xml: the module refused to set %s of %s%s%s\n",
            text != nullptr ? "the data" : name.c_str(), path.c_str(),
            reason.empty() ? "" : ": ", reason.c_str());
    host.Release(d);
    return 1;
  }
  const std::string& target = output.empty() ? file : output;
  if (IsStandardStream(target)) {  // "-o -", or standard input edited
    const int status =
        WriteDocumentToStandardOutput(d, 0, !IsStandardStream(file)) ? 0 : 2;
    if (status != 0)
      fprintf(stderr, "zarvo-xml: cannot write the standard output\n");
    host.Release(d);
    return status;
  }
  if (!d->SaveToFile(target.c_str())) {
    fprintf(stderr, "zarvo-xml: cannot write %s: %s\n", target.c_str(),
            SaveRefusal(target).c_str());
    host.Release(d);
    return 2;
  }
  host.Release(d);
  return 0;
}

}  // namespace zarvo_tool
