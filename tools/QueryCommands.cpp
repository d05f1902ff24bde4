// tools/QueryCommands.cpp
#include "QueryCommands.h"

#include <cstdio>

#include "Commands.h"
#include "FileProbe.h"
#include "PathQuery.h"
#include "StandardStreams.h"
#include "XmlRules.h"

namespace zarvo_tool {

using zarvo::IXmlDocument;

// Runs one path query over a list of files and prints either the values it finds or how many
// matches there are. The path is parsed once, before a file is opened, so a malformed path ends
// the run with 2 and nothing on stdout. Each document is then opened, searched, reported on and
// released before the next one. Results go to stdout and explanations to stderr, and a file that
// cannot be opened raises the status to 2 without stopping the rest.
static bool ReadPath(const std::string& path, PathQuery& query) {
  std::string error;
  if (PathQuery::Parse(path, query, error)) return true;
  fprintf(stderr, "zarvo-xml: bad path \"%s\": %s\n", path.c_str(),
          error.c_str());
  return false;
}

// Written by length rather than through a format string, so a % inside a value comes out
// unchanged.
static void PrintLine(const std::string& prefix, const std::string& value) {
  fwrite(prefix.data(), 1, prefix.size(), stdout);
  fwrite(value.data(), 1, value.size(), stdout);
  fputc('\n', stdout);
}

static void ReportNoMatch(IXmlDocument* d, const std::string& file,
                          const PathQuery& query) {
  fprintf(stderr, "zarvo-xml: %s: nothing matches %s: %s\n", file.c_str(),
          query.Text().c_str(), query.WhyNoMatch(d).c_str());
}

int GetValues(HostSession& host, const std::vector<std::string>& files,
              const std::string& path, bool all) {
  PathQuery query;
  if (!ReadPath(path, query)) return 2;
  int status = 0;
  for (const std::string& file : files) {
    bool wellFormed = false;
    IXmlDocument* d = OpenDocument(host, file, wellFormed);
    if (d == nullptr) {
      status = 2;
      continue;
    }
    const std::string prefix = files.size() > 1 ? file + ": " : std::string();
    // Such elements still count as matches: three matches with one left out give matches 3,
    // withoutData 1 and two printed lines.
    long withoutData = 0;
    const long matches = query.ForEach(d, [&](IXmlDocument* e) {
      const std::string value = MatchValue(e, query);
      // An element with neither data nor children still prints an empty line, and so does an empty
      // attribute; only an empty element that has children is held back.
      if (query.Target() == PathTarget::Element && value.empty() &&
          HasChildElements(e)) {
        ++withoutData;
      } else {
        PrintLine(prefix, value);
      }
      return all;
    });
    if (matches == 0) {
      ReportNoMatch(d, file, query);
      // Raised only from 0, so a 2 from an earlier file is kept.
      if (status == 0) status = 1;
    } else if (withoutData > 0) {
      if (all) {
        fprintf(stderr,
                "zarvo-xml: %s: %ld of the %ld elements %s matches have child "
                "elements, "
                "so no data of their own; left out\n",
                file.c_str(), withoutData, matches, path.c_str());
      } else {
        fprintf(stderr,
                "zarvo-xml: %s: %s is an element with child elements, so it "
                "has no data "
                "of its own; name one of its children, or an attribute with "
                "/@NAME\n",
                file.c_str(), path.c_str());
      }
      if (status == 0) status = 1;
    }
    host.Release(d);
  }
  return status;
}

int CountMatches(HostSession& host, const std::vector<std::string>& files,
                 const std::string& path) {
  PathQuery query;
  if (!ReadPath(path, query)) return 2;
  int status = 0;
  for (const std::string& file : files) {
    bool wellFormed = false;
    IXmlDocument* d = OpenDocument(host, file, wellFormed);
    if (d == nullptr) {
      status = 2;
      continue;
    }
    const long matches = query.ForEach(d, [](IXmlDocument*) { return true; });
    PrintLine(files.size() > 1 ? file + ": " : std::string(),
              std::to_string(matches));
    host.Release(d);
  }
  return status;
}

std::string OldGetFormHint(const std::vector<std::string>& arguments) {
  if (arguments.size() != 3) return std::string();
  const std::string& path = arguments[1];
  const std::string& attribute = arguments[2];
  PathQuery query;
  std::string error;
  // Parse must come before Target, which reads the query that Parse fills in. With path P and
  // attribute id the hint ends in "P/@id".
  if (IsStandardStream(path) || ProbeFile(path).State != FileState::Missing ||
      !WhyNotXmlName(attribute, "an attribute name").empty() ||
      !PathQuery::Parse(path, query, error) ||
      query.Target() != PathTarget::Element)
    return std::string();
  return "get takes an attribute as the last step of the path: zarvo-xml get " +
         arguments[0] + " " + path + "/@" + attribute;
}

}  // namespace zarvo_tool
