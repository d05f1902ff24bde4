// tests/unit/read/FileIO_test.cpp
// Files hold the document text byte for byte, and a load that fails leaves
// the document exactly as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "markup/core/DocumentView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/positions/NamedPositionTable.h"
#include "markup/read/TextFile.h"
#include "tests/support/ComponentTestSupport.h"
#include "tests/support/FileSaveSupport.h"

namespace zarvo {
namespace {

using zarvo_test::FileBytes;
using zarvo_test::PutFileBytes;
using zarvo_test::ScratchDirectoryTest;

// Counts from NUL to 0xFF, so the bytes include a NUL at the front, a bare LF, a bare CR and
// sequences that are not valid UTF-8. A read or write that stops at a NUL, translates line ends or
// converts the encoding changes the result.
std::string EveryByteValue() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

class TextFileTest : public ScratchDirectoryTest {};

TEST_F(TextFileTest, RoundTripsBytesExactly) {
  struct Case {
    const char* label;
    std::string bytes;
  };
  // The NUL case gives its length by hand: four bytes of "<a>x", a NUL, five of "y</a>" and a
  // closing NUL make 11. Built from the literal alone, the string would end after four bytes.
  const Case cases[] = {
      {"line ends", "<a>\r\n x\r\r\n\n</a>\r\n"},
      {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>"},
      {"every byte value", EveryByteValue() + EveryByteValue()},
      {"NUL inside", std::string("<a>x\0y</a>\0", 11)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = PathOf("round.xml");
    ASSERT_TRUE(WriteTextFile(path.c_str(), c.bytes));
    EXPECT_EQ(FileBytes(path), c.bytes);
    // The stale word shows that a read replaces the string instead of appending to it; for the
    // empty file it tells a read of nothing from no read.
    std::string read = "stale";
    ASSERT_TRUE(ReadTextFile(path.c_str(), read));
    EXPECT_EQ(read, c.bytes);
  }
}

TEST_F(TextFileTest, WriteTruncatesAnExistingFile) {
  std::string path = PathOf("t.xml");
  // If the four bytes of "<r/>" merely went over the front of the old file, 996 of the x would
  // still follow.
  PutFileBytes(path, std::string(1000, 'x'));
  ASSERT_TRUE(WriteTextFile(path.c_str(), "<r/>"));
  EXPECT_EQ(FileBytes(path), "<r/>");
  ASSERT_TRUE(WriteTextFile(path.c_str(), ""));
  EXPECT_EQ(FileBytes(path), "");
}

TEST_F(TextFileTest, FailuresLeaveTheTextAlone) {
  std::string text = "kept";
  EXPECT_FALSE(ReadTextFile(nullptr, text));
  EXPECT_FALSE(ReadTextFile(PathOf("missing.xml").c_str(), text));
  // A directory opens on some systems but cannot be read as a file.
  EXPECT_FALSE(ReadTextFile(Dir.string().c_str(), text));
  EXPECT_EQ(text, "kept");

  EXPECT_FALSE(WriteTextFile(nullptr, text));
  EXPECT_FALSE(WriteTextFile(PathOf("no/such/dir.xml").c_str(), text));
  EXPECT_FALSE(WriteTextFile(Dir.string().c_str(), text));
}

TEST_F(TextFileTest, FileTooLongToIndexIsRefused) {
  // A sparse file of 2^31 - 1 bytes: one more than the longest text that
  // offsets can address. Refused before any buffer is taken.
  std::string path = PathOf("huge.xml");
  // resize_file needs an existing file, hence the small one first. Growing it gives a length of
  // 2147483647 without writing that many bytes where the file system keeps holes.
  PutFileBytes(path, "<r/>");
  std::error_code error;
  std::filesystem::resize_file(path, 0x7FFFFFFF, error);
  if (error) GTEST_SKIP() << "no sparse file here: " << error.message();
  std::string text = "kept";
  EXPECT_FALSE(ReadTextFile(path.c_str(), text));
  EXPECT_EQ(text, "kept");
}

TEST(TextFile, ErrorAtCloseFailsTheSave) {
  // The bytes stay in the stream's buffer until the save flushes and closes
  // the file; only then does the device report that it is full.
  FILE* probe = fopen("/dev/full", "wb");
  bool full =
      probe != nullptr && fputc('x', probe) != EOF && fflush(probe) != 0;
  if (probe != nullptr) fclose(probe);
  if (!full) GTEST_SKIP() << "no device here that fails every write";
  EXPECT_FALSE(WriteTextFile("/dev/full", "<r/>"));
  EXPECT_TRUE(WriteTextFile("/dev/full", ""));
}

class DocumentFileTest : public ScratchDirectoryTest {};

// Paths of things that open but are no regular files, made or found for
// one test and taken down after it.
struct NonFiles {
  std::vector<std::string> Paths;
#ifdef _WIN32
  HANDLE Pipe = INVALID_HANDLE_VALUE;
  explicit NonFiles(const std::filesystem::path&) {
    // Character devices, and a named pipe with a server waiting on it.
    Paths = {"NUL", "nul", "CON", "COM1"};
    const std::string pipe =
        "\\\\.\\pipe\\zarvo-load-" + std::to_string(GetCurrentProcessId());
    Pipe =
        CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND,
                         PIPE_TYPE_BYTE | PIPE_NOWAIT, 4, 64, 64, 0, nullptr);
    if (Pipe != INVALID_HANDLE_VALUE) Paths.push_back(pipe);
  }
  ~NonFiles() {
    if (Pipe != INVALID_HANDLE_VALUE) CloseHandle(Pipe);
  }
#else
  int Writer = -1;
  explicit NonFiles(const std::filesystem::path& dir) {
    // A FIFO that no one writes to (an open that waited would hang the
    // test), one that a writer has filled, devices, and a file of /proc
    // that reports a size of 0 but delivers bytes.
    const std::string lonely = (dir / "lonely.fifo").string();
    const std::string fed = (dir / "fed.fifo").string();
    if (mkfifo(lonely.c_str(), 0600) == 0) Paths.push_back(lonely);
    if (mkfifo(fed.c_str(), 0600) == 0) {
      Writer = open(fed.c_str(), O_RDWR | O_NONBLOCK);
      if (Writer >= 0 && write(Writer, "<r/>", 4) == 4) Paths.push_back(fed);
    }
    for (const char* device : {"/dev/zero", "/dev/null", "/dev/urandom"})
      if (access(device, R_OK) == 0) Paths.push_back(device);
    if (access("/proc/self/status", R_OK) == 0)
      Paths.push_back("/proc/self/status");
  }
  ~NonFiles() {
    if (Writer >= 0) close(Writer);
  }
#endif
};

TEST_F(DocumentFileTest, NulByteIsKeptAndWrittenAgain) {
  // Eight bytes of "<a>x</a>", the NUL and four of "<b/>" make 13. Text handled as a C string
  // would come back with a size of 8.
  const std::string bytes("<a>x</a>\0<b/>", 13);
  std::string in = PathOf("in.xml"), out = PathOf("out.xml");
  PutFileBytes(in, bytes);
  MarkupDocument doc;
  doc.LoadFromFile(in.c_str());
  EXPECT_EQ(doc.GetDocumentText().size(), 13u);
  EXPECT_EQ(doc.GetDocumentText(), bytes);
  ASSERT_TRUE(doc.SaveToFile(out.c_str()));
  EXPECT_EQ(FileBytes(out), bytes);
}

// A load indexes the file's markup as SetDocumentText indexes the same
// bytes, record for record, wherever the sample that sizes the index falls
// (start tags it misses in long character data, more of them than a block
// of records holds, a NUL that ends the markup in a dense run), into a
// document that held a larger or a smaller index before; the file is
// saved again byte for byte.
TEST_F(DocumentFileTest, LoadIndexesAsSetDocumentTextDoes) {
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const std::string data(600 << 10, 'x');
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"small", "<?xml version=\"1.0\"?>\r\n<r a='1'><b>t</b><!--c--></r>"},
      {"tags a sample misses", "<r>" + data + repeat("<a/>", 400) + data + "</r>"},
      {"more tags than a block, then data",
       "<r>" + std::string(60000, 'x') + repeat("<a><b/></a>", 40000) +
           std::string(3 << 20, 'x') + "</r>"},
      {"NUL in a dense run",
       "<r>" + repeat("<a/>", 70000) + std::string(1, '\0') +
           repeat("<a/>", 70000) + "</r>"},
      {"NUL first", std::string(1, '\0') + "<r><a/></r>"},
      {"unended", "<r>" + data + repeat("<a>", 3000)},
  };
  std::string before = "<r>" + repeat("<e/>", 100000) + "</r>";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string in = PathOf("in.xml"), out = PathOf("out.xml");
    PutFileBytes(in, c.bytes);
    for (const std::string& held : {before, std::string("<r/>")}) {
      MarkupDocument loaded;
      loaded.SetDocumentText(held.c_str());
      const bool wellFormed = loaded.LoadFromFile(in.c_str());
      MarkupDocument parsed;
      EXPECT_EQ(parsed.SetDocumentText(c.bytes.c_str()), wellFormed);
      const ElementTree& a = DocumentView(loaded).Elements();
      const ElementTree& b = DocumentView(parsed).Elements();
      ASSERT_EQ(a.RecordsUsed(), b.RecordsUsed());
      // The root covers the whole text, the bytes behind a NUL included.
      ElementRecord root = a.Record(0);
      EXPECT_EQ(root.Length, static_cast<int32_t>(c.bytes.size()));
      root.Length = b.Record(0).Length;
      EXPECT_EQ(memcmp(&root, &b.Record(0), sizeof root), 0);
      for (ElementIndex e = 1; e < a.RecordsUsed(); ++e)
        ASSERT_EQ(memcmp(&a.Record(e), &b.Record(e), sizeof(ElementRecord)), 0)
            << "record " << e;
      EXPECT_EQ(loaded.GetDocumentText(), c.bytes);
      EXPECT_EQ(DocumentView(loaded).Text().MarkupEnd(),
                static_cast<int32_t>(strlen(c.bytes.c_str())));
      ASSERT_TRUE(loaded.SaveToFile(out.c_str()));
      EXPECT_EQ(FileBytes(out), c.bytes);
    }
  }
}

TEST_F(DocumentFileTest, SavingAnEmptyDocumentCreatesAnEmptyFile) {
  MarkupDocument doc;
  std::string path = PathOf("empty.xml");
  ASSERT_TRUE(doc.SaveToFile(path.c_str()));
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(DocumentFileTest, FailedLoadChangesNothing) {
  MarkupDocument doc;
  doc.TextForTest().Assign("<r>before</r>");
  doc.CursorForTest().OnNode(0, NodeText, TextSpan{3, 6});
  doc.SetOptions(IgnoreNameCase);
  ASSERT_TRUE(doc.StorePosition("p"));
  const std::string missing = PathOf("missing.xml"), dir = Dir.string();
  std::vector<const char*> paths = {nullptr, "", missing.c_str(), dir.c_str()};
  // What is not a regular file is refused at once, whatever it would
  // deliver: a load neither waits for it nor takes what it reads as.
  NonFiles others(Dir);
  for (const std::string& path : others.Paths) paths.push_back(path.c_str());
  for (const char* path : paths) {
    SCOPED_TRACE(path == nullptr ? "null" : path);
    EXPECT_FALSE(doc.LoadFromFile(path));
    EXPECT_EQ(doc.GetDocumentText(), "<r>before</r>");
    EXPECT_EQ(DocumentView(doc).Cursor().NodeKind(), NodeText);
    EXPECT_EQ(DocumentView(doc).Cursor().NodeOffset(), 3);
    EXPECT_EQ(DocumentView(doc).Cursor().NodeLength(), 6);
    EXPECT_EQ(doc.Options(), IgnoreNameCase);
    ASSERT_NE(doc.StoredPositions(), nullptr);
    EXPECT_TRUE(doc.RecallPosition("p"));
    doc.CursorForTest().OnNode(0, NodeText, TextSpan{3, 6});
  }
}

// MARK: Through the interface

class ComponentFileTest : public ScratchDirectoryTest {};

// An answer of 0 does not by itself mean that the load failed: the malformed and the empty file
// still replace "<old/>" and are saved again byte for byte. A load that fails answers 0 too, but
// keeps the old text.
TEST_F(ComponentFileTest, LoadAnswersWellFormedness) {
  struct Case {
    const char* bytes;
    bool wellFormed;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<r>\r\n <a/>\r\n</r>\r\n", true},
      {"<r/><s/>", false},
      {"<r>", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string path = PathOf("doc.xml");
    PutFileBytes(path, c.bytes);
    zarvo_test::XmlComponent doc("<old/>");
    EXPECT_EQ(doc->LoadFromFile(path.c_str()), c.wellFormed ? 1 : 0);
    EXPECT_EQ(doc.Text(), c.bytes);
    EXPECT_EQ(doc->IsDocumentWellFormed(), c.wellFormed ? 1 : 0);
    EXPECT_EQ(doc->GetNodeType(), 0);  // a load is a full parse

    std::string out = PathOf("saved.xml");
    ASSERT_EQ(doc->SaveToFile(out.c_str()), 1);
    EXPECT_EQ(FileBytes(out), c.bytes);
  }
}

// The file holds the same text as the document, so the lost name and position come from the load
// itself and not from a change in the text.
TEST_F(ComponentFileTest, SuccessfulLoadForgetsPositionsAndNames) {
  std::string path = PathOf("doc.xml");
  PutFileBytes(path, "<r><a/></r>");
  zarvo_test::XmlComponent doc("<r><a/></r>");
  ASSERT_TRUE(doc->NextChildElement("a"));
  ASSERT_TRUE(doc->StorePosition("p"));
  ASSERT_EQ(doc->LoadFromFile(path.c_str()), 1);
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementName), "");
  EXPECT_EQ(doc->RecallPosition("p"), 0);
}

TEST_F(ComponentFileTest, FailedLoadKeepsDocumentCursorAndNames) {
  zarvo_test::XmlComponent doc("<r><a x='1'>t</a><b/></r>");
  doc->SetDocumentOptions(IgnoreNameCase);
  ASSERT_TRUE(doc->NextChildElement("A"));
  ASSERT_TRUE(doc->StorePosition("p"));
  ASSERT_TRUE(doc->Descend());  // a is the main position
  ASSERT_TRUE(doc->Descend());  // a is the parent
  ASSERT_EQ(doc->NextNode(NodeText), NodeText);
  std::string missing = PathOf("missing.xml");
  EXPECT_EQ(doc->LoadFromFile(missing.c_str()), 0);
  EXPECT_EQ(doc->LoadFromFile(Dir.string().c_str()), 0);
  EXPECT_EQ(doc->LoadFromFile(nullptr), 0);

  EXPECT_EQ(doc.Text(), "<r><a x='1'>t</a><b/></r>");
  EXPECT_EQ(doc->GetDocumentOptions(), IgnoreNameCase);
  EXPECT_EQ(doc->GetNodeType(), NodeText);
  EXPECT_EQ(doc.Read(&IXmlDocument::GetElementText), "t");
  // The recall brings the child position back to a. X then finds x, so names are still compared
  // without case, and the next child after a is b, so the walk can go on after the three failed
  // loads.
  ASSERT_EQ(doc->RecallPosition("p"), 1);
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildName), "a");
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildAttribute, "X"), "1");
  ASSERT_TRUE(doc->NextChildElement(nullptr));
  EXPECT_EQ(doc.Read(&IXmlDocument::GetChildName), "b");
}

TEST_F(ComponentFileTest, SaveFailureKeepsTheDocument) {
  zarvo_test::XmlComponent doc("<r/>");
  std::string bad = PathOf("no/such/dir.xml");
  EXPECT_EQ(doc->SaveToFile(bad.c_str()), 0);
  EXPECT_EQ(doc->SaveToFile(nullptr), 0);
  EXPECT_EQ(doc.Text(), "<r/>");
  EXPECT_EQ(doc->IsDocumentWellFormed(), 1);
}

}  // namespace
}  // namespace zarvo
