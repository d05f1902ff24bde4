// tools/Check.cpp
// The XML verdict comes from the tool's own checker over the file's bytes;
// what the module made of the file from a walk through the slots
// (ModuleView.h).
#include "Check.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "Commands.h"
#include "ModuleView.h"
#include "StandardStreams.h"
#include "WellFormed.h"

namespace zarvo_tool {

using zarvo::IXmlDocument;

namespace {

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
void PrintAt(const std::string& file, size_t line, size_t column,
             const std::string& what) {
  printf("%s:%s:%s: %s\n", file.c_str(), std::to_string(line).c_str(),
         std::to_string(column).c_str(), what.c_str());
}

std::string Plural(long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The module's answer alone, as LoadFromFile gives it, and its elements.
void PrintModuleAnswer(const std::string& file, IXmlDocument* d,
                       bool wellFormed) {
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
  printf("%s: %s, %s\n", file.c_str(),
         wellFormed ? "well formed" : "not well formed",
         Plural(count, "element").c_str());
}

// The XML verdict on the file's bytes, then what the module made of it.
// Answers the file's exit status.
int CheckOneFile(const std::string& file, IXmlDocument* d, std::string& bytes) {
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
    const std::string name = bom && encoding.Name.compare(0, 6, "UTF-16") == 0
                                 ? "UTF-16"
                                 : encoding.Name;
    printf("%s: %s (%s): the module reads UTF-8 and single-byte text only\n",
           file.c_str(), name.c_str(), encoding.Evidence.c_str());
  } else if (encoding.Name == "ISO-8859-1" || encoding.Name == "windows-1252") {
    printf(
        "%s: %s (%s): the module takes the bytes as they are, so its texts are "
        "%s "
        "(character references become UTF-8)\n",
        file.c_str(), encoding.Name.c_str(), encoding.Evidence.c_str(),
        encoding.Name.c_str());
  }
  printf("%s: %s\n", file.c_str(),
         verdict.WellFormed ? "well-formed XML" : "not well-formed XML");
  const ModuleView view = ReadModuleView(d, bytes);
  std::string reads =
      "the module reads it: " + Plural(view.Elements, "element");
  if (view.Repairs.empty()) {
    reads += view.Elements == 0 ? ", no repairs, and no root element"
                                : ", no repairs";
    printf("%s: %s\n", file.c_str(), reads.c_str());
  } else {
    const size_t repairs = view.Repairs.size() + view.MoreRepairs;
    printf("%s: %s, %s:\n", file.c_str(), reads.c_str(),
           Plural(static_cast<long>(repairs), "repair").c_str());
    if (!view.Tracked) {
      printf(
          "%s: the walk lost the module's offsets: the positions below may be "
          "off\n",
          file.c_str());
    }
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

int CheckFiles(HostSession& host, const std::vector<std::string>& files,
               bool moduleOnly) {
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
        result = CheckOneFile(file, d, bytes);
      } catch (const std::bad_alloc&) {
        fflush(stdout);
        fprintf(stderr, "zarvo-xml: not enough memory to check %s\n",
                file.c_str());
      }
    }
    if (d != nullptr) host.Release(d);
    status = result > status ? result : status;
  }
  return status;
}

}  // namespace zarvo_tool
