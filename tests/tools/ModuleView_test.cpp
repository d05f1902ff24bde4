// tests/tools/ModuleView_test.cpp
// check's walk through the slots: each repair of the module at the offset
// where its markup begins, behind nodes of every kind (short ones too),
// and a walk that keeps its place on every document of the corpora.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ModuleView.h"
#include "zarvo/document.hpp"

namespace zarvo_tool {
namespace {

struct Expected {
  RepairKind Kind;
  size_t Offset;
};

ModuleView ViewOf(zarvo::Document& doc, const std::string& text) {
  doc->SetDocumentText(text.c_str());
  return ReadModuleView(doc.operator->(), text);
}

TEST(ModuleViewTest, PlacesEachRepairWhereItsMarkupBegins) {
  using K = RepairKind;
  const std::pair<std::string, std::vector<Expected>> cases[] = {
      {"<a><b></a>", {{K::NotEnded, 3}}},
      {"<a></b></a>", {{K::StrayEndTag, 3}}},
      {"<r/>\n<s/>", {{K::SecondTopLevel, 5}}},
      {"<a><1></a>", {{K::Malformed, 3}}},
      {"</x><r/>", {{K::StrayEndTag, 0}}},
      // Behind text, blanks, references, CDATA, comments, instructions and
      // a document type declaration with an internal subset.
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \">\">]>\n<r a='>'>t "
       "&amp; "
       "<![CDATA[<x>]]><!--<y>--><?p <z>?>\n  <q></b></q></r>",
       {{K::StrayEndTag, 110}}},
      // Nodes shorter than their markup characters: "<!-->", "<?>" and
      // "<![C]]>" are whole nodes to the module.
      {"<r><!--><x></r>", {{K::NotEnded, 8}}},
      {"<r><?><x></r>", {{K::NotEnded, 6}}},
      {"<r><![C]]><x></r>", {{K::NotEnded, 10}}},
      // Deep content: each level's end tag is passed by its own '>'.
      {"<a><b><c>t</c></b ></a><d></e></d>",
       {{K::SecondTopLevel, 23}, {K::StrayEndTag, 26}}},
      {"<a b='</a>'><c></a>", {{K::NotEnded, 12}}},
  };
  zarvo::Module module = zarvo::Module::Linked();
  zarvo::Document doc = module.NewDocument();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const ModuleView view = ViewOf(doc, c.first);
    EXPECT_TRUE(view.Tracked);
    ASSERT_EQ(view.Repairs.size(), c.second.size());
    for (size_t i = 0; i < c.second.size(); ++i) {
      EXPECT_EQ(view.Repairs[i].Kind, c.second[i].Kind) << view.Repairs[i].What;
      EXPECT_EQ(view.Repairs[i].Offset, c.second[i].Offset)
          << view.Repairs[i].What;
    }
  }
}

TEST(ModuleViewTest, KeepsAThousandRepairsAndCountsTheRest) {
  std::string text = "<r/>";
  for (int i = 0; i < 1200; ++i) text += "</x>";
  zarvo::Module module = zarvo::Module::Linked();
  zarvo::Document doc = module.NewDocument();
  const ModuleView view = ViewOf(doc, text);
  EXPECT_EQ(view.Repairs.size(), MaxRepairs);
  EXPECT_EQ(view.MoreRepairs, 200u);
  EXPECT_EQ(view.Repairs.back().Offset, 4u + 4 * 999);
}

std::vector<std::string> CorpusFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const char* directory :
       {ZARVO_SOURCE_DIR "/fuzz/corpus", ZARVO_SOURCE_DIR "/tests/e2e/data",
        ZARVO_SOURCE_DIR "/examples", "/usr/share/xml/iso-codes"}) {
    std::error_code error;
    if (!fs::is_directory(directory, error)) continue;
    for (const auto& entry :
         fs::recursive_directory_iterator(directory, error)) {
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
  }
  return files;
}

TEST(ModuleViewTest, KeepsItsPlaceOnEveryDocumentOfTheCorpora) {
  zarvo::Module module = zarvo::Module::Linked();
  zarvo::Document doc = module.NewDocument();
  long files = 0;
  for (const std::string& file : CorpusFiles()) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)),
                           std::istreambuf_iterator<char>());
    if (text.find('\0') != std::string::npos)
      continue;  // the module's text ends there
    SCOPED_TRACE(file);
    ++files;
    const ModuleView view = ViewOf(doc, text);
    EXPECT_TRUE(view.Tracked);
    for (const Repair& repair : view.Repairs) {
      const std::string at = text.substr(repair.Offset, 2);
      if (repair.Kind == RepairKind::StrayEndTag) {
        EXPECT_EQ(at, "</") << repair.What;
      } else {
        EXPECT_EQ(at.substr(0, 1), "<") << repair.What;
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace zarvo_tool
