// tests/tools/StartTag_test.cpp
// The tool's reading of start tags, which the edits without a slot of
// their own rebuild, held to the module's reading (GetAttributeNameAt) on
// every element of real documents and of the fuzz corpora.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StartTag.h"
#include "WellFormed.h"
#include "zarvo/document.hpp"

namespace zarvo_tool {
namespace {

std::vector<std::string> CorpusFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  const auto addDirectory = [&](const fs::path& directory,
                                const char* extension) {
    std::error_code error;
    if (!fs::is_directory(directory, error)) return;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(directory, error)) {
      if (entry.is_regular_file() &&
          (extension == nullptr || entry.path().extension() == extension))
        files.push_back(entry.path().string());
    }
  };
  addDirectory(ZARVO_SOURCE_DIR "/fuzz/corpus", nullptr);
  addDirectory("/usr/share/gir-1.0", ".gir");
  addDirectory("/usr/share/xml/iso-codes", ".xml");
  addDirectory("/usr/share/xml/docbook/stylesheet/docbook-xsl/fo", ".xsl");
  const char* mime = "/usr/share/mime/packages/freedesktop.org.xml";
  if (fs::exists(mime)) files.push_back(mime);
  return files;
}

std::vector<std::string> NamesInTag(const std::string& markup,
                                    const StartTag& tag) {
  std::vector<std::string> names;
  for (const TagAttribute& a : tag.Attributes)
    names.push_back(markup.substr(a.NameBegin, a.NameEnd - a.NameBegin));
  return names;
}

TEST(StartTagTest, ReadsAttributesAsTheModuleDoes) {
  zarvo::Module module = zarvo::Module::Linked();
  long elements = 0, files = 0;
  for (const std::string& file : CorpusFiles()) {
    zarvo::Document doc = module.NewDocument();
    doc.Load(file);
    SCOPED_TRACE(file);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in),
                            std::istreambuf_iterator<char>()};
    const bool xmlWellFormed = CheckWellFormed(bytes).WellFormed;
    ++files;
    int depth = 0;
    doc->RewindAll();
    while (true) {
      if (doc->NextElement(nullptr)) {
        ++elements;
        const std::string markup = doc.SubDocument();
        StartTag tag;
        if (ReadStartTag(markup, tag)) {
          EXPECT_EQ(NamesInTag(markup, tag), doc.AttributeNames())
              << markup.substr(0, tag.End);
          EXPECT_EQ(markup.substr(1, tag.NameEnd - 1), doc.ElementName());
        } else {
          // Only a file that is not well-formed XML may hold a tag the tool
          // does not read (the tool then refuses to rebuild that element);
          // the module may still read it without a repair (<r a="x<y"/>).
          EXPECT_FALSE(xmlWellFormed) << markup.substr(0, 200);
        }
        doc->Descend();
        ++depth;
      } else if (depth > 0) {
        doc->Ascend();
        --depth;
      } else {
        break;
      }
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(elements, 0);
  RecordProperty("files", static_cast<int>(files));
  RecordProperty("elements", static_cast<int>(elements));
}

TEST(StartTagTest, TakesOnlyTagsWrittenAsXml) {
  struct Case {
    const char* Markup;
    bool Read;
    size_t Attributes;
  };
  const Case cases[] = {
      {"<a>", true, 0},
      {"<a/>", true, 0},
      {"<a x=\"1\" y='2'>", true, 2},
      {"<a\n    x = \"1>2\"\n    y='\"'\n/>", true,
       2},  // ">" and quotes in values
      {"<p:a xml:lang='en' >", true, 1},
      {"<a x=1>", false, 0},           // no quotes
      {"<a selected>", false, 0},      // no value
      {"<a x=\"1\"y='2'>", false, 0},  // no blank between attributes
      {"<a x=\"<\">", false, 0},
      {"<a x=\"1\"", false, 0},  // not closed
      {"<a / >", false, 0},
      {"< a>", false, 0},
      {"<1a>", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    StartTag tag;
    ASSERT_EQ(ReadStartTag(c.Markup, tag), c.Read);
    if (c.Read) {
      EXPECT_EQ(tag.Attributes.size(), c.Attributes);
      EXPECT_EQ(tag.End, std::string(c.Markup).size());
    }
  }
}

}  // namespace
}  // namespace zarvo_tool
