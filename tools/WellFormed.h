// tools/WellFormed.h
// XML 1.0 (fifth edition) well-formedness, as a conforming non-validating
// parser judges it: the document's structure, tags and attributes,
// references and the entities they name, comments, processing
// instructions, CDATA sections, the XML declaration and the markup
// declarations of the internal subset. Nothing outside the file is read:
// an external subset or external entity is taken as declared and not
// checked, as a non-validating parser may. The first fatal error ends the
// check, as the recommendation requires of a parser.
#ifndef ZARVO_TOOLS_WELLFORMED_H
#define ZARVO_TOOLS_WELLFORMED_H

#include <cstddef>
#include <string>
#include <string_view>

namespace zarvo_tool {

// How the bytes of a file are encoded, as found from its first bytes (a
// byte order mark or the pattern of "<?xml") and its encoding declaration.
struct XmlEncoding {
  std::string Name;     // "UTF-8", "UTF-16LE", "ISO-8859-1", ...
  std::string Evidence; // how it was found: "BOM FF FE", "declared", "default"
  // Whether the module, which takes the bytes as they are, reads the text
  // as it is written: UTF-8 and the single-byte encodings.
  bool ModuleReadsIt = true;
};

struct XmlVerdict {
  XmlEncoding Encoding;
  bool WellFormed = false;
  // The first fatal error, when not well formed: 1-based line and column
  // of the file (columns count characters; a reference's replacement text
  // is reported at the reference), and what is wrong there.
  size_t Line = 0;
  size_t Column = 0;
  std::string Reason;
};

XmlVerdict CheckWellFormed(std::string_view bytes);

// 1-based line and column of a byte offset of UTF-8 text: CR LF, CR and LF
// each end a line; columns count characters.
void LineAndColumn(std::string_view text, size_t offset, size_t& line, size_t& column);

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_WELLFORMED_H
