// tools/WellFormed.h
// XML 1.0 (fifth edition) well-formedness, as a conforming non-validating
// parser judges it: the document's structure, tags and attributes,
// references and the entities they name, comments, processing
// instructions, CDATA sections, the XML declaration and the markup
// declarations of the internal subset. Nothing outside the file is read:
// an external subset or external entity is taken as declared and not
// checked, as a non-validating parser may. The first fatal error that
// leaves the document's structure unknown ends the check; the faults
// before it that the reading could go on after are all reported.
#ifndef ZARVO_TOOLS_WELLFORMED_H
#define ZARVO_TOOLS_WELLFORMED_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo_tool {

// How the bytes of a file are encoded, as found from its first bytes (a
// byte order mark or the pattern of "<?xml") and its encoding declaration.
struct XmlEncoding {
  std::string Name;      // "UTF-8", "UTF-16LE", "ISO-8859-1", ...
  std::string Evidence;  // how it was found: "BOM FF FE", "declared", "default"
  // Whether the module, which takes the bytes as they are, reads the text
  // as it is written: UTF-8 and the single-byte encodings.
  bool ModuleReadsIt = true;
};

// A fault: 1-based line and column of the file (columns count
// characters; a fault in a replacement text is shown at the reference),
// what is wrong there, and its offset in the text as decoded to UTF-8.
struct XmlProblem {
  size_t Line;
  size_t Column;
  std::string Reason;
  size_t Offset;
};

struct XmlVerdict {
  XmlEncoding Encoding;
  bool WellFormed = false;
  // The faults in document order. A fault the reading can go on after (a
  // bare '&', a duplicate attribute, a character XML does not allow, ...)
  // is followed by the ones behind it; the first fault that leaves the
  // structure unknown ends the list, as it ends a parser's reading. At
  // most 1000 are kept; MoreProblems counts the rest.
  std::vector<XmlProblem> Problems;
  size_t MoreProblems = 0;
  // The first fault, when there is one.
  size_t Line = 0;
  size_t Column = 0;
  std::string Reason;
};

XmlVerdict CheckWellFormed(std::string_view bytes);

// 1-based lines and columns of byte offsets of UTF-8 text: CR LF, CR and
// LF each end a line; columns count characters. Offsets asked in rising
// order cost one pass over the text together.
class TextPositions {
 public:
  explicit TextPositions(std::string_view text) : Text_(text) {}
  void At(size_t offset, size_t& line, size_t& column);

 private:
  std::string_view Text_;
  size_t At_ = 0;
  size_t Line_ = 1;
  size_t Column_ = 1;
};

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_WELLFORMED_H
