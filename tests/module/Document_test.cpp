// zarvo/document.hpp against the built module: whole answers across the
// buffer growth, load failures, arguments, and who releases and unloads
// what, and when.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

// Keeps the trailing separator, so a file name can be appended directly. Without a separator, npos
// + 1 wraps to 0 and the answer is empty.
std::string Directory(const std::string& path) {
  return path.substr(0, path.find_last_of("/\\") + 1);
}

// A shared library that is not the module (no exports of its name), built
// beside the test program.
std::string OtherLibraryPath() {
#if defined(_WIN32)
  // Only the file name of the built path is used, joined to the directory in which the test
  // program is now running.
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
  const char* Name;
  // The test subtracts this from the wanted answer length to size the value: 7 for SubDocument,
  // the bytes of "<e>" and "</e>".
  size_t Around;      // bytes the answer has besides the value
  // The length loop skips answers that would need a shorter value than this.
  size_t LeastValue;  // names are never empty
  // Builds the document around the value. Navigate then moves the cursor to where Answer reads.
  std::function<std::string(const std::string&)> Markup;
  std::function<void(zarvo::Document&)> Navigate;
  std::function<std::string(const zarvo::Document&)> Answer;
  std::function<std::string(const std::string&)> Expected;
};

// Makes the top-level e the main element, for readers of the current element.
void Main(zarvo::Document& d) {
  d->NextElement("e");
}
// Leaves r as main and e as its child, for the readers that answer about the child.
void Child(zarvo::Document& d) {
  d->NextElement("r");
  d->NextChildElement("e");
}
// Used both as markup and as expected answer where the value stands alone.
std::string Same(const std::string& v) {
  return v;
}

// Each row puts the value where just one reader will find it, so a failing trace names the reader
// whose growth is at fault.
std::vector<ReaderCase> ReaderCases() {
  return {
      {"Text", 0, 0, Same, [](zarvo::Document&) {},
       [](const zarvo::Document& d) { return d.Text(); }, Same},
      {"ElementName", 0, 1, [](const std::string& v) { return "<" + v + "/>"; },
       [](zarvo::Document& d) { d->NextElement(nullptr); },
       [](const zarvo::Document& d) { return d.ElementName(); }, Same},
      {"ChildName", 0, 1,
       [](const std::string& v) { return "<r><" + v + "/></r>"; },
       [](zarvo::Document& d) {
         d->NextElement("r");
         d->NextChildElement(nullptr);
       },
       [](const zarvo::Document& d) { return d.ChildName(); }, Same},
      {"ElementText", 0, 0,
       [](const std::string& v) { return "<e>" + v + "</e>"; }, Main,
       [](const zarvo::Document& d) { return d.ElementText(); }, Same},
      {"ChildText", 0, 0,
       [](const std::string& v) { return "<r><e>" + v + "</e></r>"; }, Child,
       [](const zarvo::Document& d) { return d.ChildText(); }, Same},
      {"Attribute", 0, 0,
       [](const std::string& v) { return "<e a=\"" + v + "\"/>"; }, Main,
       [](const zarvo::Document& d) { return d.Attribute("a"); }, Same},
      {"ChildAttribute", 0, 0,
       [](const std::string& v) { return "<r><e a=\"" + v + "\"/></r>"; },
       Child,
       [](const zarvo::Document& d) {
         return d.ChildAttribute(std::string("a"));
       },
       Same},
      {"AttributeNames", 0, 1,
       [](const std::string& v) { return "<e " + v + "=\"1\" z=\"2\"/>"; },
       Main,
       [](const zarvo::Document& d) {
         // The second name must follow the long first one. Otherwise a text is returned that
         // cannot equal the value, since it has characters outside a to z.
         std::vector<std::string> names = d.AttributeNames();
         return names.size() == 2 && names[1] == "z"
                    ? names[0]
                    : std::string("(wrong list)");
       },
       Same},
      {"InnerMarkup", 0, 0,
       [](const std::string& v) { return "<e>" + v + "</e>"; }, Main,
       [](const zarvo::Document& d) { return d.InnerMarkup(); }, Same},
      {"SubDocument", 7, 0,
       [](const std::string& v) { return "<e>" + v + "</e>"; }, Main,
       [](const zarvo::Document& d) { return d.SubDocument(); },
       [](const std::string& v) { return "<e>" + v + "</e>"; }},
      {"ChildSubDocument", 7, 0,
       [](const std::string& v) { return "<r><e>" + v + "</e></r>"; }, Child,
       [](const zarvo::Document& d) { return d.ChildSubDocument(); },
       [](const std::string& v) { return "<e>" + v + "</e>"; }},
  };
}

}  // namespace

// Runs every reader at every length with a fresh document each time, so no cursor or text carries
// over between cases.
TEST(DocumentLayer, EveryReaderAnswersWholeAcrossTheBufferBoundaries) {
  const size_t first = static_cast<size_t>(zarvo::FirstTextBuffer);
  // One byte below, at and above the first buffer size and its double, where an off-by-one over
  // the terminator would show, then a mebibyte for repeated growth.
  const size_t lengths[] = {0,
                            1,
                            first - 1,
                            first,
                            first + 1,
                            2 * first - 1,
                            2 * first,
                            2 * first + 1,
                            size_t{1} << 20};
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  for (const ReaderCase& reader : ReaderCases()) {
    for (size_t length : lengths) {
      // SubDocument, with 7 bytes around the value, skips lengths 0 and 1. ElementName skips only
      // 0. This also keeps the unsigned subtraction below from wrapping.
      if (length < reader.Around + reader.LeastValue) continue;
      SCOPED_TRACE(std::string(reader.Name) + " answer of " +
                   std::to_string(length) + " bytes");
      // Names take letters; data and values a pattern that shows a shift.
      std::string value;
      // Repeats a to z, so text that is shifted or joined at the wrong place differs from what is
      // expected.
      for (size_t i = 0; i < length - reader.Around; ++i)
        value += static_cast<char>('a' + i % 26);
      zarvo::Document d = module.NewDocument();
      d.Parse(reader.Markup(value));
      reader.Navigate(d);
      std::string answer = reader.Answer(d);
      EXPECT_EQ(answer.size(), length);
      // Compared inside EXPECT_TRUE so that a failure does not print two texts of up to a
      // mebibyte.
      EXPECT_TRUE(answer == reader.Expected(value));
    }
  }
}

// Grows the text past 100,000,000 bytes with whole items, then closes the root, so Parse must
// report it well formed and Text must return it unchanged.
TEST(DocumentLayer, AHundredMegabyteDocumentReadsWholeThroughText) {
  std::string markup = "<r>";
  const std::string item = "<item n=\"42\">0123456789abcdef</item>\r\n";
  while (markup.size() < 100u * 1000 * 1000) markup += item;
  markup += "</r>";
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  zarvo::Document d = module.NewDocument();
  ASSERT_TRUE(d.Parse(markup));
  std::string text = d.Text();
  // The size is checked apart from the contents, so a cut-off answer is reported with a short,
  // readable number.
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
  struct Case {
    std::string Path;
    // Only a part of the message. The row for the other library starts with a space because the
    // path comes before it.
    std::string Says;
  } cases[] = {
      {"no-such-dir/no-such-module", "cannot load the module no-such-dir/"},
      {text, "cannot load the module " + text + ": "},
      {OtherLibraryPath(),
       " does not export CreateComponent and SetDLLRegistry"},
      {"", "no path given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    try {
      // Load must throw. Reaching the next line is itself a failure, and a different exception
      // type would escape the catch and fail the test.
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

// Ties DefaultPath to the running program's directory rather than to the current directory.
TEST(DocumentLayer, TheDefaultPathIsTheModuleBesideTheExecutable) {
  EXPECT_EQ(
      zarvo::Module::DefaultPath(),
      Directory(zarvo_test::ExecutablePath()) + zarvo::Module::FileName());
}

TEST(DocumentLayer, CreatingWithoutAModuleOrAComponentThrows) {
  // A default-constructed Module holds nothing, so both calls must throw rather than call through
  // an empty handle.
  EXPECT_THROW(zarvo::Module().NewDocument(), zarvo::Error);
  EXPECT_THROW(zarvo::Module().SetRegistryPath(), zarvo::Error);
  // Lambdas without captures convert to plain function pointers, which lets them stand in for the
  // two module functions.
  auto none = [](int32_t, uint32_t) -> zarvo::IComponent* { return nullptr; };
  auto registry = [](const char*) -> int32_t { return 0; };
  zarvo::Module refusing = zarvo::Module::Linked(none, registry);
  // A null component turns into an exception, so the caller does not receive an empty Document.
  EXPECT_THROW(refusing.NewDocument(), zarvo::Error);
}

// The path names no file, so the module's own complaint in the debug output proves that the call
// arrived.
TEST(DocumentLayer, SetRegistryPathReachesTheModule) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  // Started after loading, so only the output of SetRegistryPath and what follows is searched.
  DebugOutputCapture capture;
  module.SetRegistryPath(std::string("no-such-dir/host.ini"));
  EXPECT_NE(capture.Finish().find("Registry file not exist"),
            std::string::npos);
}

// MARK: Loading files

namespace {

// ASSERT_NE needs a function returning void. On failure it leaves this helper, not the test that
// called it.
void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // Empty bytes still create the file, since opening with "wb" does so and truncates an old one.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// "parent/main/child" by name, "-" for none, read through a stored
// position of the test's own.
std::string Cursor(zarvo::Document& d) {
  // The element name is used only when the current node is an element, so a comment or an empty
  // position reads as "-".
  const std::string main =
      d.NodeType() == zarvo::NodeElement ? d.ElementName() : "-";
  const std::string child = d.ChildName().empty() ? "-" : d.ChildName();
  // Ascend moves the cursor, so the position is stored first and recalled afterwards. A test must
  // not use this position name for itself.
  d.StorePosition("test:cursor");
  // Ascend answers false at the top level, which gives "-" for the parent.
  const std::string parent = d.Ascend() ? d.ElementName() : "-";
  d.RecallPosition("test:cursor");
  return parent + "/" + main + "/" + child;
}

}  // namespace

// Covers three outcomes with five paths: a clean file, two that are read but not well formed, and
// two that cannot be read at all.
TEST(DocumentLayer, LoadTellsWellFormedRepairedAndNotReadApart) {
  WriteFile("load-well-formed.xml", "<r><a/></r>");
  WriteFile("load-repaired.xml", "<r><a></r>");
  WriteFile("load-empty.xml", "");
  // Removes a leftover of that name, so the file is certain to be missing.
  std::remove("load-missing.xml");
  // A directory left by an earlier run would make the mkdir below fail.
  std::remove("load-directory");
  ASSERT_EQ(std::system("mkdir load-directory"), 0);
  struct Case {
    const char* Path;
    zarvo::LoadOutcome Outcome;
    const char* Reason;  // a part of it; "" for none at all
  } cases[] = {
      {"load-well-formed.xml", zarvo::LoadOutcome::WellFormed, ""},
      {"load-repaired.xml", zarvo::LoadOutcome::Repaired, "not well formed"},
      {"load-empty.xml", zarvo::LoadOutcome::Repaired, "the file is empty"},
      {"load-missing.xml", zarvo::LoadOutcome::NotRead, ""},
      {"load-directory", zarvo::LoadOutcome::NotRead, "it is a directory"},
  };
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    zarvo::Document d = module.NewDocument();
    // Gives the document a text and a cursor before loading, so that a failed load can be shown to
    // have changed neither.
    ASSERT_TRUE(d.Parse("<before><x/></before>"));
    d.NextElement("before");
    d.NextChildElement("x");
    const zarvo::LoadResult result = d.Load(c.Path);
    EXPECT_EQ(result.Outcome, c.Outcome);
    // Only WellFormed converts to true. Read() is the wider test and also accepts Repaired.
    EXPECT_EQ(static_cast<bool>(result),
              c.Outcome == zarvo::LoadOutcome::WellFormed);
    EXPECT_EQ(result.Read(), c.Outcome != zarvo::LoadOutcome::NotRead);
    if (c.Outcome == zarvo::LoadOutcome::WellFormed) {
      EXPECT_EQ(result.Reason, "");
    } else {
      // Needed besides the search below: the row for the missing file has an empty Reason, and an
      // empty string is found in any text.
      EXPECT_NE(result.Reason, "");
      EXPECT_NE(result.Reason.find(c.Reason), std::string::npos)
          << result.Reason;
    }
    if (c.Outcome == zarvo::LoadOutcome::NotRead) {
      // The document and the cursor are as they were.
      EXPECT_EQ(d.Text(), "<before><x/></before>");
      EXPECT_EQ(Cursor(d), "-/before/x");
    } else {
      // Once a file has been read, even a repaired one, the old cursor is gone and nothing is
      // selected.
      EXPECT_EQ(Cursor(d), "-/-/-");
    }
  }
  zarvo::Document d = module.NewDocument();
  // A null path must be answered with a reason, not passed on as a file name.
  EXPECT_EQ(d.Load(nullptr).Reason, "no path given");
  const bool asBefore =
      d.Load("load-well-formed.xml");  // still converts to bool
  EXPECT_TRUE(asBefore);
  for (const char* file :
       {"load-well-formed.xml", "load-repaired.xml", "load-empty.xml"})
    std::remove(file);
  EXPECT_EQ(std::system("rmdir load-directory"), 0);
}

// MARK: Editing members

TEST(DocumentLayer, EachEditMemberCallsItsSlotWithItsArguments) {
  using zarvo::Document;
  using zarvo::IXmlDocument;
  struct Case {
    const char* Name;
    const char* Markup;
    // The edit through the Document wrapper. It must have the same effect as Slot, the raw
    // interface call with plain C strings.
    std::function<bool(Document&)> Member;
    std::function<int32_t(IXmlDocument*)> Slot;
  };
  const uint32_t flat = zarvo::NoLineBreak;
  // The value contains "<", so a difference in escaping between the two ways would show in the
  // text.
  const std::string name = "n", value = "v<1";
  // Both views stop before a trailing X. A member that ignored the length would pass "nX" or
  // "v<1X" and its document would differ from the slot's.
  const std::string_view nameView("nX", 1), valueView("v<1X", 3);
  const std::vector<Case> cases = {
      {"AddElementInt", "<r/>",
       [&](Document& d) { return d.AddElementInt(nameView, 7, flat); },
       [&](IXmlDocument* d) { return d->AddElementInt("n", 7, flat); }},
      {"AddElement", "<r/>",
       [&](Document& d) { return d.AddElement(name, valueView, flat); },
       [&](IXmlDocument* d) { return d->AddElement("n", "v<1", flat); }},
      {"InsertElementInt", "<r/>",
       [&](Document& d) { return d.InsertElementInt("n", -2, flat); },
       [&](IXmlDocument* d) { return d->InsertElementInt("n", -2, flat); }},
      {"InsertElement", "<r/>",
       [&](Document& d) { return d.InsertElement(nameView, nullptr, flat); },
       [&](IXmlDocument* d) { return d->InsertElement("n", nullptr, flat); }},
      {"AddChildElementInt", "<r><c/></r>",
       [&](Document& d) { return d.AddChildElementInt("n", 3, flat); },
       [&](IXmlDocument* d) { return d->AddChildElementInt("n", 3, flat); }},
      {"AddChildElement", "<r><c/></r>",
       [&](Document& d) { return d.AddChildElement(nameView, value, flat); },
       [&](IXmlDocument* d) { return d->AddChildElement("n", "v<1", flat); }},
      {"InsertChildElementInt", "<r><c/></r>",
       [&](Document& d) { return d.InsertChildElementInt("n", 4, flat); },
       [&](IXmlDocument* d) { return d->InsertChildElementInt("n", 4, flat); }},
      {"InsertChildElement", "<r><c/></r>",
       [&](Document& d) { return d.InsertChildElement("n", valueView, flat); },
       [&](IXmlDocument* d) {
         return d->InsertChildElement("n", "v<1", flat);
       }},
      {"SetAttributeInt", "<r/>",
       [&](Document& d) { return d.SetAttributeInt(nameView, 5); },
       [&](IXmlDocument* d) { return d->SetAttributeInt("n", 5); }},
      {"SetAttribute", "<r/>",
       [&](Document& d) { return d.SetAttribute(nameView, valueView); },
       [&](IXmlDocument* d) { return d->SetAttribute("n", "v<1"); }},
      {"SetChildAttributeInt", "<r><c/></r>",
       [&](Document& d) { return d.SetChildAttributeInt(name, 6); },
       [&](IXmlDocument* d) { return d->SetChildAttributeInt("n", 6); }},
      {"SetChildAttribute", "<r><c/></r>",
       [&](Document& d) { return d.SetChildAttribute(name, value); },
       [&](IXmlDocument* d) { return d->SetChildAttribute("n", "v<1"); }},
      {"PutAttributeInt", "<r/>",
       [&](Document& d) { return d.PutAttributeInt("n", 8); },
       [&](IXmlDocument* d) { return d->PutAttributeInt("n", 8); }},
      {"PutAttribute", "<r/>",
       [&](Document& d) { return d.PutAttribute("n", valueView); },
       [&](IXmlDocument* d) { return d->PutAttribute("n", "v<1"); }},
      {"PutChildAttributeInt", "<r><c/></r>",
       [&](Document& d) { return d.PutChildAttributeInt("n", 9); },
       [&](IXmlDocument* d) { return d->PutChildAttributeInt("n", 9); }},
      {"PutChildAttribute", "<r><c/></r>",
       [&](Document& d) { return d.PutChildAttribute(nameView, "w"); },
       [&](IXmlDocument* d) { return d->PutChildAttribute("n", "w"); }},
      {"AddSubDocument", "<r/>",
       [&](Document& d) { return d.AddSubDocument("<s a='1'/>"); },
       [&](IXmlDocument* d) { return d->AddSubDocument("<s a='1'/>"); }},
      {"InsertSubDocument", "<r/>",
       [&](Document& d) {
         // A length of 4 covers "<s/>" and leaves out the X.
         return d.InsertSubDocument(std::string_view("<s/>X", 4));
       },
       [&](IXmlDocument* d) { return d->InsertSubDocument("<s/>"); }},
      {"AddChildSubDocument", "<r><c/></r>",
       [&](Document& d) { return d.AddChildSubDocument("<s/>"); },
       [&](IXmlDocument* d) { return d->AddChildSubDocument("<s/>"); }},
      {"InsertChildSubDocument", "<r><c/></r>",
       [&](Document& d) { return d.InsertChildSubDocument("<s/>"); },
       [&](IXmlDocument* d) { return d->InsertChildSubDocument("<s/>"); }},
      {"AddNode", "<r/>",
       [&](Document& d) { return d.AddNode(zarvo::NodeComment, " c "); },
       [&](IXmlDocument* d) { return d->AddNode(zarvo::NodeComment, " c "); }},
      {"InsertNode", "<r/>",
       [&](Document& d) { return d.InsertNode(zarvo::NodeText, valueView); },
       [&](IXmlDocument* d) { return d->InsertNode(zarvo::NodeText, "v<1"); }},
      {"RemoveElement", "<r/><q/>",
       [&](Document& d) { return d.RemoveElement(); },
       [&](IXmlDocument* d) { return d->RemoveElement(); }},
      {"RemoveChildElement", "<r><c/><d/></r>",
       [&](Document& d) { return d.RemoveChildElement(); },
       [&](IXmlDocument* d) { return d->RemoveChildElement(); }},
      {"RemoveNode", "<r/><q/>", [&](Document& d) { return d.RemoveNode(); },
       [&](IXmlDocument* d) { return d->RemoveNode(); }},
      {"SetElementTextInt", "<r/>",
       [&](Document& d) { return d.SetElementTextInt(-11); },
       [&](IXmlDocument* d) { return d->SetElementTextInt(-11); }},
      {"SetElementText", "<r/>",
       [&](Document& d) { return d.SetElementText(valueView, zarvo::AsCData); },
       [&](IXmlDocument* d) {
         // Passes the same flag through both ways. The SetChildText case instead leaves the
         // member's flag out and compares with 0 at the slot.
         return d->SetElementText("v<1", zarvo::AsCData);
       }},
      {"SetChildTextInt", "<r><c/></r>",
       [&](Document& d) { return d.SetChildTextInt(12); },
       [&](IXmlDocument* d) { return d->SetChildTextInt(12); }},
      {"SetChildText", "<r><c/></r>",
       [&](Document& d) { return d.SetChildText(value); },
       [&](IXmlDocument* d) { return d->SetChildText("v<1", 0); }},
      {"ReplaceElementContent", "<r><c/></r>",
       [&](Document& d) { return d.ReplaceElementContent("<z/>t"); },
       [&](IXmlDocument* d) { return d->ReplaceElementContent("<z/>t"); }},
  };
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The same edit through the member and through the raw slot, at the
    // first element (main) and its first child (child).
    zarvo::Document byMember = module.NewDocument();
    zarvo::Document bySlot = module.NewDocument();
    // Puts both documents at the same cursor, which is what makes comparing their texts and
    // cursors meaningful. Markup without a child leaves just the main element selected.
    for (zarvo::Document* d : {&byMember, &bySlot}) {
      d->Parse(c.Markup);
      d->NextElement();
      d->NextChildElement();
    }
    // Taken after the navigation and before the edit, as the text that the edit must change.
    const std::string before = byMember.Text();
    const bool member = c.Member(byMember);
    const int32_t slot = c.Slot(bySlot.Get());
    // The slot answers an int32_t and the member a bool, so only zero or not zero is compared.
    EXPECT_EQ(member, slot != 0);
    EXPECT_TRUE(member) << "each case is one the module carries out";
    // Without this, two edits that both did nothing would count as equal.
    EXPECT_NE(byMember.Text(), before);
    EXPECT_EQ(byMember.Text(), bySlot.Text());
    // An edit can also move the cursor, so equal texts alone are not enough.
    EXPECT_EQ(Cursor(byMember), Cursor(bySlot));
  }
}

TEST(DocumentLayer, AStringViewArgumentOfAnyLengthArrivesWhole) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  zarvo::Document d = module.NewDocument();
  ASSERT_TRUE(d.Parse("<r/>"));
  ASSERT_TRUE(d.NextElement("r"));
  // Lengths one below, at and one above this size test both sides of the wrapper's limit. 0, 1 and
  // 100000 cover the ends.
  const size_t small = zarvo::SmallTextArg;
  for (size_t length :
       {size_t{0}, size_t{1}, small - 1, small, small + 1, size_t{100000}}) {
    SCOPED_TRACE(length);
    std::string value;
    for (size_t i = 0; i < length; ++i)
      value += static_cast<char>('a' + i % 26);
    // A value read past the end of the view would pick up these letters and no longer equal value.
    const std::string stored = value + "TAIL";  // the view ends before TAIL
    ASSERT_TRUE(d.SetAttribute("a", std::string_view(stored.data(), length)));
    EXPECT_EQ(d.Attribute("a"), value);
  }
  // The length of 3 is what keeps the NUL inside the view.
  EXPECT_THROW(d.SetAttribute("a", std::string_view("x\0y", 3)), zarvo::Error);
  // 100000 is the last length set by the loop, so finding it again shows that the refused value
  // did not reach the attribute.
  EXPECT_EQ(d.Attribute("a").size(), 100000u);  // unchanged by the refusal
}

// MARK: Walking

TEST(DocumentLayer, ForEachElementVisitsInDocumentOrderAndRestoresTheCursor) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  // The numbers follow document order: 1 holds 2, and b holds 3 and 4. The upper-case A matches
  // "a" only when name case is ignored.
  const char* markup =
      "<r><a n='1'><a n='2'/></a><b><a n='3'/><A n='4'/></b></r>";
  struct Case {
    const char* Name;
    // Moves the cursor to the starting place. Cursor below is the text that it must give before
    // the walk and again after it.
    std::function<void(zarvo::Document&)> Place;
    const char* Cursor;
  } places[] = {
      {"nothing", [](zarvo::Document&) {}, "-/-/-"},
      {"main", [](zarvo::Document& d) { d.NextElement("r"); }, "-/r/-"},
      {"main and child",
       [](zarvo::Document& d) {
         d.NextElement("r");
         d.NextChildElement("b");
       },
       "-/r/b"},
      {"a level without main",
       [](zarvo::Document& d) {
         d.NextElement("r");
         d.NextChildElement("b");
         d.Descend();
         // The first Descend makes b the main element, and the second enters its children, where
         // nothing is selected yet.
         d.Descend();
       },
       "b/-/-"},
  };
  for (const Case& place : places) {
    SCOPED_TRACE(place.Name);
    zarvo::Document d = module.NewDocument();
    ASSERT_TRUE(d.Parse(markup));
    place.Place(d);
    // Checks the starting place itself, so a later mismatch can only come from the walk.
    ASSERT_EQ(Cursor(d), place.Cursor);
    std::string seen;
    const size_t visited = d.ForEachElement("a", [&](zarvo::Document& at) {
      seen += at.Attribute("n");
      // Shows that changing the visited element does not disturb the walk.
      at.SetAttribute("seen", "1");
      at.RewindAll();  // the walk does not depend on where fn leaves it
    });
    EXPECT_EQ(visited, 3u);
    // The nested 2 comes between 1 and 3, so an element is visited before its descendants and
    // those before what follows it.
    EXPECT_EQ(seen, "123");
    EXPECT_EQ(Cursor(d), place.Cursor);
  }
  // A new document, since the walks above added attributes to theirs.
  zarvo::Document d = module.NewDocument();
  ASSERT_TRUE(d.Parse(markup));
  std::string names;
  EXPECT_EQ(
      d.ForEachElement(nullptr,
                       [&](zarvo::Document& at) { names += at.ElementName(); }),
      6u);
  // A null name matches every element: r, a, a inside it, b, a, A.
  EXPECT_EQ(names, "raabaA");
  d.SetDocumentOptions(zarvo::IgnoreNameCase);
  // With case ignored, A joins the three lower-case elements, making four.
  EXPECT_EQ(d.ForEachElement("a", [](zarvo::Document&) {}), 4u);
  // fn answering false ends the walk.
  std::string first;
  // The element at which fn answers false is still counted, so the result is 1 and not 0.
  EXPECT_EQ(d.ForEachElement("a",
                             [&](zarvo::Document& at) {
                               first += at.Attribute("n");
                               return false;
                             }),
            1u);
  EXPECT_EQ(first, "1");
}

// Both walks remove the element being visited. The first leaves the starting cursor's element in
// place, the second takes it away.
TEST(DocumentLayer, ForEachElementEndsWhenFnRemovesTheElementItIsAt) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  zarvo::Document d = module.NewDocument();
  // The second a is there to be missed: one visit and a remaining "<a/>" show that the walk
  // stopped after the removal.
  ASSERT_TRUE(d.Parse("<r><a/><b/><a/></r>"));
  d.NextElement("r");
  EXPECT_EQ(
      d.ForEachElement("a", [](zarvo::Document& at) { at.RemoveElement(); }),
      1u);
  EXPECT_EQ(d.Text(), "<r><b/><a/></r>");
  EXPECT_EQ(Cursor(d), "-/r/-");  // the cursor's element is still there
  // When the element of the cursor goes too, the cursor is rewound.
  d.NextChildElement("b");
  // Makes b the main element, so the walk below removes the very element that the saved cursor
  // stands on.
  d.Descend();
  EXPECT_EQ(
      d.ForEachElement("b", [](zarvo::Document& at) { at.RemoveElement(); }),
      1u);
  EXPECT_EQ(Cursor(d), "-/-/-");
}

// MARK: Arguments

TEST(DocumentLayer, AStringViewIsTerminatedAtItsEnd) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  zarvo::Document d = module.NewDocument();
  // The first 10 bytes are the element r. The rest, "<s/>", must not reach the parser.
  const char storage[] = "<r a=\"1\"/><s/>";
  EXPECT_TRUE(d.Parse(std::string_view(storage, 10)));  // "<r a="1"/>"
  EXPECT_EQ(d.Text(), "<r a=\"1\"/>");
  d->NextElement(nullptr);
  // A length of 1 makes the name "a", although the storage goes on with b.
  EXPECT_EQ(d.Attribute(std::string_view("ab", 1)), "1");
}

TEST(DocumentLayer, AnEmbeddedNulIsRefusedBeforeTheCall) {
  zarvo::Module module = zarvo::Module::Load(ModulePath());
  zarvo::Document d = module.NewDocument();
  ASSERT_TRUE(d.Parse("<r a=\"1\"/>"));
  // The length of 9 counts 4 bytes, the NUL and 4 more. Without it the string would end at the
  // NUL.
  const std::string withNul("<s/>\0<t/>", 9);
  EXPECT_THROW(d.Parse(withNul), zarvo::Error);
  // Tested apart from the std::string call above, so both argument types are known to refuse a
  // NUL.
  EXPECT_THROW(d.Parse(std::string_view(withNul)), zarvo::Error);
  EXPECT_EQ(d.Text(), "<r a=\"1\"/>");  // unchanged
  d->NextElement("r");
  EXPECT_THROW(d.Attribute(std::string("a\0b", 3)), zarvo::Error);
  EXPECT_EQ(d.Attribute(nullptr), "");  // null passes: the slot's own answer
}

// MARK: Ownership

TEST(DocumentLayer, MovesHandOverTheComponentAndEachIsReleasedOnce) {
  // Counting starts before the module loads and is read after the block, so breaks raised during
  // unloading are included.
  DebugBreakCounter breaks;
  DebugOutputCapture capture;
  {
    zarvo::Module module = zarvo::Module::Load(ModulePath());
    zarvo::Document first = module.NewDocument(1);
    ASSERT_TRUE(first.Parse("<first/>"));
    // The raw pointer identifies the component through the moves: the same address must turn up in
    // second and then in third.
    zarvo::IXmlDocument* component = first.Get();

    zarvo::Document second(std::move(first));
    // A moved-from Document tests false, so its destructor has nothing left to release.
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), component);

    zarvo::Document third = module.NewDocument(3);
    // The component that third held must be released here, or it would show up in the leak report
    // at unload.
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
  // Shows that the unload really took place, without which an empty output would prove little.
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
}

TEST(DocumentLayer, DocumentsKeepTheModuleLoadedAfterTheModuleHandleGoes) {
  DebugOutputCapture capture;
  {
    // Declared outside the inner block, so it outlives the module handle that created its
    // component.
    zarvo::Document kept;
    {
      zarvo::Module module = zarvo::Module::Load(ModulePath());
      kept = module.NewDocument();
    }
    // The handle is gone by now, so only the document can be keeping the module loaded.
    EXPECT_TRUE(LoadedModule::IsResident(ModulePath()));
    EXPECT_TRUE(kept.Parse("<still/>"));
    EXPECT_EQ(kept.Text(), "<still/>");
  }
  // The document was the last holder, and its end must first release the component and then unload
  // the module.
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
  EXPECT_EQ(capture.Finish(), "");
}

TEST(DocumentLayer, TheModuleOutlivesItsDocumentsAndUnloadsWithItsLastCopy) {
  DebugOutputCapture capture;
  {
    zarvo::Module module = zarvo::Module::Load(ModulePath());
    // A copy shares the loaded module, so either one is enough to keep it in memory.
    zarvo::Module copy = module;
    { zarvo::Document d = module.NewDocument(); }
    // Gives up the original's hold while the copy remains. The document made in between is already
    // gone.
    module = zarvo::Module();
    EXPECT_TRUE(LoadedModule::IsResident(ModulePath()));
    // Created through the copy, which must have kept the module's functions as well as its hold on
    // the library.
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
    // No Document owns this component and nothing releases it, which is the leak that the module
    // must report.
    ASSERT_NE(module.CreateComponent(zarvo::XmlDocumentComponentID, 77),
              nullptr);
    zarvo::Document d = module.NewDocument();
    module = zarvo::Module();
    // Finishing the first capture here proves that nothing is reported while d is alive, even
    // though the module handle is already empty.
    EXPECT_EQ(capture.Finish(), "");  // d still holds the module
    // A second capture, so the report at unload is kept apart from the silence before it.
    DebugOutputCapture atUnload;
    // Assigning an empty Document drops the last hold, and the module unloads during this
    // statement.
    d = zarvo::Document();
    // 0x4d is 77, the number given to CreateComponent above, so the report is tied to that very
    // component.
    EXPECT_NE(atUnload.Finish().find("CreatorID:0x0000004d"),
              std::string::npos);
  }
  EXPECT_FALSE(LoadedModule::IsResident(ModulePath()));
}
