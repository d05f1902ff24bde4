// tools/WellFormed.cpp
// A recursive-descent reading of the XML 1.0 grammar over the file's text
// decoded to UTF-8. Elements nest through an explicit stack, so depth is
// bounded by memory only; entity replacement texts are read recursively,
// which the ban on recursive entities bounds by the number of entities.
#include "WellFormed.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "XmlRules.h"

namespace zarvo_tool {

namespace {

// MARK: Encodings

const uint32_t EndOfText = 0xFFFFFFFFu;

// The faults kept of one document; more are counted only.
const size_t MaxNotes = 1000;

// Writes one code point as one to four bytes, with no range check of its own, so callers must pass
// at most 0x10FFFF and no surrogate. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2 and
// 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A fault met while decoding: its offset in the decoded UTF-8 text.
struct DecodeFault {
  size_t Offset;
  std::string Reason;
};
using DecodeFaults = std::vector<DecodeFault>;

// An invalid byte in the decoded text marks where a fault stands, so that
// the text check below finds it there; the fault's own reason is reported.
void MarkFault(std::string& out, DecodeFaults& faults,
               const std::string& reason) {
  // The offset is taken before the mark is appended, so it is the mark's own position, which
  // BadCharacters looks for. Reasons beyond MaxNotes can be dropped: each mark also fills a place
  // in that function's list, which is full by then and merely counts the rest.
  if (faults.size() < MaxNotes) faults.push_back({out.size(), reason});
  out += '\xFF';
}

std::string DecodeUtf16(std::string_view bytes, bool littleEndian,
                        DecodeFaults& fault) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](size_t i) {
    const unsigned a = static_cast<unsigned char>(bytes[i]);
    const unsigned b = static_cast<unsigned char>(bytes[i + 1]);
    return littleEndian ? (b << 8 | a) : (a << 8 | b);
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    uint32_t c = unit(i);
    // A high surrogate joins the unit behind it if that is a low one; the bound on i + 3 covers
    // both bytes of that second unit. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
    // and the extra step of 2 passes the low half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() &&
        unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // Just the lone surrogate is replaced by a mark. The unit behind it is read on its own next,
      // so one broken pair does not swallow a good character.
      MarkFault(out, fault, "a UTF-16 surrogate without its pair");
      continue;
    }
    AppendUtf8(out, c);
  }
  // With an odd number of bytes the loop stops one short of the end, and the byte left over is
  // half a unit.
  if (i < bytes.size())
    MarkFault(out, fault, "the file ends in the middle of a UTF-16 character");
  return out;
}

// windows-1252 0x80..0x9F; 0 where the code page assigns nothing.
const uint16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

enum class SingleByte { Latin1, Ascii, Windows1252 };

std::string DecodeSingleByte(std::string_view bytes, SingleByte kind,
                             DecodeFaults& fault) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    // Latin-1 bytes equal their code points, so 0xE9 is U+00E9 with no table. The same holds for
    // windows-1252 outside 0x80..0x9F.
    uint32_t c = b;
    if (b >= 0x80 && kind == SingleByte::Ascii) {
      char reason[64];
      snprintf(reason, sizeof reason, "byte 0x%02X is not US-ASCII", b);
      MarkFault(out, fault, reason);
      continue;
    }
    // The table covers these 32 bytes alone: 0x80 gives U+20AC, while 0x81 gives 0 and is marked
    // as a fault.
    if (b >= 0x80 && b < 0xA0 && kind == SingleByte::Windows1252) {
      c = Cp1252High[b - 0x80];
      if (c == 0) {
        char reason[64];
        snprintf(reason, sizeof reason,
                 "byte 0x%02X has no character in windows-1252", b);
        MarkFault(out, fault, reason);
        continue;
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

// Folds ASCII letters alone and ignores the locale, so comparing encoding names and processing
// instruction targets gives the same answer on any machine.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The value of encoding="..." in an XML declaration at the start of an
// ASCII-compatible text, "" when there is none. Its grammar is checked
// later, with the rest of the declaration.
std::string DeclaredEncoding(std::string_view text) {
  if (text.substr(0, 5) != "<?xml") return std::string();
  const size_t end = text.find("?>");
  // Without a "?>" the end is npos and the search runs over the whole text; the broken declaration
  // itself is reported later by XmlDeclaration.
  const std::string_view declaration = text.substr(0, end);
  const size_t at = declaration.find("encoding");
  if (at == std::string::npos) return std::string();
  // Steps over the eight letters of "encoding", then over blanks and '=' in any mix. This reading
  // is loose on purpose of the order of work: the encoding must be known before the grammar can be
  // checked.
  size_t p = at + 8;
  while (p < declaration.size() &&
         (declaration[p] == ' ' || declaration[p] == '=' ||
          declaration[p] == '\t' || declaration[p] == '\r' ||
          declaration[p] == '\n'))
    ++p;
  if (p >= declaration.size() ||
      (declaration[p] != '"' && declaration[p] != '\'')) {
    return std::string();
  }
  const size_t close = declaration.find(declaration[p], p + 1);
  if (close == std::string::npos) return std::string();
  return std::string(declaration.substr(p + 1, close - p - 1));
}

// Expects a name already put through Lower; "UTF-16" as written in a declaration would not match.
bool IsUtf16Name(const std::string& lower) {
  return lower == "utf-16" || lower == "utf-16le" || lower == "utf-16be" ||
         lower == "iso-10646-ucs-2" || lower == "ucs-2";
}

// The file's text as UTF-8, its encoding, and a fault that the checker
// reports after the XML declaration has been read (an encoding it cannot
// read, or one that the declaration and the bytes disagree on).
struct Decoded {
  // The text: the file's own bytes when they are UTF-8, else Owned.
  std::string_view Bytes;
  std::string Owned;
  bool Transcoded = false;
  // The view is made at each call instead of being stored, because moving a Decoded can move the
  // characters of Owned and would leave a stored view dangling. When nothing was transcoded the
  // view is into the caller's bytes, which must then outlive this object.
  std::string_view Text() const {
    return Transcoded ? std::string_view(Owned) : Bytes;
  }
  void Own(std::string text) {
    Owned = std::move(text);
    Transcoded = true;
  }
  XmlEncoding Encoding;
  DecodeFaults Fault;
  std::string Declared;       // the encoding the declaration names, as written
  std::string EncodingFault;  // reported once the declaration is read
};

Decoded Decode(std::string_view bytes) {
  Decoded d;
  // The length is passed beside the pattern because several patterns hold NUL bytes, at which a
  // plain C string would end.
  const auto starts = [&](const char* prefix, size_t n) {
    return bytes.size() >= n &&
           bytes.compare(0, n, std::string_view(prefix, n)) == 0;
  };
  XmlEncoding& e = d.Encoding;
  // UTF-32 must be tested before UTF-16: its little-endian mark FF FE 00 00 begins with FF FE, the
  // whole mark of UTF-16LE.
  if (starts("\x00\x00\xFE\xFF", 4) || starts("\xFF\xFE\x00\x00", 4) ||
      starts("\x00\x00\x00\x3C", 4) || starts("\x3C\x00\x00\x00", 4)) {
    e = {"UTF-32",
         starts("\x00\x00\x00\x3C", 4) || starts("\x3C\x00\x00\x00", 4)
             ? "no BOM, from the bytes of \"<\""
             : (bytes[0] == 0 ? "BOM 00 00 FE FF" : "BOM FF FE 00 00"),
         false};
    // Bytes is left empty here, so Text() is empty too. CheckWellFormed takes that together with
    // the fault as a sign not to start the checker, and reports the fault at offset 0.
    d.EncodingFault = "the file is in UTF-32, which the checker does not read";
    return d;
  }
  if (starts("\x4C\x6F\xA7\x94", 4)) {
    e = {"EBCDIC", "from the bytes of \"<?xm\"", false};
    d.EncodingFault = "the file is in EBCDIC, which the checker does not read";
    return d;
  }
  if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    const bool little = bytes[0] == '\xFF';
    e = {little ? "UTF-16LE" : "UTF-16BE", little ? "BOM FF FE" : "BOM FE FF",
         false};
    // The byte order mark is cut off before decoding, so offset 0 is the first character behind it
    // and "<?xml" is found at the start of the text.
    d.Own(DecodeUtf16(bytes.substr(2), little, d.Fault));
  } else if (starts("\x3C\x00\x3F\x00", 4) || starts("\x00\x3C\x00\x3F", 4)) {
    // Without a mark, the zero bytes between "<" and "?" show both the width and the order: 3C 00
    // is little-endian, 00 3C big-endian.
    const bool little = bytes[0] == '\x3C';
    e = {little ? "UTF-16LE" : "UTF-16BE", "no BOM, from the bytes of \"<?\"",
         false};
    d.Own(DecodeUtf16(bytes, little, d.Fault));
  } else if (starts("\xEF\xBB\xBF", 3)) {
    e = {"UTF-8", "BOM EF BB BF", true};
    d.Bytes = bytes.substr(3);
  } else {
    e = {"UTF-8", "default", true};
    d.Bytes = bytes;
  }
  // The declaration can be looked for now that the text is readable as ASCII: UTF-16 has been
  // turned into UTF-8, and other input is taken as UTF-8 until the declaration says otherwise.
  d.Declared = DeclaredEncoding(d.Text());
  const std::string declared = Lower(d.Declared);
  if (e.Name != "UTF-8") {
    // UTF-16 found from the bytes: a declaration may only confirm it.
    if (!d.Declared.empty() && !IsUtf16Name(declared)) {
      d.EncodingFault = "the file is in UTF-16 (" + e.Evidence +
                        "), but its declaration says " + d.Declared;
    } else if (e.Evidence.compare(0, 3, "BOM") != 0 && d.Declared.empty()) {
      d.EncodingFault =
          "the file is in UTF-16 without a byte order mark or an encoding "
          "declaration";
    }
    return d;
  }
  if (declared.empty() || declared == "utf-8" || declared == "utf8") return d;
  // The declaration names something other than UTF-8 from here on. A byte order mark contradicts
  // it, and the text stays as UTF-8 so that Run can still check the declaration before it throws
  // this fault.
  if (e.Evidence != "default") {
    d.EncodingFault =
        "the file starts with the UTF-8 byte order mark, but its declaration "
        "says " +
        d.Declared;
    return d;
  }
  // Finding the declaration byte by byte proves that the text is not UTF-16, whatever name stands
  // in it.
  if (IsUtf16Name(declared)) {
    d.EncodingFault = "the declaration says " + d.Declared +
                      ", but the file is not UTF-16: it has no byte order mark";
    return d;
  }
  // The remaining names are matched in lower case against the aliases of three single-byte
  // encodings. Each match makes the text an owned UTF-8 copy, so offsets from here on count bytes
  // of that copy, not of the file.
  SingleByte kind;
  if (declared == "iso-8859-1" || declared == "latin1" ||
      declared == "iso_8859-1" || declared == "l1" ||
      declared == "iso-ir-100" || declared == "cp819" || declared == "ibm819" ||
      declared == "iso_8859-1:1987") {
    kind = SingleByte::Latin1;
  } else if (declared == "us-ascii" || declared == "ascii" ||
             declared == "ansi_x3.4-1968" || declared == "iso646-us" ||
             declared == "us") {
    kind = SingleByte::Ascii;
  } else if (declared == "windows-1252" || declared == "cp1252") {
    kind = SingleByte::Windows1252;
  } else {
    // Read as Latin-1 so that the declaration itself is still checked.
    d.Own(DecodeSingleByte(bytes, SingleByte::Latin1, d.Fault));
    d.Fault.clear();
    d.EncodingFault =
        "the checker cannot read the encoding " + d.Declared +
        ": it reads UTF-8, UTF-16, ISO-8859-1, US-ASCII and windows-1252";
    e = {d.Declared, "declared", true};
    return d;
  }
  e = {kind == SingleByte::Latin1  ? "ISO-8859-1"
       : kind == SingleByte::Ascii ? "US-ASCII"
                                   : "windows-1252",
       "declared", true};
  d.Own(DecodeSingleByte(bytes, kind, d.Fault));
  return d;
}

// MARK: The checker

struct Failure {
  size_t Offset;  // in the decoded document
  std::string Reason;
};

// The characters that parameter entity references may expand to in all.
const size_t MaxParameterExpansion = 10000000;

// One declared entity. Active is set while the replacement text is being read, which is how a
// reference to itself is noticed. The two Checked flags let a text be read once for each kind of
// place, so ten references to an entity that itself holds ten do not multiply the work. They are
// separate because the rules differ: markup is fine in content, but a '<' is a fault in an
// attribute value.
struct Entity {
  bool External = false;
  bool Unparsed = false;
  std::string Text;               // the replacement text of an internal entity
  bool Active = false;            // its replacement text is being read
  bool CheckedInContent = false;  // read once as content, without fault
  bool CheckedInValue = false;    // read once in an attribute value
};

// A text being read: the document, or a replacement text.
struct Source {
  std::string_view Text;
  size_t At = 0;
  bool AtEnd() const { return At >= Text.size(); }
  // Answers NUL at the end, so a comparison with an expected character simply fails there and
  // needs no bounds check. A NUL in the text looks the same, so the end itself is tested with
  // AtEnd.
  char Byte() const { return At < Text.size() ? Text[At] : '\0'; }
  bool Starts(std::string_view s) const {
    // A rest shorter than s compares unequal, so asking near the end is fine. At must not pass the
    // size of the text, though: compare throws out_of_range then.
    return Text.compare(At, s.size(), s) == 0;
  }
};

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// XML defines these five itself, so a reference to one needs no declaration and is passed over by
// EntityReference.
bool IsPredefined(std::string_view name) {
  return name == "lt" || name == "gt" || name == "amp" || name == "apos" ||
         name == "quot";
}

// Reads the document once. A grammar method starts with the Source at its construct and leaves At
// just behind it. A fault that spoils the reading goes through Fail, which throws and ends the
// check; one that can be stepped over goes through Note, after which the method must move At on
// itself, or the same fault would be met again.
class Checker {
 public:
  // Document_ is a view, and the element and attribute names taken from it are views as well, so
  // decoded must outlive the checker.
  explicit Checker(const Decoded& decoded)
      : Document_{decoded.Text(), 0}, EncodingFault_(decoded.EncodingFault) {}

  // Throws Failure at the first fatal error; Notes() holds the faults
  // met before it.
  void Run();
  const std::vector<Failure>& Notes() const { return Notes_; }
  size_t MoreNotes() const { return MoreNotes_; }

 private:
  // Positions and faults
  [[noreturn]] void Fail(const Source& s, const std::string& reason) const;
  // A fault after which reading goes on as if it were mended: the rest
  // of the document is still checked, as a parser reports on.
  void Note(const Source& s, const std::string& reason);
  uint32_t Peek(const Source& s) const;
  uint32_t Take(Source& s);
  void Expect(Source& s, std::string_view literal, const std::string& what);
  bool SkipSpace(Source& s);
  void RequireSpace(Source& s, const std::string& what);
  std::string_view Name(Source& s, const std::string& what);
  std::string_view Nmtoken(Source& s, const std::string& what);
  std::string_view QuotedLiteral(Source& s, const std::string& what);

  // Document
  void XmlDeclaration(Source& s);
  void Misc(Source& s);
  void Comment(Source& s);
  void ProcessingInstruction(Source& s);
  void Element(Source& s);
  void Content(Source& s, std::vector<std::string_view>& open, size_t base,
               bool entity);
  void StartTag(Source& s, std::vector<std::string_view>& open, bool& empty);
  void CharData(Source& s);
  void CData(Source& s);
  uint32_t CharReference(Source& s);
  std::string EntityReference(Source& s, size_t& start);
  void ContentReference(Source& s, std::vector<std::string_view>& open);
  void AttributeValue(Source& s);
  void ValueReference(Source& s);
  void ValueText(const Entity& entity);

  // Document type declaration
  void DocumentType(Source& s);
  bool Declaration(Source& s);
  void Declarations(Source& s, bool internalSubset);
  void ConditionalSection(Source& s);
  void ElementDeclaration(Source& s);
  void ContentParticle(Source& s);
  void Group(Source& s);
  void AttributeListDeclaration(Source& s);
  void EntityDeclaration(Source& s);
  void NotationDeclaration(Source& s);
  void ExternalId(Source& s, bool publicAlone, const std::string& what);
  std::string EntityValue(Source& s);
  void ParameterReference(Source& s);

  // The pointer stays good while further entities are declared, since a std::map does not move its
  // elements.
  Entity* General(std::string_view name) {
    auto it = General_.find(std::string(name));
    return it == General_.end() ? nullptr : &it->second;
  }
  // Whether a reference to an undeclared entity is a fatal error: in a
  // document whose declarations are all in its internal subset (no
  // external subset, no parameter entity reference), or a standalone one.
  bool MustBeDeclared() const {
    return Standalone_ || (!ExternalSubset_ && !ParameterRefs_);
  }

  // A replacement text being read, entered from a reference; a fault
  // inside is reported at the outermost reference in the document.
  struct Entered {
    std::string Name;
    size_t Offset;
  };
  void Enter(size_t referenceStart, const std::string& name);
  void Leave() { Entered_.pop_back(); }

  Source Document_;
  std::string EncodingFault_;
  std::vector<Entered> Entered_;
  std::map<std::string, Entity> General_;
  std::map<std::string, Entity> Parameter_;
  // These three flags decide in MustBeDeclared whether an undeclared entity is a fault. None is
  // set back to false after being raised, so they describe what has been read of the document so
  // far.
  bool Standalone_ = false;
  bool ExternalSubset_ = false;
  bool ParameterRefs_ = false;
  // False after a reference to a parameter entity that is not read: the
  // declarations behind it are then not processed, since the unread text
  // might have declared the same names first.
  bool ProcessDeclarations_ = true;
  // In an attribute-list declaration's default value, and the references
  // there to entities not declared (yet), with their offsets.
  bool InDefault_ = false;
  std::vector<Entered> ForwardReferences_;
  std::vector<Failure> Notes_;
  size_t MoreNotes_ = 0;
  // The sum of the text sizes over all parameter entity references followed, held against
  // MaxParameterExpansion.
  size_t ParameterExpansion_ = 0;
};

void Checker::Fail(const Source& s, const std::string& reason) const {
  // Outside entities the offset is the place itself. Inside them s.At counts within a replacement
  // text and means nothing to the user, so the first entry gives the place and the last one the
  // name: for &a; at 50 whose text holds a faulty &b;, the fault stands at 50 and names &b;.
  if (Entered_.empty()) throw Failure{s.At, reason};
  throw Failure{
      Entered_.front().Offset,
      "in the replacement text of " + Entered_.back().Name + ": " + reason};
}

void Checker::Note(const Source& s, const std::string& reason) {
  // Past the limit a fault is counted but not stored, which bounds the memory a badly broken
  // document can take while the total stays right.
  if (Notes_.size() >= MaxNotes) {
    ++MoreNotes_;
    return;
  }
  if (Entered_.empty()) {
    Notes_.push_back({s.At, reason});
  } else {
    Notes_.push_back(
        {Entered_.front().Offset,
         "in the replacement text of " + Entered_.back().Name + ": " + reason});
  }
}

void Checker::Enter(size_t referenceStart, const std::string& name) {
  // The document offset is that of the outermost reference only.
  Entered_.push_back(
      {name, Entered_.empty() ? referenceStart : Entered_.front().Offset});
}

uint32_t Checker::Peek(const Source& s) const {
  if (s.AtEnd()) return EndOfText;
  const unsigned char b = static_cast<unsigned char>(s.Text[s.At]);
  // ASCII is answered without calling the decoder, which spares most markup the cost of decoding.
  if (b < 0x80) return b;
  const Utf8Char c = DecodeUtf8(s.Text, s.At);
  // The whole text was found valid before; a fault here is the decoder's
  // mark, which ends the check at that offset.
  if (c.Length == 0) Fail(s, "invalid UTF-8");
  return c.Code;
}

// Consumes the character that Peek answers and moves by its length in bytes. At the end nothing
// moves. The length cannot be 0 here, because Peek has already failed on an invalid sequence.
uint32_t Checker::Take(Source& s) {
  const uint32_t c = Peek(s);
  if (c == EndOfText) return c;
  s.At += c < 0x80 ? 1 : DecodeUtf8(s.Text, s.At).Length;
  return c;
}

void Checker::Expect(Source& s, std::string_view literal,
                     const std::string& what) {
  if (!s.Starts(literal)) {
    // Looking at the character for the message can itself fail: on an invalid byte the error
    // becomes the one about UTF-8, which is the truer cause.
    const uint32_t c = Peek(s);
    Fail(s, "expected " + what +
                (c == EndOfText ? ", found the end of the text"
                                : ", found " + ShowCharacter(c)));
  }
  s.At += literal.size();
}

// Answers whether any blank was passed. Callers often keep that answer and use it later, since a
// blank is optional before a closing '>' but required before another item.
bool Checker::SkipSpace(Source& s) {
  const size_t start = s.At;
  while (!s.AtEnd() && IsXmlSpace(static_cast<unsigned char>(s.Text[s.At])))
    ++s.At;
  return s.At > start;
}

void Checker::RequireSpace(Source& s, const std::string& what) {
  if (!SkipSpace(s)) {
    const uint32_t c = Peek(s);
    Fail(s, "expected white space " + what +
                (c == EndOfText ? ", found the end of the text"
                                : ", found " + ShowCharacter(c)));
  }
}

// The name is a view into s.Text. A name from an entity therefore points into that entity's stored
// text, which stays in its table for the life of the checker.
std::string_view Checker::Name(Source& s, const std::string& what) {
  const size_t start = s.At;
  const uint32_t first = Peek(s);
  if (first == EndOfText || !IsNameStartChar(first)) {
    // A character allowed inside a name but not at its start, such as the 1 of "1a", gets a
    // message of its own; anything else is reported as found.
    Fail(s, "expected " + what +
                (first == EndOfText ? ", found the end of the text"
                 : IsNameChar(first)
                     ? ": a name cannot start with " + ShowCharacter(first)
                     : ", found " + ShowCharacter(first)));
  }
  Take(s);
  while (!s.AtEnd()) {
    const uint32_t c = Peek(s);
    if (!IsNameChar(c)) break;
    Take(s);
  }
  return s.Text.substr(start, s.At - start);
}

std::string_view Checker::Nmtoken(Source& s, const std::string& what) {
  // A name token has no rule for its first character, so "1a" and "-" are accepted here though
  // Name refuses both.
  const size_t start = s.At;
  while (!s.AtEnd() && IsNameChar(Peek(s))) Take(s);
  if (s.At == start) {
    const uint32_t c = Peek(s);
    Fail(s, "expected " + what +
                (c == EndOfText ? ", found the end of the text"
                                : ", found " + ShowCharacter(c)));
  }
  return s.Text.substr(start, s.At - start);
}

std::string_view Checker::QuotedLiteral(Source& s, const std::string& what) {
  const char quote = s.Byte();
  if (quote != '"' && quote != '\'') Fail(s, what + " must be quoted");
  const size_t start = ++s.At;
  const size_t end = s.Text.find(quote, start);
  if (end == std::string::npos) Fail(s, what + " has no closing quote");
  // At ends behind the closing quote. A caller that dislikes the value goes back by its size plus
  // 1 to reach the value's first character.
  s.At = end + 1;
  return s.Text.substr(start, end - start);
}

// MARK: Document and prolog

void Checker::Run() {
  Source& s = Document_;
  // The blank is part of the test because <?xml-stylesheet ...?> also starts with these five
  // letters and is an ordinary processing instruction.
  if (s.Starts("<?xml") && s.At + 5 < s.Text.size() &&
      IsXmlSpace(static_cast<unsigned char>(s.Text[5]))) {
    XmlDeclaration(s);
  }
  // Thrown only after the declaration has been read, so an error in the declaration's own grammar
  // is reported in preference to the encoding.
  if (!EncodingFault_.empty()) throw Failure{0, EncodingFault_};
  if (s.AtEnd()) Fail(s, "the document is empty: XML needs a root element");
  bool doctype = false;
  // Comments, processing instructions and blanks may stand on both sides of one document type
  // declaration. Each pass takes them and then either that declaration or the first thing that
  // must be the root element.
  while (true) {
    Misc(s);
    if (s.AtEnd()) Fail(s, "the document has no root element");
    if (s.Starts("<!DOCTYPE")) {
      if (doctype) Fail(s, "a second document type declaration");
      doctype = true;
      DocumentType(s);
      continue;
    }
    break;
  }
  if (s.Byte() != '<') {
    Fail(s, s.Byte() == '&' ? "a reference before the root element"
                            : "text before the root element");
  }
  Element(s);
  Misc(s);
  // Nothing but what Misc takes may follow the root, so from here on the document has failed and
  // the tests merely choose the most telling message. The plain '<' test must come after the
  // special forms that start with it.
  if (s.AtEnd()) return;
  if (s.Starts("<!DOCTYPE"))
    Fail(s, "the document type declaration must come before the root element");
  if (s.Starts("</"))
    Fail(s, "an end tag after the root element, which closes nothing");
  if (s.Byte() == '<' && s.At + 1 < s.Text.size() &&
      IsNameStartChar(Peek(Source{s.Text, s.At + 1}))) {
    Fail(s,
         "a second top-level element: an XML document has exactly one root "
         "element");
  }
  if (s.Starts("<![CDATA[")) Fail(s, "a CDATA section after the root element");
  if (s.Byte() == '&') Fail(s, "a reference after the root element");
  if (s.Byte() == '<')
    Fail(s,
         "markup after the root element that is neither a comment nor a "
         "processing instruction");
  Fail(s, "text after the root element");
}

void Checker::XmlDeclaration(Source& s) {
  s.At += 5;
  RequireSpace(s, "after \"<?xml\"");
  Expect(s, "version", "version=\"1.0\" in the XML declaration");
  SkipSpace(s);
  Expect(s, "=", "'=' after version");
  SkipSpace(s);
  const std::string_view version = QuotedLiteral(s, "the version");
  // At least one digit must follow "1.": "1.0" and "1.10" pass, "1." fails by its length and "2.0"
  // by its start.
  bool good = version.size() > 2 && version.compare(0, 2, "1.") == 0;
  for (size_t i = 2; good && i < version.size(); ++i)
    good = version[i] >= '0' && version[i] <= '9';
  if (!good) {
    // Points the error at the first character of the value: for "2.0" the position behind the
    // closing quote goes back by 4, to the 2.
    s.At -= version.size() + 1;
    Fail(s, "version " + Quoted(version) + " is not an XML 1.x version");
  }
  // Reads a blank, the name and '=' if that name comes next. Otherwise the position returns to
  // before the blank, which matters because the next attempt needs to see it: with standalone but
  // no encoding, the first try must not use up the blank that the second requires.
  const auto pseudo = [&](const char* name) {
    const size_t before = s.At;
    const bool space = SkipSpace(s);
    if (!s.Starts(name)) {
      s.At = before;
      return false;
    }
    if (!space) Fail(s, std::string("expected white space before ") + name);
    s.At += strlen(name);
    SkipSpace(s);
    Expect(s, "=", std::string("'=' after ") + name);
    SkipSpace(s);
    return true;
  };
  if (pseudo("encoding")) {
    const std::string_view name = QuotedLiteral(s, "the encoding name");
    // An encoding name is a letter followed by letters, digits, '.', '_' or '-', whether or not
    // Decode knew the name.
    bool ok = !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') ||
                                (name[0] >= 'a' && name[0] <= 'z'));
    for (size_t i = 1; ok && i < name.size(); ++i) {
      const char c = name[i];
      ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    }
    if (!ok) {
      s.At -= name.size() + 1;
      Fail(s, "encoding " + Quoted(name) + " is not an encoding name");
    }
  }
  if (pseudo("standalone")) {
    const std::string_view value = QuotedLiteral(s, "the standalone value");
    if (value != "yes" && value != "no") {
      s.At -= value.size() + 1;
      Fail(s, "standalone must be \"yes\" or \"no\", not " + Quoted(value));
    }
    Standalone_ = value == "yes";
  }
  SkipSpace(s);
  if (!s.Starts("?>")) {
    // A known name at this point was either given twice or came too late, since each was tried
    // once and in order; that earns the message about order.
    Fail(s,
         s.Starts("encoding") || s.Starts("standalone") || s.Starts("version")
             ? "the XML declaration takes version, encoding and standalone in "
               "that order, each once"
             : "expected \"?>\" to end the XML declaration");
  }
  s.At += 2;
}

// S, comments and processing instructions.
void Checker::Misc(Source& s) {
  // Stops at the first thing it does not know, without an error. Run decides whether that is the
  // document type, the root element or a fault.
  while (true) {
    SkipSpace(s);
    if (s.Starts("<!--")) {
      Comment(s);
    } else if (s.Starts("<?")) {
      ProcessingInstruction(s);
    } else {
      return;
    }
  }
}

void Checker::Comment(Source& s) {
  // The opening is passed as a whole, so its dashes cannot also serve the closing: "<!-->" is
  // still open.
  s.At += 4;
  while (true) {
    const size_t dashes = s.Text.find("--", s.At);
    if (dashes == std::string::npos) {
      s.At = s.Text.size();
      Fail(s, "the comment is not closed with \"-->\"");
    }
    // Takes the whole run of dashes at once. In "a--b" the run is not followed by '>', so it is
    // noted and reading goes on behind it; in "--->" the run of three does end the comment, but is
    // noted for the dash too many.
    size_t run = dashes;
    while (run < s.Text.size() && s.Text[run] == '-') ++run;
    s.At = dashes;
    const bool end = run < s.Text.size() && s.Text[run] == '>';
    if (!end || run - dashes > 2)
      Note(s, "\"--\" is not allowed inside a comment");
    s.At = end ? run + 1 : run;
    if (end) return;
  }
}

void Checker::ProcessingInstruction(Source& s) {
  s.At += 2;
  const size_t start = s.At;
  const std::string_view target =
      Name(s, "a processing instruction target after \"<?\"");
  // The target is compared in lower case because XML reserves the name in any mix of cases, "XML"
  // and "Xml" included.
  if (Lower(target) == "xml") {
    s.At = start - 2;
    // Offset 0 alone is not enough: an entity's replacement text starts at 0 too, so the Source
    // must also be the document's own.
    if (s.At == 0 && &s == &Document_)
      Fail(s, "expected white space and version after \"<?xml\"");
    Note(s, target == "xml" ? "the XML declaration is allowed only at the very "
                              "start of the file"
                            : "the processing instruction target " +
                                  Quoted(target) + " is reserved");
    // The position was moved back to "<?" for the note and now returns to the end of the target,
    // so the rest is read as an ordinary instruction.
    s.At = start + target.size();
  }
  if (s.Starts("?>")) {
    s.At += 2;
    return;
  }
  RequireSpace(s, "after the processing instruction target");
  const size_t end = s.Text.find("?>", s.At);
  if (end == std::string::npos) {
    s.At = s.Text.size();
    Fail(s, "the processing instruction is not closed with \"?>\"");
  }
  s.At = end + 2;
}

// MARK: Elements and content

void Checker::Element(Source& s) {
  // The stack starts empty and the root is pushed by StartTag. An empty root such as <a/> pushes
  // nothing and has no content to read.
  std::vector<std::string_view> open;
  bool empty = false;
  StartTag(s, open, empty);
  if (!empty) Content(s, open, 0, false);
}

void Checker::StartTag(Source& s, std::vector<std::string_view>& open,
                       bool& empty) {
  ++s.At;  // '<'
  const std::string_view name = Name(s, "an element name after '<'");
  // The names seen: looked through while few, hashed when many, so that a
  // tag of many attributes costs no more than its length.
  std::vector<std::string_view> attributes;
  std::unordered_set<std::string_view> many;
  while (true) {
    // The blank is remembered rather than demanded at once: "<a>" and "<a/>" need none, and it is
    // missed only if an attribute turns out to follow.
    const bool space = SkipSpace(s);
    if (s.Starts("/>")) {
      s.At += 2;
      empty = true;
      return;
    }
    if (s.Byte() == '>') {
      ++s.At;
      empty = false;
      // Only a tag that stays open is pushed, with its end tag popping it in Content. An empty
      // element leaves the stack as it was.
      open.push_back(name);
      return;
    }
    if (s.AtEnd())
      Fail(s, "the start tag <" + std::string(name) + "> is not closed");
    if (!space) {
      const std::string found = ", found " + ShowCharacter(Peek(s));
      Fail(
          s,
          attributes.empty()
              ? "expected white space, '>' or \"/>\" after the element name <" +
                    std::string(name) + ">" + found
              : "expected white space before the next attribute, or '>' or "
                "\"/>\" to end "
                "the start tag" +
                    found);
    }
    const size_t at = s.At;
    const std::string_view attribute =
        Name(s, "an attribute name, or '>' or \"/>\" to end the start tag");
    bool twice;
    // The first 16 names go into the vector. The seventeenth moves to the set, which is filled
    // with those 16 first; the vector stops growing, so later names of the tag take the same
    // branch.
    if (attributes.size() < 16) {
      twice = std::find(attributes.begin(), attributes.end(), attribute) !=
              attributes.end();
      attributes.push_back(attribute);
    } else {
      if (many.empty()) many.insert(attributes.begin(), attributes.end());
      twice = !many.insert(attribute).second;
    }
    if (twice) {
      // A second Source at the attribute's name places the note there while s itself stays where
      // the reading has come to.
      const Source there{s.Text, at};
      Note(there, "attribute " + Quoted(attribute) +
                      " is given twice in the start tag of <" +
                      std::string(name) + ">");
    }
    SkipSpace(s);
    if (s.Byte() != '=') {
      // Goes back to the name, since the missing value is best shown at the attribute it belongs
      // to.
      s.At = at;
      Fail(s, "attribute " + Quoted(attribute) +
                  " has no value: expected '=' and a quoted value");
    }
    ++s.At;
    SkipSpace(s);
    if (s.Byte() != '"' && s.Byte() != '\'') {
      Fail(s, "the value of attribute " + Quoted(attribute) +
                  " must be in quotes");
    }
    AttributeValue(s);
  }
}

// Reads content until the element at depth base is closed. The stack is shared between the
// document and the entities in it, and base is the depth on entry: the document passes 0 and
// returns when the root is popped, an entity passes the current depth and returns at the end of
// its text.
void Checker::Content(Source& s, std::vector<std::string_view>& open,
                      size_t base, bool entity) {
  while (true) {
    if (s.AtEnd()) {
      // An entity must leave the stack as it found it. The depth cannot be lower than base here,
      // because an end tag that would go below it has failed already.
      if (entity && open.size() == base) return;
      if (entity) {
        Fail(s, "element <" + std::string(open.back()) +
                    "> is not ended within the entity");
      }
      Fail(s, "the text ends with element <" + std::string(open.back()) +
                  "> not ended");
    }
    const char b = s.Byte();
    if (b == '<') {
      if (s.Starts("</")) {
        const size_t at = s.At;
        s.At += 2;
        const std::string_view name = Name(s, "an element name after \"</\"");
        SkipSpace(s);
        if (s.Byte() != '>')
          Fail(s,
               "expected '>' to end the end tag </" + std::string(name) + ">");
        // Tested before open.back() is looked at. It keeps an entity such as "</b><b>" from
        // closing its surroundings, although its tags balance in number.
        if (open.size() == base) {
          s.At = at;
          Fail(s,
               entity
                   ? "the end tag </" + std::string(name) +
                         "> closes an element that began outside the entity"
                   : "the end tag </" + std::string(name) + "> closes nothing");
        }
        if (name != open.back()) {
          s.At = at;
          Fail(s, "the end tag </" + std::string(name) +
                      "> does not match the start tag <" +
                      std::string(open.back()) + ">");
        }
        ++s.At;
        open.pop_back();
        // The document's reading ends with the root, so that Run can judge what follows. In an
        // entity a sibling may come next, and the reading goes on to the end of the text.
        if (!entity && open.size() == base) return;
      } else if (s.Starts("<!--")) {
        Comment(s);
      } else if (s.Starts("<![CDATA[")) {
        CData(s);
      } else if (s.Starts("<?")) {
        ProcessingInstruction(s);
      } else if (s.Starts("<!")) {
        // Comments and CDATA sections also start with "<!" and were taken above, so whatever is
        // left here has no place in content.
        Fail(s, s.Starts("<!DOCTYPE")
                    ? "the document type declaration must come before the root "
                      "element"
                    : "markup declarations belong in the document type "
                      "declaration, not in content");
      } else {
        bool empty = false;
        StartTag(s, open, empty);
      }
    } else if (b == '&') {
      ContentReference(s, open);
    } else {
      CharData(s);
    }
  }
}

void Checker::CharData(Source& s) {
  // Stepping by bytes is enough, since '<', '&' and ']' do not occur inside a multi-byte UTF-8
  // character. Whether the characters themselves are allowed is left to BadCharacters, which scans
  // the whole text.
  while (!s.AtEnd()) {
    const char b = s.Byte();
    if (b == '<' || b == '&') return;
    if (b == ']' && s.Starts("]]>")) {
      Note(s, "\"]]>\" is not allowed in text (write ]]&gt;)");
      // Together with the step below this passes all three characters, so the same "]]>" is not
      // noted again.
      s.At += 2;
    }
    ++s.At;
  }
}

void Checker::CData(Source& s) {
  s.At += 9;
  // The first "]]>" ends the section, as CDATA sections do not nest. Markup and '&' before it are
  // plain text and are skipped unread.
  const size_t end = s.Text.find("]]>", s.At);
  if (end == std::string::npos) {
    s.At = s.Text.size();
    Fail(s, "the CDATA section is not closed with \"]]>\"");
  }
  s.At = end + 3;
}

// Reads &#...; and answers the character, or 0 after noting a fault. The 0 cannot be mistaken for
// a result, because XML does not allow NUL as a character.
uint32_t Checker::CharReference(Source& s) {
  const size_t start = s.At;
  s.At += 2;  // "&#"
  // Only a small x starts the hexadecimal form, so &#X41; has no digits and is noted as malformed.
  const bool hex = s.Byte() == 'x';
  if (hex) ++s.At;
  uint64_t value = 0;
  const size_t digits = s.At;
  while (!s.AtEnd()) {
    const char c = s.Byte();
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = value * (hex ? 16 : 10) + digit;
    // Any value out of range is held at 0x110000, so a reference of any length cannot overflow:
    // the next step gives at most 0x110000 * 16 + 15, is out of range again and is held again.
    if (value > 0x10FFFF) value = 0x110000;
    ++s.At;
  }
  // Covers both "&#;" without a digit and "&#65" without its ';'. The note stands at the '&'.
  if (s.At == digits || s.Byte() != ';') {
    s.At = start;
    Note(s, hex ? "a character reference &#x...; takes hexadecimal digits and "
                  "ends with ';'"
                : "a character reference &#...; takes decimal digits and ends "
                  "with ';'");
    s.At = start + 1;  // read on as if the '&' were text
    return 0;
  }
  ++s.At;
  if (!IsXmlChar(static_cast<uint32_t>(value))) {
    // Here the position stays behind the ';', since the form was right and only the number is
    // refused, as in &#0;.
    const Source there{s.Text, start};
    Note(there, "the character reference " +
                    std::string(s.Text.substr(start, digits - start)) +
                    "...; names " +
                    ShowCharacter(static_cast<uint32_t>(value)) +
                    ", a character XML does not allow");
    return 0;
  }
  return static_cast<uint32_t>(value);
}

// Reads the reference at '&' up to its ';'. A character reference is
// checked whole, and a malformed or predefined entity reference is noted
// and passed over: the answer is then "". Otherwise it is the entity's
// name, with start at its '&'.
std::string Checker::EntityReference(Source& s, size_t& start) {
  if (s.Starts("&#")) {
    CharReference(s);
    return std::string();
  }
  start = s.At;
  ++s.At;
  if (s.AtEnd() || !IsNameStartChar(Peek(s))) {
    s.At = start;
    Note(s,
         "'&' must start a reference such as &amp; or &#38; (write &amp; for a "
         "plain '&')");
    s.At = start + 1;
    return std::string();
  }
  const std::string name(Name(s, "an entity name"));
  if (s.Byte() != ';') {
    const Source there{s.Text, start};
    Note(there, "the reference &" + name + " must end with ';'");
    // Reading goes on behind the name: in "&amp b" the blank is the next character looked at.
    return std::string();
  }
  ++s.At;
  if (IsPredefined(name)) return std::string();
  return name;
}

void Checker::ContentReference(Source& s, std::vector<std::string_view>& open) {
  size_t start;
  const std::string name = EntityReference(s, start);
  if (name.empty()) return;
  Entity* e = General(name);
  const Source there{s.Text, start};
  if (e == nullptr) {
    // An undeclared name passes silently where a part of the document type that is not read could
    // have declared it.
    if (MustBeDeclared())
      Note(there, "the entity &" + name + "; is not declared");
    return;
  }
  if (e->Unparsed) {
    Note(there,
         "&" + name +
             "; names an unparsed entity, which a reference cannot include");
    return;
  }
  // External entities are legal in content but their text is not read. An entity that is still
  // being read has no Checked flag yet, so the test for recursion below is still reached.
  if (e->External || e->CheckedInContent) return;
  if (e->Active) {
    Note(there, "the entity &" + name + "; refers to itself");
    return;
  }
  // Active, Enter and the matching calls after Content must stay paired, or later faults would be
  // placed in an entity already left. With a declared as "&a;", the inner reading meets &a; while
  // Active is set and notes the recursion instead of descending forever.
  e->Active = true;
  Enter(start, "&" + name + ";");
  Source inner{e->Text, 0};
  // The present depth becomes the entity's base, so "<b>x</b>" is accepted while "<b>" alone
  // fails, even if the document closes it later.
  Content(inner, open, open.size(), true);
  Leave();
  e->Active = false;
  e->CheckedInContent = true;
}

void Checker::AttributeValue(Source& s) {
  // The callers have made sure that a quote stands here. Just the same kind ends the value, so the
  // other kind is ordinary text.
  const char quote = s.Byte();
  ++s.At;
  while (true) {
    if (s.AtEnd()) Fail(s, "the attribute value has no closing quote");
    const char b = s.Byte();
    if (b == quote) {
      ++s.At;
      return;
    }
    if (b == '<')
      Note(s, "'<' is not allowed in an attribute value (write &lt;)");
    if (b == '&') {
      ValueReference(s);
    } else {
      ++s.At;
    }
  }
}

void Checker::ValueReference(Source& s) {
  size_t start;
  const std::string name = EntityReference(s, start);
  if (name.empty()) return;
  const Source there{s.Text, start};
  Entity* e = General(name);
  if (e == nullptr) {
    if (!MustBeDeclared()) {
      // It may be declared where the checker does not read; declared
      // later in the internal subset, it is declared too late.
      if (InDefault_) {
        ForwardReferences_.push_back(
            {name, Entered_.empty() ? start : Entered_.front().Offset});
      }
      return;
    }
    Note(there, "the entity &" + name + "; is not declared");
    return;
  }
  // Stricter than ContentReference, where an external entity is simply skipped: in an attribute
  // value it is a fault even though its text is not read.
  if (e->Unparsed || e->External) {
    Note(there, "&" + name + "; names an " +
                    (e->Unparsed ? "unparsed" : "external") +
                    " entity, which an attribute value cannot refer to");
    return;
  }
  // The flag for values is used, not the one for content: an entity holding <b/> may have passed
  // in content and must still be read here.
  if (e->CheckedInValue) return;
  if (e->Active) {
    Note(there, "the entity &" + name + "; refers to itself");
    return;
  }
  e->Active = true;
  Enter(start, "&" + name + ";");
  ValueText(*e);
  Leave();
  e->Active = false;
  e->CheckedInValue = true;
}

// Reads a replacement text as part of a value. There is no test for quotes, since a quote from an
// entity does not end the value around it. An entity written as "&#60;" is stored as '<' and noted
// here, while "&lt;" stays a reference and passes.
void Checker::ValueText(const Entity& entity) {
  Source inner{entity.Text, 0};
  while (!inner.AtEnd()) {
    const char b = inner.Byte();
    if (b == '<') Note(inner, "'<' is not allowed in an attribute value");
    if (b == '&') {
      ValueReference(inner);
    } else {
      ++inner.At;
    }
  }
}

// MARK: Document type declaration

void Checker::DocumentType(Source& s) {
  s.At += 9;
  RequireSpace(s, "after \"<!DOCTYPE\"");
  // The name is checked for its form and then dropped. That it equals the root element's name is a
  // rule of validity, not of well-formedness.
  Name(s, "the name of the root element after \"<!DOCTYPE\"");
  const bool space = SkipSpace(s);
  if (s.Starts("SYSTEM") || s.Starts("PUBLIC")) {
    if (!space) Fail(s, "expected white space before the external identifier");
    ExternalId(s, false, "the document type's external identifier");
    ExternalSubset_ = true;
    SkipSpace(s);
  }
  if (s.Byte() == '[') {
    ++s.At;
    // With true, this returns only at ']' and fails at the end of the text, so the step below is
    // sure to pass the bracket.
    Declarations(s, true);
    ++s.At;  // ']'
    SkipSpace(s);
  }
  // A general entity must be declared before an attribute default refers
  // to it.
  for (const Entered& reference : ForwardReferences_) {
    // The names collected were undeclared when their default was read. One that is in the table
    // now was declared later, which is the fault; one still missing may be declared in text that
    // is not read, and is let pass.
    if (General_.count(reference.Name) != 0) {
      throw Failure{reference.Offset,
                    "the entity &" + reference.Name +
                        "; is declared after the attribute default that "
                        "refers to it"};
    }
  }
  if (s.Byte() != '>')
    Fail(s, "expected '>' to end the document type declaration");
  ++s.At;
}

void Checker::ExternalId(Source& s, bool publicAlone, const std::string& what) {
  const bool isPublic = s.Starts("PUBLIC");
  if (!isPublic && !s.Starts("SYSTEM"))
    Fail(s, "expected SYSTEM or PUBLIC in " + what);
  // Both keywords have six letters, so one step serves either.
  s.At += 6;
  RequireSpace(s, "after " + std::string(isPublic ? "PUBLIC" : "SYSTEM"));
  if (isPublic) {
    const size_t at = s.At;
    const std::string_view id = QuotedLiteral(s, "the public identifier");
    for (size_t i = 0; i < id.size(); ++i) {
      const char c = id[i];
      const bool ok =
          c == ' ' || c == '\r' || c == '\n' || (c >= 'a' && c <= 'z') ||
          (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          std::string_view("-'()+,./:=?;!*#@$_%").find(c) != std::string::npos;
      if (!ok) {
        // The position is already behind the literal; at is its opening quote, so at + 1 + i is
        // the refused character itself.
        s.At = at + 1 + i;
        Fail(s, "a public identifier cannot hold " +
                    ShowCharacter(static_cast<unsigned char>(c)));
      }
    }
    const size_t before = s.At;
    const bool space = SkipSpace(s);
    if (publicAlone && s.Byte() != '"' && s.Byte() != '\'') {
      // A notation may end after its public identifier. The blanks are given back, and the caller
      // skips them itself.
      s.At = before;
      return;
    }
    if (!space)
      Fail(s,
           "expected white space between the public and the system identifier");
  }
  QuotedLiteral(s, "the system identifier");
}

// One markupdecl, PE reference, comment, processing instruction or (in a
// parameter entity's text) conditional section; false when none starts
// here.
bool Checker::Declaration(Source& s) {
  if (s.Byte() == '%') {
    ParameterReference(s);
  } else if (s.Starts("<!ELEMENT")) {
    ElementDeclaration(s);
  } else if (s.Starts("<!ATTLIST")) {
    AttributeListDeclaration(s);
  } else if (s.Starts("<!ENTITY")) {
    EntityDeclaration(s);
  } else if (s.Starts("<!NOTATION")) {
    NotationDeclaration(s);
  } else if (s.Starts("<!--")) {
    Comment(s);
  } else if (s.Starts("<?")) {
    ProcessingInstruction(s);
  } else if (s.Starts("<![")) {
    // Only a parameter entity's text can hold one: a reference was entered.
    if (Entered_.empty())
      Fail(s, "a conditional section is not allowed in the internal subset");
    ConditionalSection(s);
  } else {
    return false;
  }
  return true;
}

// Declarations up to ']' (the internal subset) or the end of a parameter
// entity's replacement text.
void Checker::Declarations(Source& s, bool internalSubset) {
  while (true) {
    SkipSpace(s);
    if (s.AtEnd()) {
      if (internalSubset) Fail(s, "the internal subset is not closed with ']'");
      return;
    }
    // A ']' ends the internal subset only. In a parameter entity's text it is no declaration and
    // leads to the error below.
    if (internalSubset && s.Byte() == ']') return;
    if (!Declaration(s)) {
      Fail(s,
           "expected a markup declaration (<!ELEMENT, <!ATTLIST, <!ENTITY, "
           "<!NOTATION), a "
           "comment, a processing instruction or a parameter entity reference");
    }
  }
}

void Checker::ConditionalSection(Source& s) {
  s.At += 3;
  SkipSpace(s);
  if (s.Starts("INCLUDE")) {
    s.At += 7;
    SkipSpace(s);
    Expect(s, "[", "'[' after INCLUDE");
    // An included section is read like the declarations around it. Sections inside it come back
    // here through Declaration, so each finds its own "]]>".
    while (true) {
      SkipSpace(s);
      if (s.Starts("]]>")) {
        s.At += 3;
        return;
      }
      if (s.AtEnd())
        Fail(s, "the conditional section is not closed with \"]]>\"");
      if (!Declaration(s))
        Fail(s, "expected a markup declaration in the conditional section");
    }
  }
  if (s.Starts("IGNORE")) {
    s.At += 6;
    SkipSpace(s);
    Expect(s, "[", "'[' after IGNORE");
    // Ignored text is not parsed; openings and closings are merely counted. In "<![IGNORE[ <![ x
    // ]]> y ]]>" the depth goes 1, 2, 1, 0, so the inner closing does not end the section.
    int depth = 1;
    while (depth > 0) {
      if (s.AtEnd())
        Fail(s, "the conditional section is not closed with \"]]>\"");
      if (s.Starts("<![")) {
        ++depth;
        s.At += 3;
      } else if (s.Starts("]]>")) {
        --depth;
        s.At += 3;
      } else {
        ++s.At;
      }
    }
    return;
  }
  Fail(s, "expected INCLUDE or IGNORE after \"<![\"");
}

void Checker::ParameterReference(Source& s) {
  const size_t start = s.At;
  ++s.At;
  const std::string name(Name(s, "a parameter entity name after '%'"));
  if (s.Byte() != ';') Fail(s, "the reference %" + name + " must end with ';'");
  ++s.At;
  // Set for any reference of the right form, declared or not. From here on MustBeDeclared
  // tolerates unknown general entities, unless the document is standalone.
  ParameterRefs_ = true;
  auto it = Parameter_.find(name);
  if (it == Parameter_.end()) {
    // Not read: the declarations behind it are not processed, unless the
    // document is standalone (then the reference is a fault of its own).
    if (Standalone_) {
      const Source there{s.Text, start};
      Note(there, "the parameter entity %" + name + "; is not declared");
    } else {
      ProcessDeclarations_ = false;
    }
    return;
  }
  Entity& e = it->second;
  if (e.External) {
    // The text of an external entity is not read and might have declared anything, so declarations
    // after it are no longer recorded.
    if (!Standalone_) ProcessDeclarations_ = false;
    return;
  }
  if (e.Active) {
    const Source there{s.Text, start};
    Note(there, "the parameter entity %" + name + "; refers to itself");
    return;
  }
  // Parameter entities are read anew at each reference (they declare
  // what follows), so what they expand to in all is bounded.
  ParameterExpansion_ += e.Text.size();
  // Checked before the text is read. A thousand references to a text of 10000 bytes reach exactly
  // 10000000 and pass; one more is refused.
  if (ParameterExpansion_ > MaxParameterExpansion) {
    const Source there{s.Text, start};
    Fail(there, "the parameter entities expand to more than " +
                    std::to_string(MaxParameterExpansion) +
                    " characters in all; the checker stops here");
  }
  e.Active = true;
  Enter(start, "%" + name + ";");
  // The text is read in place while its own declarations may add to the same table. That works
  // because a std::map keeps its elements where they are and a second declaration of a name does
  // not replace the first.
  Source inner{e.Text, 0};
  Declarations(inner, false);
  Leave();
  e.Active = false;
}

void Checker::ElementDeclaration(Source& s) {
  s.At += 9;
  RequireSpace(s, "after \"<!ELEMENT\"");
  Name(s, "an element name in the element declaration");
  RequireSpace(s, "after the element name");
  if (s.Starts("EMPTY")) {
    s.At += 5;
  } else if (s.Starts("ANY")) {
    s.At += 3;
  } else if (s.Byte() == '(') {
    ++s.At;
    SkipSpace(s);
    if (s.Starts("#PCDATA")) {
      s.At += 7;
      SkipSpace(s);
      if (s.Byte() == ')') {
        ++s.At;
        // With text alone the star is optional: both (#PCDATA) and (#PCDATA)* are right. As soon
        // as elements are named, ")*" is required, without a blank between the two.
        if (s.Byte() == '*') ++s.At;
      } else {
        while (s.Byte() == '|') {
          ++s.At;
          SkipSpace(s);
          Name(s, "an element name in the mixed content");
          SkipSpace(s);
        }
        if (!s.Starts(")*")) {
          Fail(s, "mixed content that names elements must end with \")*\"");
        }
        s.At += 2;
      }
    } else {
      // Group passes one character without looking at it and then skips blanks. One step back
      // therefore suffices, even when "( a" makes it land on a blank rather than on the '('.
      --s.At;
      Group(s);
    }
  } else {
    Fail(s, "expected EMPTY, ANY or a content model in parentheses");
  }
  SkipSpace(s);
  Expect(s, ">", "'>' to end the element declaration");
}

void Checker::ContentParticle(Source& s) {
  if (s.Byte() == '(') {
    Group(s);
  } else {
    Name(s, "an element name or '(' in the content model");
    // The quantifier must touch the name; after a blank it is taken for a wrong separator by
    // Group.
    if (s.Byte() == '?' || s.Byte() == '*' || s.Byte() == '+') ++s.At;
  }
}

// A choice or sequence from its '(' to its ')' and quantifier.
void Checker::Group(Source& s) {
  ++s.At;
  SkipSpace(s);
  ContentParticle(s);
  SkipSpace(s);
  // Stays 0 until the first separator, which then binds the group: (a|b|c) passes, (a|b,c) fails
  // at the comma. Mixing takes an inner group, as in (a|(b,c)), which has a separator of its own.
  char separator = 0;
  while (s.Byte() != ')') {
    const char c = s.Byte();
    if (c != '|' && c != ',')
      Fail(s, "expected '|', ',' or ')' in the content model");
    if (separator != 0 && c != separator) {
      Fail(s, "a group of the content model cannot mix '|' and ','");
    }
    separator = c;
    ++s.At;
    SkipSpace(s);
    ContentParticle(s);
    SkipSpace(s);
  }
  ++s.At;
  if (s.Byte() == '?' || s.Byte() == '*' || s.Byte() == '+') ++s.At;
}

void Checker::AttributeListDeclaration(Source& s) {
  s.At += 9;
  RequireSpace(s, "after \"<!ATTLIST\"");
  Name(s, "an element name in the attribute-list declaration");
  while (true) {
    const bool space = SkipSpace(s);
    if (s.Byte() == '>') {
      ++s.At;
      return;
    }
    if (!space)
      Fail(s, "expected white space before the attribute definition, or '>'");
    Name(s, "an attribute name in the attribute-list declaration");
    RequireSpace(s, "after the attribute name");
    if (s.Byte() == '(') {
      ++s.At;
      // The loop's condition also steps over the '|'. The new position is at least 1 and so counts
      // as true, and another token must follow each bar.
      do {
        SkipSpace(s);
        Nmtoken(s, "a name token in the enumeration");
        SkipSpace(s);
      } while (s.Byte() == '|' && ++s.At);
      Expect(s, ")", "')' to end the enumeration");
    } else {
      // The type is read as a whole name before it is compared, so "CDATAX" is refused as one word
      // instead of passing for CDATA with something behind it.
      const std::string_view type = Name(s, "an attribute type");
      if (type == "NOTATION") {
        RequireSpace(s, "after NOTATION");
        Expect(s, "(", "'(' after NOTATION");
        do {
          SkipSpace(s);
          Name(s, "a notation name");
          SkipSpace(s);
        } while (s.Byte() == '|' && ++s.At);
        Expect(s, ")", "')' to end the notation names");
      } else if (type != "CDATA" && type != "ID" && type != "IDREF" &&
                 type != "IDREFS" && type != "ENTITY" && type != "ENTITIES" &&
                 type != "NMTOKEN" && type != "NMTOKENS") {
        // Back to the start of the word, so that the error points at the type.
        s.At -= type.size();
        Fail(s, Quoted(type) + " is not an attribute type");
      }
    }
    RequireSpace(s, "after the attribute type");
    if (s.Starts("#REQUIRED")) {
      s.At += 9;
    } else if (s.Starts("#IMPLIED")) {
      s.At += 8;
    } else {
      if (s.Starts("#FIXED")) {
        s.At += 6;
        RequireSpace(s, "after #FIXED");
      } else if (s.Byte() == '#') {
        Fail(s,
             "expected #REQUIRED, #IMPLIED, #FIXED or a quoted default value");
      }
      if (s.Byte() != '"' && s.Byte() != '\'') {
        Fail(s,
             "expected #REQUIRED, #IMPLIED, #FIXED or a quoted default value");
      }
      // The flag is raised just for the default value. ValueReference then collects names that are
      // not declared yet, for DocumentType to judge when the subset is complete.
      InDefault_ = true;
      AttributeValue(s);
      InDefault_ = false;
    }
  }
}

// Answers the replacement text of an entity. Character references are resolved now, while general
// references are checked for their form and kept as written, to be resolved where the entity is
// used: "&#60;b>&c;" is stored as "<b>&c;".
std::string Checker::EntityValue(Source& s) {
  const char quote = s.Byte();
  if (quote != '"' && quote != '\'')
    Fail(s, "expected a quoted entity value or SYSTEM or PUBLIC");
  ++s.At;
  std::string text;
  while (true) {
    if (s.AtEnd()) Fail(s, "the entity value has no closing quote");
    const char b = s.Byte();
    if (b == quote) {
      ++s.At;
      return text;
    }
    if (b == '%') {
      // Any '%' is refused, even one that starts no reference. One meant as a character is written
      // &#37;, which the branch below resolves.
      Fail(s,
           "a parameter entity reference cannot stand inside a markup "
           "declaration of the "
           "internal subset");
    }
    // Must come before the test for a plain '&', which would refuse the '#' as the start of a
    // name.
    if (s.Starts("&#")) {
      const size_t start = s.At;
      const uint32_t c = CharReference(s);
      if (c != 0) {
        // The resolved character is not looked at again here: "&#38;#38;" becomes '&' followed by
        // the text "#38;", so the entity holds "&#38;" and gives a plain '&' when it is used.
        AppendUtf8(text, c);
      } else {
        text.append(s.Text.substr(start, s.At - start));
      }
    } else if (b == '&') {
      const size_t start = s.At;
      ++s.At;
      if (s.AtEnd() || !IsNameStartChar(Peek(s))) {
        s.At = start;
        Note(s,
             "'&' must start a reference such as &amp; or &#38; (write "
             "&#38;#38; for a plain '&')");
        // Passes the '&' without adding it to the text, so this fault is not met a second time
        // when the entity is read.
        s.At = start + 1;
        continue;
      }
      Name(s, "an entity name");
      if (s.Byte() != ';') {
        s.At = start;
        Fail(s, "the reference must end with ';'");
      }
      ++s.At;
      text.append(s.Text.substr(start, s.At - start));
    } else {
      text += b;
      ++s.At;
    }
  }
}

void Checker::EntityDeclaration(Source& s) {
  s.At += 8;
  RequireSpace(s, "after \"<!ENTITY\"");
  bool parameter = false;
  // The blank required behind '%' sets a parameter entity's declaration apart from a reference
  // such as %name;.
  if (s.Byte() == '%') {
    ++s.At;
    RequireSpace(s, "after '%' in a parameter entity declaration");
    parameter = true;
  }
  const std::string name(Name(s, "an entity name in the entity declaration"));
  RequireSpace(s, "after the entity name");
  Entity entity;
  if (s.Byte() == '"' || s.Byte() == '\'') {
    entity.Text = EntityValue(s);
  } else {
    ExternalId(s, false, "the entity declaration");
    entity.External = true;
    const bool space = SkipSpace(s);
    if (s.Starts("NDATA")) {
      if (!space) Fail(s, "expected white space before NDATA");
      // Unparsed data can be named only by an attribute, so NDATA belongs to general entities.
      if (parameter) Fail(s, "a parameter entity cannot be unparsed (NDATA)");
      s.At += 5;
      RequireSpace(s, "after NDATA");
      Name(s, "a notation name after NDATA");
      entity.Unparsed = true;
    }
  }
  SkipSpace(s);
  Expect(s, ">", "'>' to end the entity declaration");
  // A declaration behind an unread parameter entity is still checked for its grammar to the end;
  // it is just not recorded.
  if (!ProcessDeclarations_) return;
  // The first declaration of a name binds; later ones are ignored.
  std::map<std::string, Entity>& table = parameter ? Parameter_ : General_;
  table.emplace(name, std::move(entity));
}

void Checker::NotationDeclaration(Source& s) {
  s.At += 10;
  RequireSpace(s, "after \"<!NOTATION\"");
  Name(s, "a notation name in the notation declaration");
  RequireSpace(s, "after the notation name");
  // With true, a public identifier may stand alone, as in <!NOTATION n PUBLIC "id">. The
  // notation's name is not kept: whether NDATA names a declared one is a matter of validity.
  ExternalId(s, true, "the notation declaration");
  SkipSpace(s);
  Expect(s, ">", "'>' to end the notation declaration");
}

// MARK: Positions

// Every offset of text that is not well-formed UTF-8 or holds a
// character outside Char, with the reason (the decoder's own where it
// marked a fault), up to MaxNotes of them; more are counted.
void BadCharacters(std::string_view text, const DecodeFaults& decodeFaults,
                   std::vector<Failure>& bad, size_t& more) {
  // The faults and the scan both go forward, so one index that only moves on finds each reason
  // without a search from the start.
  size_t nextFault = 0;
  for (size_t at = 0; at < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[at]);
    // Printable ASCII is allowed throughout and skips the decoder; tabs, line ends and other
    // control characters take the longer way through IsXmlChar.
    if (b >= 0x20 && b < 0x80) {
      ++at;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, at);
    std::string reason;
    if (c.Length == 0) {
      while (nextFault < decodeFaults.size() &&
             decodeFaults[nextFault].Offset < at)
        ++nextFault;
      if (nextFault < decodeFaults.size() &&
          decodeFaults[nextFault].Offset == at) {
        reason = decodeFaults[nextFault].Reason;
      } else {
        // A file that was UTF-8 to begin with has no decoder's reasons, so the byte itself is
        // described.
        char buffer[96];
        snprintf(
            buffer, sizeof buffer,
            "invalid UTF-8: byte 0x%02X does not begin a well-formed sequence",
            b);
        reason = buffer;
      }
    } else if (!IsXmlChar(c.Code)) {
      reason =
          "the character " + ShowCharacter(c.Code) + " is not allowed in XML";
    }
    if (!reason.empty()) {
      if (bad.size() < MaxNotes) {
        bad.push_back({at, reason});
      } else {
        ++more;
      }
    }
    // After an invalid byte the scan goes on at the very next one. It finds the following good
    // character again, but each stray byte counts as a fault of its own.
    at += c.Length == 0 ? 1 : c.Length;
  }
}

}  // namespace

void TextPositions::At(size_t offset, size_t& line, size_t& column) {
  // The last position is kept between calls, so ascending offsets cost one pass over the text in
  // all. An earlier offset is answered correctly too, by counting again from the start.
  if (offset < At_) {
    At_ = 0;
    Line_ = 1;
    Column_ = 1;
  }
  for (; At_ < offset && At_ < Text_.size(); ++At_) {
    const char c = Text_[At_];
    if (c == '\n' ||
        (c == '\r' && (At_ + 1 >= Text_.size() || Text_[At_ + 1] != '\n'))) {
      ++Line_;
      Column_ = 1;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      // Reached for the first byte of each character only, so columns count characters: behind a
      // two-byte letter at the start of a line, offset 2 is column 2.
      ++Column_;
    }
  }
  line = Line_;
  column = Column_;
}

XmlVerdict CheckWellFormed(std::string_view bytes) {
  // Must stay alive to the end of the function, since text, the checker and the positions all look
  // into it.
  const Decoded decoded = Decode(bytes);
  const std::string_view text = decoded.Text();
  XmlVerdict verdict;
  verdict.Encoding = decoded.Encoding;
  std::vector<Failure> bad;
  size_t more = 0;
  BadCharacters(text, decoded.Fault, bad, more);
  std::vector<Failure> found;
  // An offset of npos stands for "no fatal error" in the steps below.
  Failure fatal{std::string::npos, std::string()};
  // An empty text with an encoding fault means that nothing could be decoded, so there is nothing
  // to read. An empty file without such a fault does go to the checker, which reports the missing
  // root element.
  if (!text.empty() || decoded.EncodingFault.empty()) {
    Checker checker(decoded);
    try {
      checker.Run();
    } catch (const Failure& f) {
      fatal = f;
    }
    // The checker lives outside the try block, so the faults it noted before throwing are still
    // there to be collected.
    found = checker.Notes();
    more += checker.MoreNotes();
  } else {
    fatal = {0, decoded.EncodingFault};
  }
  // In document order up to the fatal error, which ends the check; a
  // bad character where the parser stopped is the reason it stopped.
  for (const Failure& f : bad) {
    // Replaces a general message such as "invalid UTF-8" by the exact one, for example which byte
    // has no character in the declared encoding.
    if (f.Offset == fatal.Offset) fatal.Reason = f.Reason;
  }
  found.insert(found.end(), bad.begin(), bad.end());
  // Sorting is needed because notes and bad characters come from two separate passes. It is stable
  // so that, at one offset, the checker's note stays in front of the bad character.
  std::stable_sort(
      found.begin(), found.end(),
      [](const Failure& a, const Failure& b) { return a.Offset < b.Offset; });
  TextPositions positions(text);
  for (const Failure& f : found) {
    if (fatal.Offset != std::string::npos && f.Offset >= fatal.Offset) break;
    // One problem is kept for each offset, the first in order; several references inside one
    // entity would otherwise repeat the same place.
    if (!verdict.Problems.empty() && verdict.Problems.back().Offset == f.Offset)
      continue;
    verdict.Problems.push_back({0, 0, f.Reason, f.Offset});
  }
  if (fatal.Offset != std::string::npos)
    verdict.Problems.push_back({0, 0, fatal.Reason, fatal.Offset});
  if (verdict.Problems.size() > MaxNotes) {
    // The two lists together can exceed the limit that each keeps by itself, so what is cut off
    // here is added to the count.
    more += verdict.Problems.size() - MaxNotes;
    verdict.Problems.resize(MaxNotes);
  }
  verdict.MoreProblems = more;
  verdict.WellFormed = verdict.Problems.empty() && more == 0;
  // Done after the cut, so no position is worked out for a dropped problem. The offsets ascend,
  // with the fatal one last, which lets TextPositions go through the text once.
  for (XmlProblem& problem : verdict.Problems) {
    positions.At(problem.Offset, problem.Line, problem.Column);
  }
  if (!verdict.Problems.empty()) {
    // The verdict's own line, column and reason repeat the first problem, for callers that show
    // just one.
    verdict.Line = verdict.Problems[0].Line;
    verdict.Column = verdict.Problems[0].Column;
    verdict.Reason = verdict.Problems[0].Reason;
  }
  return verdict;
}

}  // namespace zarvo_tool
