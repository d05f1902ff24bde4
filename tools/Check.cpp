// tools/Check.cpp
// The XML verdict comes from the tool's own checker over the file's bytes;
// what the module made of the file is read through the interface's slots
// alone: the nodes NextNode walks, the elements' markup, and the document
// text their offsets are found in.
#include "Check.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "Commands.h"
#include "StandardStreams.h"
#include "TextFormat.h"
#include "WellFormed.h"
#include "XmlRules.h"

namespace zarvo_tool {

using zarvo::IXmlDocument;

namespace {

std::string ElementName(IXmlDocument* d) {
  return zarvo::ReadText([d](char* b, int32_t n) { d->GetElementName(b, n); });
}
std::string ElementText(IXmlDocument* d) {
  return zarvo::ReadText([d](char* b, int32_t n) { d->GetElementText(b, n); });
}
std::string SubDocument(IXmlDocument* d) {
  return zarvo::ReadText([d](char* b, int32_t n) { d->GetSubDocument(b, n); });
}

struct Repair {
  size_t Offset;
  std::string What;
};

// The repairs kept of one document; more are counted only.
const size_t MaxRepairs = 1000;

struct ModuleView {
  long Elements = 0;
  bool WellFormed = false;  // the module's own answer
  std::vector<Repair> Repairs;
  size_t MoreRepairs = 0;
  void Add(Repair repair) {
    if (Repairs.size() < MaxRepairs) {
      Repairs.push_back(std::move(repair));
    } else {
      ++MoreRepairs;
    }
  }
};

// The module's blanks are the characters of S.
bool IsBlank(char c) { return IsXmlSpace(static_cast<unsigned char>(c)); }

// Whether an element's markup is an empty-element tag as the module reads
// one: "/>" after a blank, a quote, or the name itself.
bool IsEmptyElementTag(const std::string& markup, const std::string& name) {
  const size_t n = markup.size();
  if (n < 3 || markup.compare(n - 2, 2, "/>") != 0) return false;
  const char before = markup[n - 3];
  return IsBlank(before) || before == '"' || before == '\'' || n == name.size() + 3;
}

// The markup shown in a repair: its first line, at most 40 bytes.
std::string Excerpt(const std::string& markup) {
  std::string shown = markup.substr(0, markup.find_first_of("\r\n"));
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  return Quote(shown);
}

// Where a start tag that begins at offset at ends, as the module's scanner
// finds it: the tag name runs to a blank, '/' or '>'; then the first '>'
// outside quotes ends the tag.
size_t StartTagEnd(const std::string& text, size_t at) {
  size_t p = at + 1;
  while (p < text.size() && !IsBlank(text[p]) && text[p] != '/' && text[p] != '>') ++p;
  bool single = false, dbl = false;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '>' && !single && !dbl) return p + 1;
    if (c == '"' && !single) dbl = !dbl;
    if (c == '\'' && !dbl) single = !single;
  }
  return text.size();
}

// Walks every node in document order with NextNode, keeping the offset in
// the document text (text: the file's bytes, which LoadFromFile took as
// they are) at which each node starts: the nodes follow each other
// without gap, an element's content starts behind its start tag, and the
// walk goes on behind its end tag once the content is exhausted. Only
// elements without content are read whole, so the walk costs the length
// of the text, however deep the elements nest.
ModuleView ReadModuleView(IXmlDocument* d, bool wellFormed, const std::string& text) {
  ModuleView view;
  view.WellFormed = wellFormed;
  size_t at = 0;
  size_t depth = 0;
  long topLevel = 0;
  d->RewindAll();
  int32_t kind = d->NextNode(0);
  while (true) {
    if (kind == 0) {
      if (depth == 0) break;
      // The content is exhausted: at stands at the parent's end tag.
      const size_t close = text.find('>', at);
      at = close == std::string::npos ? text.size() : close + 1;
      d->Ascend();
      --depth;
      kind = d->NextNode(0);
      continue;
    }
    if (kind != zarvo::NodeElement) {
      const std::string content = ElementText(d);
      size_t length = content.size();
      switch (kind) {
        case zarvo::NodeText: {
          const size_t next = text.find('<', at);
          length = (next == std::string::npos ? text.size() : next) - at;
          break;
        }
        case zarvo::NodeCData: length += 12; break;
        case zarvo::NodeProcessingInstruction: length += 4; break;
        case zarvo::NodeComment: length += 7; break;
        case zarvo::NodeStrayEndTag:
          length += 3;
          view.Add(
              {at, "the module ignores the end tag </" + content + ">, which closes no open element"});
          break;
        case zarvo::NodeMalformed:
          view.Add({at, "the module skips the malformed markup " + Excerpt(content)});
          break;
        default: break;  // blanks and declarations: the text as it stands
      }
      at += length;
      kind = d->NextNode(0);
      continue;
    }
    ++view.Elements;
    const std::string name = ElementName(d);
    if (depth == 0 && ++topLevel == 2) {
      view.Add({at, "a second top-level element <" + name +
                                      ">: the module keeps it beside the first"});
    }
    d->Descend();
    const int32_t first = d->NextNode(0);
    if (first != 0) {
      ++depth;
      at = StartTagEnd(text, at);
      kind = first;
      continue;
    }
    d->Ascend();
    // No content: an empty-element tag, a start and an end tag, or an
    // element not ended, which covers its start tag alone (and holds no
    // other '<'). GetSubDocument also gives the blanks that follow it.
    std::string markup = SubDocument(d);
    while (!markup.empty() && IsBlank(markup.back())) markup.pop_back();
    if (!IsEmptyElementTag(markup, name) && markup.rfind('<') == 0) {
      view.Add(
          {at, "element <" + name + "> is not ended: the module ends it at its start tag"});
    }
    at += markup.size();
    kind = d->NextNode(0);
  }
  d->RewindAll();
  return view;
}

// A file's bytes, read as they are; false when it cannot be read. The
// module took the file within its limit of 2147483646 bytes, so its size
// fits a long.
bool ReadBytes(const std::string& file, std::string& bytes) {
  FILE* f = fopen(file.c_str(), "rb");
  if (f == nullptr) return false;
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  bool ok = size >= 0 && fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = fread(&bytes[0], 1, bytes.size(), f) == bytes.size();
  }
  fclose(f);
  return ok;
}

// FILE:LINE:COLUMN: what (through std::to_string: not every C runtime
// of the Windows build prints size_t with %zu).
void PrintAt(const std::string& file, size_t line, size_t column, const std::string& what) {
  printf("%s:%s:%s: %s\n", file.c_str(), std::to_string(line).c_str(),
         std::to_string(column).c_str(), what.c_str());
}

std::string Plural(long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The module's answer alone, as LoadFromFile gives it, and its elements.
void PrintModuleAnswer(const std::string& file, IXmlDocument* d, bool wellFormed) {
  long count = 0;
  int depth = 0;
  d->RewindAll();
  while (true) {
    if (d->NextElement(nullptr)) {
      ++count;
      d->Descend();
      ++depth;
    } else if (depth > 0) {
      d->Ascend();
      --depth;
    } else {
      break;
    }
  }
  d->RewindAll();
  printf("%s: %s, %s\n", file.c_str(), wellFormed ? "well formed" : "not well formed",
         Plural(count, "element").c_str());
}

// The XML verdict on the file's bytes, then what the module made of it.
// Answers the file's exit status.
int CheckOneFile(const std::string& file, IXmlDocument* d, bool moduleWellFormed,
                 std::string& bytes) {
  if (!IsStandardStream(file) && !ReadBytes(file, bytes)) {
    fprintf(stderr, "zarvo-xml: cannot read %s\n", file.c_str());
    return 2;
  }
  const XmlVerdict verdict = CheckWellFormed(bytes);
  for (const XmlProblem& problem : verdict.Problems) {
    PrintAt(file, problem.Line, problem.Column, problem.Reason);
  }
  if (verdict.MoreProblems != 0) {
    printf("%s: %s more faults not shown\n", file.c_str(),
           std::to_string(verdict.MoreProblems).c_str());
  }
  const XmlEncoding& encoding = verdict.Encoding;
  if (!encoding.ModuleReadsIt) {
    // "UTF-16 (BOM FF FE)": the byte order mark says the byte order.
    const bool bom = encoding.Evidence.compare(0, 3, "BOM") == 0;
    const std::string name =
        bom && encoding.Name.compare(0, 6, "UTF-16") == 0 ? "UTF-16" : encoding.Name;
    printf("%s: %s (%s): the module reads UTF-8 and single-byte text only\n", file.c_str(),
           name.c_str(), encoding.Evidence.c_str());
  } else if (encoding.Name == "ISO-8859-1" || encoding.Name == "windows-1252") {
    printf("%s: %s (%s): the module takes the bytes as they are, so its texts are %s "
           "(character references become UTF-8)\n",
           file.c_str(), encoding.Name.c_str(), encoding.Evidence.c_str(), encoding.Name.c_str());
  }
  printf("%s: %s\n", file.c_str(), verdict.WellFormed ? "well-formed XML" : "not well-formed XML");
  const ModuleView view = ReadModuleView(d, moduleWellFormed, bytes);
  std::string reads = "the module reads it: " + Plural(view.Elements, "element");
  if (view.Repairs.empty()) {
    reads += view.Elements == 0 ? ", no repairs, and no root element" : ", no repairs";
    printf("%s: %s\n", file.c_str(), reads.c_str());
  } else {
    const size_t repairs = view.Repairs.size() + view.MoreRepairs;
    printf("%s: %s, %s:\n", file.c_str(), reads.c_str(),
           Plural(static_cast<long>(repairs), "repair").c_str());
    TextPositions positions(bytes);
    for (const Repair& repair : view.Repairs) {
      size_t line, column;
      positions.At(repair.Offset, line, column);
      PrintAt(file, line, column, repair.What);
    }
    if (view.MoreRepairs != 0) {
      printf("%s: %s more repairs not shown\n", file.c_str(),
             std::to_string(view.MoreRepairs).c_str());
    }
  }
  return verdict.WellFormed ? 0 : 1;
}

}  // namespace

int CheckFiles(HostSession& host, const std::vector<std::string>& files, bool moduleOnly) {
  int status = 0;
  for (const std::string& file : files) {
    bool moduleWellFormed = false;
    std::string bytes;  // standard input's, when file is "-"
    IXmlDocument* d = OpenDocument(host, file, moduleWellFormed, &bytes);
    int result = 2;
    if (d != nullptr && moduleOnly) {
      PrintModuleAnswer(file, d, moduleWellFormed);
      result = moduleWellFormed ? 0 : 1;
    } else if (d != nullptr) {
      try {
        result = CheckOneFile(file, d, moduleWellFormed, bytes);
      } catch (const std::bad_alloc&) {
        fflush(stdout);
        fprintf(stderr, "zarvo-xml: not enough memory to check %s\n", file.c_str());
      }
    }
    if (d != nullptr) host.Release(d);
    status = result > status ? result : status;
  }
  return status;
}

}  // namespace zarvo_tool
