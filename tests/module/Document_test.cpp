// zarvo/document.hpp against the built module: whole answers across the
// buffer growth, load failures, arguments, and who releases and unloads
// what, and when.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/DebugCapture.h"
#include "tests/support/ModuleLoader.h"
#include "zarvo/document.hpp"

using zarvo_test::DebugBreakCounter;
using zarvo_test::DebugOutputCapture;
using zarvo_test::LoadedModule;
using zarvo_test::ModulePath;

namespace {

// Keeps the trailing separator, so a file name can be appended directly: "C:/t/a.exe" gives
// "C:/t/". Without a separator, npos + 1 wraps to 0 and the result is empty.
std::string Directory(const std::string& path) {
  return path.substr(0, path.find_last_of("/\\") + 1);
}

// A shared library that is not the module (no exports of its name), built
// beside the test program.
std::string OtherLibraryPath() {
#if defined(_WIN32)
  // Only the file name of the build-time path is used; the directory comes from the running test
  // program.
  std::string built = ZARVO_OTHER_LIBRARY_PATH;
  return Directory(zarvo_test::ExecutablePath()) +
         built.substr(built.find_last_of("/\\") + 1);
#else
  return ZARVO_OTHER_LIBRARY_PATH;
#endif
}

// MARK: Text answers across the growth boundaries

// One reader and a document whose answer to it is `value` plus a fixed
// text around it.
struct ReaderCase {
  // Markup builds the document from the value, Navigate moves to the place the reader looks at,
  // Answer calls the reader, and Expected gives the whole text it has to return. Name only labels
  // failures.
  const char* Name;
  // For SubDocument this is 7, the bytes of <e></e>, so a 100-byte answer needs a 93-byte value.
  size_t Around;       // bytes the answer has besides the value
  size_t LeastValue;   // names are never empty
  std::function<std::string(const std::string&)> Markup;
  std::function<void(zarvo::Document&)> Navigate;
  std::function<std::string(const zarvo::Document&)> Answer;
  std::function<std::string(const std::string&)> Expected;
};

void Main(zarvo::Document& d) { d->NextElement("e"); }
// The child step works from the current element, so r has to be reached first.
void Child(zarvo::Document& d) {
  d->NextElement("r");
  d->NextChildElement("e");
}
std::string Same(const std::string& v) { return v; }

std::vector<ReaderCase> ReaderCases() {
  return {
      {"Text", 0, 0, Same, [](zarvo::Document&) {},
       [](const zarvo::Document& d) { return d.Text(); },
       Same},
      {"ElementName", 0, 1, [](const std::string& v) { return "<" + v + "/>"; },
       [](zarvo::Document& d) { d->NextElement(nullptr); },
       [](const zarvo::Document& d) { return d.ElementName(); },
       Same},
      {"ChildName", 0, 1,
       [](const std::string& v) { return "<r><" + v + "/></r>"; },
       [](zarvo::Document& d) {
         // The child's name is the generated value, so the table cannot spell it out; null takes
         // the next element whatever its name.
         d->NextElement("r");
         d->NextChildElement(nullptr);
       },
       [](const zarvo::Document& d) { return d.ChildName(); },
       Same},
      {"ElementText", 0, 0, [](const std::string& v) { return "<e>" + v + "</e>"; },
       Main,
       [](const zarvo::Document& d) { return d.ElementText(); },
       Same},
      {"ChildText", 0, 0,
       [](const std::string& v) { return "<r><e>" + v + "</e></r>"; }, Child,
       [](const zarvo::Document& d) { return d.ChildText(); },
       Same},
      {"Attribute", 0, 0,
       [](const std::string& v) { return "<e a=\"" + v + "\"/>"; }, Main,
       [](const zarvo::Document& d) { return d.Attribute("a"); },
       Same},
      {"ChildAttribute", 0, 0,
       [](const std::string& v) { return "<r><e a=\"" + v + "\"/></r>"; }, Child,
       [](const zarvo::Document& d) {
         return d.ChildAttribute(std::string("a"));
       },
       Same},
      {"AttributeNames", 0, 1,
       [](const std::string& v) { return "<e " + v + "=\"1\" z=\"2\"/>"; }, Main,
       [](const zarvo::Document& d) {
         // The second attribute shows that the names are split properly. A wrong list becomes a
         // text with parentheses, which can never equal a value made of letters.
         std::vector<std::string> names = d.AttributeNames();
         return names.size() == 2 && names[1] == "z" ? names[0]
                                                     : std::string("(wrong list)");
       },
       Same},
      {"InnerMarkup", 0, 0, [](const std::string& v) { return "<e>" + v + "</e>"; },
       Main,
       [](const zarvo::Document& d) { return d.InnerMarkup(); },
       Same},
      {"SubDocument", 7, 0, [](const std::string& v) { return "<e>" + v + "</e>"; },
       Main,
       [](const zarvo::Document& d) { return d.SubDocument(); },
       [](const std::string& v) { return "<e>" + v + "</e>"; }},
      {"ChildSubDocument", 7, 0,
       [](const std::string& v) { return "<r><e>" + v + "</e></r>"; }, Child,
       [](const zarvo::Document& d) {
         return d.ChildSubDocument();
       },
       [](const std::string& v) { return "<e>" + v + "</e>"; }},
  };
}

}  // namespace

// Runs each reader at answer sizes one byte below, at and above the first buffer size and its
// double, then at 1 MiB. The sizes count the answer's bytes, not the value's, so readers with text
// around the value meet the same boundaries.
TEST(DocumentLayer, EveryReaderAnswersWholeAcrossTheBufferBoundaries) {
  const size_t first = static_cast<size_t>(zarvo::FirstTextBuffer);
  const size_t lengths[] = {0,         1,         first - 1, first,
                            first + 1, 2 * first - 1, 2 * first, 2 * first + 1,
                            size_t{1} << 20};
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  for (const ReaderCase& reader : ReaderCases()) {
    for (size_t length : lengths) {
      // Skips sizes the reader cannot produce. This also protects the subtraction below: for
      // SubDocument at length 0, 0 - 7 would wrap to a huge size_t.
      if (length < reader.Around + reader.LeastValue) continue;
      SCOPED_TRACE(std::string(reader.Name) + " answer of " +
                   std::to_string(length) + " bytes");
      // Names take letters; data and values a pattern that shows a shift.
      std::string value;
      for (size_t i = 0; i < length - reader.Around; ++i)
        value += static_cast<char>('a' + i % 26);
      zarvo::Document d = module.NewDocument();
      d.Parse(reader.Markup(value));
      reader.Navigate(d);
      std::string answer = reader.Answer(d);
      EXPECT_EQ(answer.size(), length);
      // Comparing to a bool keeps a failure from printing up to a megabyte of text twice.
      EXPECT_TRUE(answer == reader.Expected(value));
    }
  }
}

TEST(DocumentLayer, AHundredMegabyteDocumentReadsWholeThroughText) {
  std::string markup = "<r>";
  // Each item is 38 bytes, so the loop stops after 2,631,579 of them at 100,000,005 bytes, and the
  // closing tag makes 100,000,009. The CR LF pairs have to come back unchanged as well.
  const std::string item = "<item n=\"42\">0123456789abcdef</item>\r\n";
  while (markup.size() < 100u * 1000 * 1000) markup += item;
  markup += "</r>";
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  zarvo::Document d = module.NewDocument();
  ASSERT_TRUE(d.Parse(markup));
  std::string text = d.Text();
  EXPECT_EQ(text.size(), markup.size());
  EXPECT_TRUE(text == markup);
}

// MARK: Loading

TEST(DocumentLayer, LoadingAnythingButTheModuleThrowsSayingWhy) {
  const std::string text = "not-a-module.txt";
  FILE* f = std::fopen(text.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("this is not a shared library\n", f);
  std::fclose(f);
  // Says is a fragment that the error's message has to contain, not the whole message.
  struct Case {
    std::string Path;
    std::string Says;
  } cases[] = {
      {"no-such-dir/no-such-module", "cannot load the module no-such-dir/"},
      {text, "cannot load the module " + text + ": "},
      {OtherLibraryPath(), " does not export CreateComponent and SetDLLRegistry"},
      {"", "no path given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    try {
      // Returning normally leads to the failure below. An exception of another type is not caught
      // here and fails the test too.
      zarvo::Module::Load(c.Path);
      ADD_FAILURE() << "loaded";
    } catch (const zarvo::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos)
          << e.what();
    }
  }
  // A library without the exports is unloaded again.
  EXPECT_FALSE(LoadedModule::IsResident(OtherLibraryPath()));
  std::remove(text.c_str());
}

TEST(DocumentLayer, TheDefaultPathIsTheModuleBesideTheExecutable) {
  EXPECT_EQ(zarvo::Module::DefaultPath(),
            Directory(zarvo_test::ExecutablePath()) + zarvo::Module::FileName());
}

TEST(DocumentLayer, CreatingWithoutAModuleOrAComponentThrows) {
  // A default-constructed Module has no library behind it, so both calls have to throw rather than
  // go through a missing function.
  EXPECT_THROW(zarvo::Module().NewDocument(), zarvo::Error);
  EXPECT_THROW(zarvo::Module().SetRegistryPath(), zarvo::Error);
  // Stands in for a module that refuses every request: the null component has to surface as an
  // Error, not as an empty Document.
  auto none = [](int32_t, uint32_t) -> zarvo::IComponent* { return nullptr; };
  auto registry = [](const char*) -> int32_t { return 0; };
  zarvo::Module refusing = zarvo::Module::Linked(none, registry);
  EXPECT_THROW(refusing.NewDocument(), zarvo::Error);
}

TEST(DocumentLayer, SetRegistryPathReachesTheModule) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  // Starts after the load, so the text it collects comes from the call below. The missing file's
  // message proves that the path arrived.
  DebugOutputCapture capture;
  module.SetRegistryPath(std::string("no-such-dir/host.ini"));
  EXPECT_NE(capture.Finish().find("Registry file not exist"), std::string::npos);
}

// MARK: Arguments

TEST(DocumentLayer, AStringViewIsTerminatedAtItsEnd) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  zarvo::Document d = module.NewDocument();
  // The view covers the first 10 bytes and has no terminator of its own; <s/> follows directly in
  // storage. If the raw pointer were passed on, the document would take in <s/> too. The name view
  // below tests the same with "ab" cut to "a".
  const char storage[] = "<r a=\"1\"/><s/>";
  EXPECT_TRUE(d.Parse(std::string_view(storage, 10)));  // "<r a="1"/>"
  EXPECT_EQ(d.Text(), "<r a=\"1\"/>");
  d->NextElement(nullptr);
  EXPECT_EQ(d.Attribute(std::string_view("ab", 1)), "1");
}

TEST(DocumentLayer, AnEmbeddedNulIsRefusedBeforeTheCall) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  zarvo::Document d = module.NewDocument();
  ASSERT_TRUE(d.Parse("<r a=\"1\"/>"));
  // The explicit length, 4 + 1 + 4 bytes, keeps what follows the NUL. Read as a C string it would
  // end after <s/>, which would parse and replace the document.
  const std::string withNul("<s/>\0<t/>", 9);
  EXPECT_THROW(d.Parse(withNul), zarvo::Error);
  EXPECT_THROW(d.Parse(std::string_view(withNul)), zarvo::Error);
  EXPECT_EQ(d.Text(), "<r a=\"1\"/>");  // unchanged
  d->NextElement("r");
  EXPECT_THROW(d.Attribute(std::string("a\0b", 3)), zarvo::Error);
  EXPECT_EQ(d.Attribute(nullptr), "");  // null passes: the slot's own answer
}

// MARK: Ownership

TEST(DocumentLayer, MovesHandOverTheComponentAndEachIsReleasedOnce) {
  // Both watchers are declared outside the block, so they also see the releases and the unload at
  // its end.
  DebugBreakCounter breaks;
  DebugOutputCapture capture;
  {
    zarvo::Module module = zarvo::Module::Load(ModulePath());
    zarvo::Document first = module.NewDocument(1);
    ASSERT_TRUE(first.Parse("<first/>"));
    zarvo::IXmlDocument* component = first.Get();

    zarvo::Document second(std::move(first));
    // A moved-from Document holds nothing, so its destructor has no component to release a second
    // time.
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), component);

    zarvo::Document third = module.NewDocument(3);
    third = std::move(second);  // releases third's own component first
    EXPECT_FALSE(second);
    EXPECT_EQ(third.Get(), component);
    EXPECT_EQ(third.Text(), "<first/>");

    first = module.NewDocument(4);  // a moved-from Document takes a new one
    EXPECT_EQ(first.Text(), "");
  }
  // Unloaded with nothing alive (no leak report) and no released component
  // called (no debugger break).
  EXPECT_EQ(capture.Finish(), "");
  EXPECT_EQ(breaks.Count(), 0);
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
}

TEST(DocumentLayer, DocumentsKeepTheModuleLoadedAfterTheModuleHandleGoes) {
  DebugOutputCapture capture;
  {
    zarvo::Document kept;
    {
      zarvo::Module module = zarvo::Module::Load(ModulePath());
      kept = module.NewDocument();
    }
    // The handle is gone by now, so kept alone holds the module. Its end has to release the
    // component before the library unloads, or the leak report would show up in capture.
    EXPECT_TRUE(LoadedModule::IsResident(ModulePath()));
    EXPECT_TRUE(kept.Parse("<still/>"));
    EXPECT_EQ(kept.Text(), "<still/>");
  }
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
  EXPECT_EQ(capture.Finish(), "");
}

TEST(DocumentLayer, TheModuleOutlivesItsDocumentsAndUnloadsWithItsLastCopy) {
  DebugOutputCapture capture;
  {
    zarvo::Module module = zarvo::Module::Load(ModulePath());
    zarvo::Module copy = module;
    { zarvo::Document d = module.NewDocument(); }
    // Drops one of two holders; the library stays mapped because copy still refers to it.
    module = zarvo::Module();
    EXPECT_TRUE(LoadedModule::IsResident(ModulePath()));
    zarvo::Document again = copy.NewDocument();  // still usable
    EXPECT_TRUE(again.Parse("<again/>"));
  }
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
  EXPECT_EQ(capture.Finish(), "");
}

TEST(DocumentLayer, ARawComponentLeftAliveIsReportedWhenTheLastHolderGoes) {
  DebugOutputCapture capture;
  {
    zarvo::Module module = zarvo::Module::Load(ModulePath());
    // The raw pointer is deliberately not kept or released, so this component is still alive at
    // the unload. Its creator number 77 is the 0x0000004d looked for in the report.
    ASSERT_NE(module.CreateComponent(zarvo::XmlDocumentComponentID, 77), nullptr);
    zarvo::Document d = module.NewDocument();
    module = zarvo::Module();
    EXPECT_EQ(capture.Finish(), "");  // d still holds the module
    // A second capture separates what the unload writes from the silence checked just before.
    DebugOutputCapture atUnload;
    // Assigning an empty Document releases d's component and then the last hold on the module,
    // which triggers the report.
    d = zarvo::Document();
    EXPECT_NE(atUnload.Finish().find("CreatorID:0x0000004d"), std::string::npos);
  }
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
}
