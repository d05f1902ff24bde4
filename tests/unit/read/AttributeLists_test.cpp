// tests/unit/read/AttributeLists_test.cpp
// The attribute list has one grammar, FindAttribute; the readers take the
// attributes of a tag from a one-pass reading of it (DocumentReader), a
// fast path that must give FindAttribute's answers
// for every name and index. Compared over the repository's corpus, the
// real documents of the benchmarks where the machine has them, and random
// lists in start tags and processing instructions.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/core/EntityEscaping.h"
#include "markup/read/DocumentReader.h"

namespace zarvo {
namespace {

// FindAttribute's answer for name (index when name is null), as the
// readers give it: the value decoded when it holds a "&"; "-" for none.
std::string Grammar(const MarkupDocument& doc, int32_t listStart,
                    const char* name, int32_t index) {
  MarkupScanner scanner = doc.ScannerAt(listStart);
  if (!MarkupDocument::FindAttribute(scanner, name, index)) return "-";
  const std::string token(
      scanner.Text + scanner.TokenStart,
      static_cast<size_t>(scanner.TokenEnd - scanner.TokenStart + 1));
  if (name == nullptr || token.find('&') == std::string::npos) return token;
  return UnescapeText(token.data(), static_cast<int32_t>(token.size()));
}

// The readers' answer, through one reader kept over the document as the
// component keeps it: the inline paths of the main element's tag where
// they answer (the held one from spans already read, then the one that
// reads them), which must agree with the general path, asked last.
std::string FastPath(const DocumentReader& reader, const char* name,
                     int32_t index) {
  std::string_view held, quick;
  const bool fromHeld = name != nullptr ? reader.HeldAttribute(name, held)
                                        : reader.HeldAttributeName(index, held);
  const std::string heldAnswer(held);
  const bool answered = name != nullptr ? reader.MainAttribute(name, quick)
                                        : reader.MainAttributeName(index, quick);
  const std::string inlineAnswer(quick);
  std::string decoded;
  const std::string answer(name != nullptr
                               ? reader.Attribute(Target::Main, name, decoded)
                               : reader.AttributeName(index));
  if (fromHeld) EXPECT_EQ(heldAnswer, answer) << "the held path";
  if (answered) EXPECT_EQ(inlineAnswer, answer) << "the inline path";
  // The readers answer the empty text for none; FindAttribute finds no
  // empty name, and an empty value only where the grammar gives one.
  return answer;
}

// Compares both for the tag the cursor names: every index up to one past
// the last, and every name found with variants that match or nearly do.
void CompareTag(const MarkupDocument& doc, const DocumentReader& reader,
                int32_t listStart, const std::string& where) {
  std::vector<std::string> names;
  for (int32_t i = 0;; ++i) {
    const std::string grammar = Grammar(doc, listStart, nullptr, i);
    const std::string fast = FastPath(reader, nullptr, i);
    ASSERT_EQ(fast, grammar == "-" ? "" : grammar) << where << ", index " << i;
    if (grammar == "-") break;
    names.push_back(grammar);
    // The value by the name just answered, as a host's walk asks it.
    const std::string value = Grammar(doc, listStart, grammar.c_str(), 0);
    ASSERT_EQ(FastPath(reader, grammar.c_str(), 0), value == "-" ? "" : value)
        << where << ", name " << grammar << " right after its index";
  }
  std::vector<std::string> probes;
  for (const std::string& n : names) {
    probes.push_back(n);
    probes.push_back(n + "[2]");
    probes.push_back(n + "x");
    if (n.size() > 1) probes.push_back(n.substr(0, n.size() - 1));
    std::string upper = n;
    for (char& c : upper)
      c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    probes.push_back(upper);
  }
  probes.push_back("zz");
  for (const std::string& p : probes) {
    const std::string grammar = Grammar(doc, listStart, p.c_str(), 0);
    ASSERT_EQ(FastPath(reader, p.c_str(), 0), grammar == "-" ? "" : grammar)
        << where << ", name " << p;
  }
}

// Every start tag of the text and every processing instruction at its top
// level, with and without IgnoreNameCase.
void CompareDocument(const std::string& text, const std::string& label) {
  for (int32_t options : {0, static_cast<int32_t>(IgnoreNameCase)}) {
    MarkupDocument doc;
    doc.SetOptions(options);
    if (text.find('\0') == std::string::npos) {
      doc.SetDocumentText(text.c_str());
    } else {
      // Markup that ends at a NUL with text behind it, as a loaded file
      // can bring: no reader may read past the NUL.
      doc.TextForTest().Assign(text);
      doc.ParseDocument();
    }
    const DocumentReader reader(doc);
    for (ElementIndex e = 1; e < DocumentView(doc).Elements().RecordsUsed();
         ++e) {
      doc.CursorForTest().ResetPositions(
          DocumentView(doc).Elements().Record(e).Parent, e, 0);
      CompareTag(doc, reader, DocumentView(doc).Elements().StartOf(e) + 1,
                 label + ", element " + std::to_string(e));
      if (::testing::Test::HasFatalFailure()) return;
    }
    doc.RewindAll();
    int32_t pis = 0;
    while (doc.NextNode(NodeProcessingInstruction) ==
           NodeProcessingInstruction) {
      CompareTag(doc, reader, DocumentView(doc).Cursor().NodeOffset() + 2,
                 label + ", instruction " + std::to_string(pis++));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

bool ReadFile(const std::string& path, std::string& text) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[65536];
  size_t n;
  text.clear();
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  fclose(f);
  return true;
}

TEST(AttributeLists, ReadersGiveTheGrammarsAnswersOnTheCorpus) {
  const std::string source = ZARVO_SOURCE_DIR;
  const char* files[] = {
      "/fuzz/corpus/parse_read/declared.xml",
      "/fuzz/corpus/parse_read/malformed.xml",
      "/fuzz/corpus/parse_read/names.xml",
      "/fuzz/corpus/parse_read/nested.xml",
      "/fuzz/corpus/parse_read/references.xml",
      "/fuzz/corpus/parse_read/toplevel.xml",
  };
  int read = 0;
  for (const char* f : files) {
    std::string text;
    if (!ReadFile(source + f, text)) continue;
    ++read;
    CompareDocument(text, f);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(read, 0) << "no corpus file under " << source;
  // The real documents of the benchmarks, where installed.
  const char* real[] = {"/usr/share/mime/packages/freedesktop.org.xml",
                        "/usr/share/gir-1.0/GLib-2.0.gir",
                        "/usr/share/xml/iso-codes/iso_3166-2.xml",
                        "/usr/share/xml/iso-codes/iso_639-3.xml"};
  for (const char* f : real) {
    std::string text;
    if (ReadFile(f, text)) CompareDocument(text, f);
    if (HasFatalFailure()) return;
  }
}

TEST(AttributeLists, ReadersGiveTheGrammarsAnswersOnRandomLists) {
  // Items that take every branch of the grammar: names, "=", quoted and
  // unquoted values, references, a tag's end in every spelling, blanks,
  // unclosed quotes and name followers; more than 16 attributes take the
  // hashed lookup.
  const char* items[] = {"a",   "b",         "ab",    "A",   "=",  "\"v\"",
                         "'w'", "\"&amp;\"", "&lt;",  " ",   "\t", "x[1]",
                         "c=d", "=\"\"",     "q",     "e",   "\n", "a",
                         "b",   "=",         "\"1\"", "'2'", "ab", "e"};
  // Rare items: they end the list or leave a quote open.
  const char* rare[] = {"/", ">", "?", "\"", "'", "/>", "?>"};
  std::mt19937 random(27);
  for (int round = 0; round < 20000; ++round) {
    std::string list;
    const int count = static_cast<int>(random() % (round % 10 == 0 ? 120 : 14));
    for (int i = 0; i < count; ++i) {
      list += random() % 40 == 0
                  ? rare[random() % (sizeof rare / sizeof rare[0])]
                  : items[random() % (sizeof items / sizeof items[0])];
      if (random() % 2 == 0) list += ' ';
    }
    CompareDocument("<r><t " + list + "></r>", "element list " + list);
    if (HasFatalFailure()) return;
    CompareDocument("<r/><?t " + list + "?>", "instruction list " + list);
    if (HasFatalFailure()) return;
  }
}

// A start tag of about `length` bytes, mostly of the usual shape:
// name="value" or name='value' behind blanks of every kind, or right
// behind the closing quote; values that hold ">", "/", "=", "?", blanks,
// the other quote and "&"; now and then an item the usual shape does not
// take ("=" without a value, a bare name, an unquoted value, blanks around
// "=", a stray or unclosed quote).
std::string UsualTag(std::mt19937& random, size_t length) {
  const char* tagNames[] = {"t", "iso_639_3_entry", "parameter", "a:b"};
  const char* names[] = {"a",    "id",   "x:y",       "transfer-ownership",
                         "name", "A_1.b", "c:identifier", "abcdefghijklmnopq"};
  const char* blanks[] = {" ",  " ",    " ",      "\t",        "\n",
                          "\r", "\r\n", "\n\t\t", "\n              ", "  "};
  const char* parts[] = {"v", "Ghotuo", "a b", ">",  "/", "/>",     "=",
                         "?", "'",      "\"",  "&amp;", "&", "\t", "x-y.z",
                         " ", "\n",     "%s",  "0123456789abcdef"};
  const char* odd[] = {"=",      "b",       "b=",  "b=v",   "b =\"v\"",
                       "b= 'v'", "\"",      "'",   "b=\"\"", "=\"v\"",
                       "b='v",   "b=\"v\"/"};
  auto pick = [&random](const auto& list) {
    return list[random() % (sizeof list / sizeof list[0])];
  };
  std::string tag = std::string("<") + pick(tagNames);
  while (tag.size() < length) {
    const char last = tag.back();
    if ((last != '"' && last != '\'') || random() % 3 != 0) tag += pick(blanks);
    if (random() % 20 == 0) {
      tag += pick(odd);
      continue;
    }
    tag += pick(names);
    const char quote = random() % 3 == 0 ? '\'' : '"';
    tag += '=';
    tag += quote;
    const int count = static_cast<int>(random() % (random() % 8 == 0 ? 24 : 4));
    for (int i = 0; i < count; ++i) {
      const char* part = pick(parts);
      // The closing quote inside a value only now and then.
      if (part[0] == quote && part[1] == '\0' && random() % 4 != 0) continue;
      tag += part;
    }
    tag += quote;
  }
  const char* ends[] = {">", "/>", " >", " />", "\n/>", "\t>", "?>"};
  return tag + pick(ends);
}

TEST(AttributeLists, ReadersGiveTheGrammarsAnswersOnUsualTags) {
  // Tags of about 16, 64, 128 and 256 bytes and of any length up to 320,
  // several to a document with text of any length between them, so that
  // they begin at every alignment and some cross a page; some documents
  // end inside their last tag, or hold a NUL in it with the rest of the
  // tag behind the NUL.
  const size_t lengths[] = {16, 64, 128, 256};
  std::mt19937 random(28);
  for (int round = 0; round < 3000; ++round) {
    std::string text = "<r>";
    const int tags = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < tags; ++i) {
      text.append(random() % 16, i % 2 == 0 ? 'x' : ' ');
      const size_t length = random() % 3 == 0
                                ? random() % 320
                                : lengths[random() % 4] - 8 + random() % 16;
      text += UsualTag(random, length);
    }
    switch (random() % 6) {
      case 0: {
        // The text ends inside the last tag.
        const size_t cut = text.rfind('<') + 2;
        text.resize(cut + random() % (text.size() - cut));
        break;
      }
      case 1: {
        // A NUL inside the last tag, and the tag and more markup behind it.
        const size_t cut = text.rfind('<') + 2;
        text.insert(cut + random() % (text.size() - cut), 1, '\0');
        text += "\" '/><e f=\"g\"/></r>";
        break;
      }
      default:
        text += "</r>";
    }
    CompareDocument(text, "tags " + text);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace zarvo
