// tests/unit/read/FileSave_test.cpp
// A save replaces the file whole: whatever step fails, and wherever the
// process dies, the file holds its complete old or its complete new text,
// and a failed save leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "markup/core/MarkupDocument.h"
#include "markup/read/TextFile.h"
#include "platform/Platform.h"
#include "tests/support/ComponentTestSupport.h"
#include "tests/support/FileSaveSupport.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;
using Platform::CreateResult;
using Platform::FileCalls;
using Platform::FileHandle;
using Platform::ReplaceResult;
using zarvo_test::AttributesToKeep;
using zarvo_test::FileBytes;
using zarvo_test::FileIdentity;
using zarvo_test::FileMetadata;
using zarvo_test::PutFileBytes;

// The listing covers dir itself and does not descend; subdirectories and links count as names too.
// A set makes comparisons independent of the order in which the system lists entries.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// Decided at run time from the separator, so the code of both branches is compiled on every
// platform.
bool OnWindows() {
  return Platform::DirectorySeparator() == '\\';
}

// MARK: A table of calls that fails one step

enum Step { Create, Write, Sync, Close, Replace, SyncDirectory, StepCount };
// Indexed by Step, so the order here must follow the enum. StepCount is only the number of steps
// and has no name.
const char* const StepNames[] = {"create", "write",   "sync",
                                 "close",  "replace", "directory sync"};

// Replaces the save's calls while it lives. Counts every call of a step
// that can fail, fails the one numbered FailAt (-1: none), records the
// paths of the new files, and writes at most WriteChunk bytes per call so
// that a text takes several writes.
class FaultyFileCalls {
 public:
  // The replacement calls are lambdas without captures, so they cannot reach an instance and work
  // on static members instead. Every construction resets those except WriteChunk, and only one
  // object may be in use at a time. Saved belongs to the instance and is what the destructor puts
  // back, while Real is the copy the lambdas forward to.
  explicit FaultyFileCalls(int failAt) : Saved(Platform::SaveFileCalls()) {
    Real = Saved;
    FailAt = failAt;
    Seen = 0;
    FailedStep = -1;
    Created.clear();
    FileCalls& calls = Platform::SaveFileCalls();
    calls.CreateNew = [](const char* path, const char* like, FileHandle* file) {
      // The path is recorded before the step can fail, so Created also lists files that were never
      // made.
      Created.push_back(path);
      if (Fails(Create)) return CreateResult::Failed;
      return Real.CreateNew(path, like, file);
    };
    calls.Write = [](FileHandle file, const char* data, size_t size) {
      // The size is capped before the failure is decided, so a failing write still leaves half a
      // chunk in the file. Of 10000 bytes the writes take 4096, 4096 and 1808; if the third fails,
      // 904 bytes of it are written and -1 is returned.
      if (size > WriteChunk) size = WriteChunk;
      if (Fails(Write)) {  // a short write, then the error
        Real.Write(file, data, size / 2);
        return -1L;
      }
      return Real.Write(file, data, size);
    };
    calls.Sync = [](FileHandle file) {
      // A sync that is to fail skips the real call, since && stops at the first false operand.
      return !Fails(Sync) && Real.Sync(file);
    };
    calls.Close = [](FileHandle file) {
      // The real close comes first, even when the step is to report failure. Otherwise the handle
      // would stay open in the test process, and on Windows an open file can block its own
      // removal.
      bool closed = Real.Close(file);
      return !Fails(Close) && closed;
    };
    calls.Replace = [](const char* source, const char* target,
                       const char* backup) {
      // The real replace is not called on failure, so the target has not been touched when the
      // save learns of it.
      if (Fails(Replace)) return ReplaceResult::Failed;
      return Real.Replace(source, target, backup);
    };
    calls.SyncDirectory = [](const char* path) {
      // As with Close, the real work is done and only the answer is falsified. By the time this
      // step normally runs the file has already been replaced, so a save that reports failure here
      // has to bring the old file back.
      bool synced = Real.SyncDirectory(path);
      return !Fails(SyncDirectory) && synced;
    };
  }
  // Puts back the whole table, including entries that a test overwrote after construction.
  ~FaultyFileCalls() { Platform::SaveFileCalls() = Saved; }
  FaultyFileCalls(const FaultyFileCalls&) = delete;
  FaultyFileCalls& operator=(const FaultyFileCalls&) = delete;

  static FileCalls Real;
  // Static, so a test can still read FailedStep and Created after the object that filled them is
  // gone.
  static int FailAt, Seen, FailedStep;
  static size_t WriteChunk;
  static std::vector<std::string> Created;

 private:
  static bool Fails(Step step) {
    // One counter runs across all steps: FailAt 2 fails the third counted call, whatever its step.
    // Seen starts at 0 and grows, so -1 is never matched. Calls made after the failure, such as
    // those of a cleanup, pass through.
    if (Seen++ != FailAt) return false;
    FailedStep = step;
    return true;
  }
  FileCalls Saved;
};
FileCalls FaultyFileCalls::Real;
int FaultyFileCalls::FailAt, FaultyFileCalls::Seen, FaultyFileCalls::FailedStep;
size_t FaultyFileCalls::WriteChunk = 4096;
std::vector<std::string> FaultyFileCalls::Created;

class FileSaveTest : public zarvo_test::ScratchDirectoryTest {
 protected:
  // The new file's name tells what it is and where it belongs: beside the
  // target, named after it, within the 255 bytes of a file name.
  void ExpectSavedBeside(const std::string& target) {
    // A fatal failure here returns from this helper only; the calling test goes on.
    ASSERT_FALSE(FaultyFileCalls::Created.empty());
    // The last path is checked, so after several saves it is the latest one that counts.
    fs::path temp = FaultyFileCalls::Created.back();
    fs::path at = target;
    EXPECT_EQ(temp.parent_path(), at.parent_path());
    std::string name = temp.filename().string();
    // Only the first 32 bytes of the target's name are required in the new name. A target name may
    // already fill 255 bytes, which leaves no room for the whole of it plus a suffix.
    std::string stem = at.filename().string().substr(0, 32);
    EXPECT_EQ(name.compare(0, stem.size(), stem), 0) << name;
    EXPECT_NE(name.find(".zarvo-save-"), std::string::npos) << name;
    EXPECT_LE(name.size(), 255u);
  }
};

// MARK: Failures

TEST_F(FileSaveTest, EveryFailingStepLeavesTheTargetAsItWas) {
  const std::string oldText = "<old/>\r\n", newText(10000, 'n');
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over an existing file" : "a new file");
    const std::string path = PathOf("doc.xml");
    std::set<int> failedSteps;
    int writesFailed = 0;
    // Each round fails one call later than the round before, until a save ends without reaching
    // the chosen call. With three writes and one call of each other step, rounds 0 to 7 fail and
    // round 8 is the first to pass and leave the loop.
    for (int failAt = 0;; ++failAt) {
      SCOPED_TRACE(failAt);
      fs::remove(path);
      if (existing) {
        PutFileBytes(path, oldText);
        zarvo_test::SetAttributesToKeep(path);
        // Sets the time 50 hours back, so that a file written during the test cannot have the same
        // time by chance.
        fs::last_write_time(path,
                            fs::last_write_time(path) - std::chrono::hours(50));
      }
      const std::string before = FileMetadata(path);
      const std::set<std::string> names = Names(Dir);
      bool saved;
      {
        // The inner block restores the real calls before the results are checked.
        FaultyFileCalls faults(failAt);
        saved = WriteTextFile(path.c_str(), newText);
      }
      if (FaultyFileCalls::FailedStep < 0) {  // every step passed
        EXPECT_TRUE(saved);
        // Compared inside EXPECT_TRUE, so a mismatch does not print 10000 characters.
        EXPECT_TRUE(FileBytes(path) == newText);
        EXPECT_EQ(Names(Dir), std::set<std::string>{"doc.xml"});
        break;
      }
      SCOPED_TRACE(StepNames[FaultyFileCalls::FailedStep]);
      failedSteps.insert(FaultyFileCalls::FailedStep);
      if (FaultyFileCalls::FailedStep == Write) ++writesFailed;
      EXPECT_FALSE(saved);
      EXPECT_EQ(FileMetadata(path), before);
      if (existing) EXPECT_EQ(FileBytes(path), oldText);
      EXPECT_EQ(Names(Dir), names);
    }
    // Guards the loop itself: if the save stopped using one of the calls, that step would never
    // fail and the set would hold fewer than six entries.
    EXPECT_EQ(failedSteps.size(), static_cast<size_t>(StepCount));
    EXPECT_EQ(writesFailed, 3);  // 10000 bytes in writes of 4096
  }
}

TEST_F(FileSaveTest, ReadOnlyTargetIsRefusedWhereThePermissionsBind) {
  const std::string path = PathOf("doc.xml");
  PutFileBytes(path, "<old/>");
  fs::permissions(
      path,
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  const std::string before = FileMetadata(path);
  const bool saved = WriteTextFile(path.c_str(), "<new/>");
  // Everything to be checked is read before write permission is given back below, since that
  // change would alter the very state under test.
  const std::string after = FileMetadata(path), bytes = FileBytes(path);
  const bool readOnly = (fs::status(path).permissions() &
                         fs::perms::owner_write) == fs::perms::none;
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Names(Dir), std::set<std::string>{"doc.xml"});
  if (zarvo_test::PermissionsBind()) {
    EXPECT_FALSE(saved);
    EXPECT_EQ(bytes, "<old/>");
    EXPECT_EQ(after, before);
  } else {
    // Root may write a read-only file, as an open for writing would; the
    // file stays read-only.
    EXPECT_TRUE(saved);
    EXPECT_EQ(bytes, "<new/>");
    EXPECT_TRUE(readOnly);
  }
}

TEST_F(FileSaveTest, PathsThatNameNoFileFailAndCreateNothing) {
  fs::create_directory(Dir / "sub");
  const std::string sub = PathOf("sub"), missing = PathOf("none/doc.xml"),
                    slash = sub + "/";
  // In turn: no path, an empty path, a directory, the same directory with a trailing slash, and a
  // file whose parent directory does not exist.
  const char* paths[] = {nullptr, "", sub.c_str(), slash.c_str(),
                         missing.c_str()};
  for (const char* path : paths) {
    SCOPED_TRACE(path == nullptr ? "null" : path);
    EXPECT_FALSE(WriteTextFile(path, "<new/>"));
    EXPECT_EQ(Names(Dir), std::set<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(Dir / "sub"));
  }
}

// MARK: Where the file is replaced, and where it is written in place

TEST_F(FileSaveTest, ReplacesTheFileKeepingItsAttributes) {
  const std::string path = PathOf("doc.xml");
  // The old text is much longer than the new one, so a tail left over from it would show in the
  // comparison.
  PutFileBytes(path, std::string(5000, 'o'));
  zarvo_test::SetAttributesToKeep(path);
  const std::string kept = AttributesToKeep(path),
                    identity = FileIdentity(path);
  {
    // With -1 nothing fails; the object is here to record the name of the new file for
    // ExpectSavedBeside.
    FaultyFileCalls calls(-1);
    ASSERT_TRUE(WriteTextFile(path.c_str(), "<new/>"));
    ExpectSavedBeside(path);
  }
  EXPECT_EQ(FileBytes(path), "<new/>");
  EXPECT_NE(FileIdentity(path), identity);  // a new file, not a rewrite
  EXPECT_EQ(Names(Dir), std::set<std::string>{"doc.xml"});
  if (zarvo_test::UnderWine() && AttributesToKeep(path) != kept)
    GTEST_SKIP() << "Wine's ReplaceFileA gives the new file default "
                    "attributes instead of the old file's";
  EXPECT_EQ(AttributesToKeep(path), kept);
}

TEST_F(FileSaveTest, NewFileGetsWhatAnyNewFileGets) {
  const std::string path = PathOf("doc.xml"), model = PathOf("model.xml");
  // The model is created in the ordinary way, so its permissions show what this process gives a
  // new file under its current settings.
  PutFileBytes(model, "");
  ASSERT_TRUE(WriteTextFile(path.c_str(), "<new/>"));
  EXPECT_EQ(FileBytes(path), "<new/>");
  EXPECT_EQ(fs::status(path).permissions(), fs::status(model).permissions());
  EXPECT_EQ(Names(Dir), (std::set<std::string>{"doc.xml", "model.xml"}));
}

TEST_F(FileSaveTest, DirectoryThatTakesNoNewFileFallsBackToWritingInPlace) {
  // The directory refuses the new file, as one without write access does.
  const std::string path = PathOf("doc.xml");
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over an existing file" : "a new file");
    fs::remove(path);
    if (existing) PutFileBytes(path, std::string(5000, 'o'));
    const std::string identity = FileIdentity(path);
    FaultyFileCalls calls(-1);
    // Set after construction, because the constructor fills this entry itself. The answer matters:
    // Failed ends the save with an error, as the test of failing steps shows, while NotPermitted
    // lets it go on and write the target in place.
    Platform::SaveFileCalls().CreateNew = [](const char*, const char*,
                                             FileHandle*) {
      return CreateResult::NotPermitted;
    };
    EXPECT_TRUE(WriteTextFile(path.c_str(), "<new/>"));
    EXPECT_EQ(FileBytes(path), "<new/>");
    if (existing) EXPECT_EQ(FileIdentity(path), identity);
    EXPECT_EQ(Names(Dir), std::set<std::string>{"doc.xml"});
  }
}

TEST_F(FileSaveTest, ReadOnlyDirectoryFallsBackToWritingInPlace) {
  const std::string path = PathOf("doc.xml");
  PutFileBytes(path, "<old/>");
  fs::permissions(
      Dir,
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  const std::string probe = PathOf("probe");
  // The probe finds out whether the permissions bind this process at all. If the file appears,
  // they do not, and the save is not tried.
  PutFileBytes(probe, "");
  const bool refuses = !fs::exists(probe);
  fs::remove(probe);
  const std::string identity = FileIdentity(path);
  const bool saved = refuses && WriteTextFile(path.c_str(), "<newer/>");
  // Write access is given back before any check or skip can leave the test, so that the directory
  // can be emptied again.
  fs::permissions(Dir, fs::perms::owner_write, fs::perm_options::add);
  if (!refuses)
    GTEST_SKIP() << "the directory's permissions do not stop this process "
                    "(root; on Windows a folder's read-only attribute)";
  EXPECT_TRUE(saved);
  EXPECT_EQ(FileBytes(path), "<newer/>");
  EXPECT_EQ(FileIdentity(path), identity);
  EXPECT_EQ(Names(Dir), std::set<std::string>{"doc.xml"});
}

TEST_F(FileSaveTest, DevicesAndFifosAreWrittenInPlace) {
  const std::string device = OnWindows() ? "NUL" : "/dev/null";
  const std::string identity = FileIdentity(device);
  EXPECT_TRUE(WriteTextFile(device.c_str(), "<new/>"));
  EXPECT_TRUE(WriteTextFile(device.c_str(), ""));
  EXPECT_EQ(FileIdentity(device), identity);
  if (!OnWindows()) EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(Names(Dir).empty());

  // A FIFO gets the text through its reader and stays a FIFO.
  const std::string fifo = PathOf("pipe.xml");
  std::string received;
  bool saved = false;
  // The save runs inside the callback while the helper reads the other end. A false answer ends
  // the test here without judging the save.
  if (!zarvo_test::WriteThroughFifo(
          fifo, [&] { saved = WriteTextFile(fifo.c_str(), "<new/>"); },
          &received))
    return;
  EXPECT_TRUE(saved);
  EXPECT_EQ(received, "<new/>");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(Dir), std::set<std::string>{"pipe.xml"});
}

TEST_F(FileSaveTest, SymbolicLinkStaysALinkToTheReplacedFile) {
  fs::create_directory(Dir / "links");
  fs::create_directory(Dir / "files");
  PutFileBytes(PathOf("files/real.xml"), "<old/>");
  std::error_code error;
  // A relative link is resolved from the directory that holds it, not from the working directory,
  // so this one leads from links up and into files.
  fs::create_symlink(fs::path("..") / "files" / "real.xml",
                     Dir / "links" / "one.xml", error);
  if (error || !fs::is_symlink(Dir / "links" / "one.xml"))
    GTEST_SKIP() << "this system makes no symbolic links here (Wine 8 "
                    "answers success and makes none)";
  fs::create_symlink("one.xml", Dir / "links" / "chain.xml");
  // The file this link names does not exist yet; saving through the link has to create it in files
  // and leave the link alone.
  fs::create_symlink(fs::path("..") / "files" / "later.xml",
                     Dir / "links" / "dangling.xml");
  struct Case {
    const char* link;
    const char* file;
  };
  const Case cases[] = {{"links/one.xml", "files/real.xml"},
                        {"links/chain.xml", "files/real.xml"},
                        {"links/dangling.xml", "files/later.xml"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const fs::path link = Dir / c.link, pointed = fs::read_symlink(link);
    // The text contains the link's own path, so the save through chain.xml cannot pass on what
    // one.xml wrote to the same file.
    const std::string text = std::string("<new>") + c.link + "</new>";
    ASSERT_TRUE(WriteTextFile(link.string().c_str(), text));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), pointed);
    EXPECT_EQ(FileBytes(PathOf(c.file)), text);
    EXPECT_EQ(Names(Dir / "links"),
              (std::set<std::string>{"one.xml", "chain.xml", "dangling.xml"}));
  }
  // A new file left beside the real file, rather than beside the link, would show up here.
  EXPECT_EQ(Names(Dir / "files"),
            (std::set<std::string>{"real.xml", "later.xml"}));

  // A link to a device writes the device and stays.
  if (!OnWindows()) {
    fs::create_symlink("/dev/null", Dir / "links" / "null.xml");
    EXPECT_TRUE(WriteTextFile(PathOf("links/null.xml").c_str(), "<new/>"));
    EXPECT_TRUE(fs::is_symlink(Dir / "links" / "null.xml"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

TEST_F(FileSaveTest, LongNamesAndNamesWithSpaces) {
  // The longest name the system takes here: 255 bytes, and on Windows a
  // whole path within MAX_PATH (260 with its NUL).
  size_t longest = 255;
  if (OnWindows())
    longest = std::min<size_t>(longest, 259 - Dir.string().size() - 1);
  std::vector<std::string> names = {"with spaces in it.xml",
                                    std::string(longest - 4, 'n') + ".xml",
                                    std::string(70, 'x') + " and spaces.xml"};
  if (!OnWindows()) {
    // A two-byte UTF-8 character across the point where the name is cut.
    std::string utf8 = "a";
    while (utf8.size() < 250) utf8 += "\xC3\xA9";
    // After the single a, characters begin at offsets 1, 3, 5 and so on, so a cut after any even
    // number of bytes splits one. The loop ends at 251 bytes.
    names.push_back(utf8);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = (Dir / name).string();
    PutFileBytes(path, "<old/>");
    ASSERT_EQ(FileBytes(path), "<old/>");
    FaultyFileCalls calls(-1);
    ASSERT_TRUE(WriteTextFile(path.c_str(), "<new/>"));
    ExpectSavedBeside(path);
    EXPECT_EQ(FileBytes(path), "<new/>");
    EXPECT_EQ(Names(Dir), std::set<std::string>{name});
    // Each round expects its own name alone in the directory, so the file must go before the next.
    fs::remove(path);
  }
}

TEST_F(FileSaveTest, TargetOnAnotherVolumeThanTheTemporaryDirectory) {
  // The working directory (the build tree; Z: under Wine) and, where it
  // exists, a memory file system.
  std::vector<fs::path> bases = {fs::current_path()};
  if (fs::is_directory("/dev/shm")) bases.push_back("/dev/shm");
  for (const fs::path& base : bases) {
    SCOPED_TRACE(base.string());
    // The scratch directory's name is reused to keep this one apart from those of other tests.
    const fs::path dir = base / ("zarvo-save-" + Dir.filename().string());
    ASSERT_TRUE(fs::create_directory(dir));
    const std::string path = (dir / "doc.xml").string();
    FaultyFileCalls calls(-1);
    EXPECT_TRUE(WriteTextFile(path.c_str(), "<first/>"));
    // The first save creates the file and this one replaces it, so both ways are tried on each
    // volume.
    EXPECT_TRUE(WriteTextFile(path.c_str(), "<second/>"));
    ExpectSavedBeside(path);
    EXPECT_EQ(FileBytes(path), "<second/>");
    EXPECT_EQ(Names(dir), std::set<std::string>{"doc.xml"});
    fs::remove_all(dir);
  }
}

// MARK: A save killed on the way

const size_t CrashTextLength = 64u << 20;
// The child's body is a plain function without parameters, so path and texts reach it through
// these globals.
std::string CrashPath;
std::string CrashOld, CrashNew;

// The child's save, stopping at each step (and at every 8 MB written) for
// the parent to kill it there.
void SaveStoppingAtEachStep() {
  FaultyFileCalls calls(-1);
  // 64 MB in chunks of 8 MB makes the eight writes that the marks count on.
  FaultyFileCalls::WriteChunk = 8u << 20;
  FileCalls& table = Platform::SaveFileCalls();
  static FileCalls counted;
  // Taken after FaultyFileCalls has filled the table, so a marked write still goes through its
  // chunking. It must also come before the entries below are replaced, or each would call itself
  // without end.
  counted = table;
  table.CreateNew = [](const char* p, const char* l, FileHandle* f) {
    // The mark comes before the call, so a child killed at mark n has finished step n - 1 and not
    // begun step n.
    zarvo_test::ChildMark();
    return counted.CreateNew(p, l, f);
  };
  table.Write = [](FileHandle f, const char* d, size_t n) {
    zarvo_test::ChildMark();
    return counted.Write(f, d, n);
  };
  table.Sync = [](FileHandle f) {
    zarvo_test::ChildMark();
    return counted.Sync(f);
  };
  table.Close = [](FileHandle f) {
    zarvo_test::ChildMark();
    return counted.Close(f);
  };
  table.Replace = [](const char* s, const char* t, const char* b) {
    zarvo_test::ChildMark();
    return counted.Replace(s, t, b);
  };
  table.SyncDirectory = [](const char* p) {
    zarvo_test::ChildMark();
    return counted.SyncDirectory(p);
  };
  // FaultyFileCalls leaves Remove alone, so this forwards straight to the system's call.
  table.Remove = [](const char* p) {
    zarvo_test::ChildMark();
    return counted.Remove(p);
  };
  MarkupDocument doc;
  doc.TextForTest().Assign(CrashNew);
  doc.SaveToFile(CrashPath.c_str());
}

// The child's save through the system's own calls, after one mark.
void SaveUnmarked() {
  MarkupDocument doc;
  doc.TextForTest().Assign(CrashNew);
  // The mark follows the copying of the text, so the delay is counted from the save itself.
  zarvo_test::ChildMark();
  doc.SaveToFile(CrashPath.c_str());
}

TEST_F(FileSaveTest, KilledSaveLeavesTheCompleteOldOrNewText) {
  if (!zarvo_test::ChildProcessesCanBeKilled())
    GTEST_SKIP() << "no child process to kill here";
  CrashPath = PathOf("doc.xml");
  // The tags take 5 + 6 = 11 bytes, so old and new text are both exactly 64 MB and differ in
  // content, not in length.
  CrashOld = "<old>" + std::string(CrashTextLength - 11, 'o') + "</old>";
  CrashNew = "<new>" + std::string(CrashTextLength - 11, 'n') + "</new>";
  // Marks: create, 8 writes, sync, close, replace, directory sync, the
  // removal of the old file's second name; then the save has finished.
  const int ReplaceMark = 12, Marks = 14;
  struct Round {
    void (*body)();
    int mark;
    bool resume;
    int delay;  // microseconds
  };
  std::vector<Round> rounds;
  // Create is mark 1, the writes 2 to 9, sync 10, close 11, replace 12, directory sync 13 and
  // removal 14. Mark 15 is never reached, so that round runs to its end.
  for (int mark = 1; mark <= Marks + 1; ++mark)
    rounds.push_back({SaveStoppingAtEachStep, mark, false, 0});
  // These rounds let the child run on after its one mark and kill it after the delay, so the kill
  // can also fall inside a system call.
  for (int delay : {0, 2000, 10000, 30000, 60000, 100000, 150000, 250000})
    rounds.push_back({SaveUnmarked, 1, true, delay});
  for (const Round& r : rounds) {
    SCOPED_TRACE(testing::Message()
                 << "mark " << r.mark << ", then " << r.delay << " us");
    // A killed round may leave files behind, which must not be counted against the next one.
    for (const std::string& name : Names(Dir)) fs::remove(Dir / name);
    PutFileBytes(CrashPath, CrashOld);
    zarvo_test::ChildEnd end =
        zarvo_test::RunChildKilledAt(r.body, r.mark, r.resume, r.delay);
    ASSERT_NE(end, zarvo_test::ChildEnd::Unsupported);
    const std::string bytes = FileBytes(CrashPath);
    const bool isOld = bytes == CrashOld, isNew = bytes == CrashNew;
    EXPECT_TRUE(isOld || isNew) << "a file of " << bytes.size() << " bytes";
    // At mark 12 the replace has not begun and the old text must stand; from mark 13 on it must be
    // the new one. Timed rounds may end with either.
    if (!r.resume) EXPECT_EQ(isNew, r.mark > ReplaceMark);
    if (end == zarvo_test::ChildEnd::Finished) {
      EXPECT_TRUE(isNew);
      EXPECT_EQ(Names(Dir), std::set<std::string>{"doc.xml"});
      continue;
    }
    // What a kill leaves beside the file says what it is.
    for (const std::string& name : Names(Dir)) {
      if (name == "doc.xml") continue;
      // The prefix has 7 + 12 = 19 bytes. Eight more follow at 19 to 26, then a suffix of four at
      // 27, which makes 31.
      EXPECT_EQ(name.compare(0, 19, "doc.xml.zarvo-save-"), 0) << name;
      EXPECT_TRUE(name.size() == 31 && (name.compare(27, 4, ".tmp") == 0 ||
                                        name.compare(27, 4, ".old") == 0))
          << name;
    }
  }
}

}  // namespace
}  // namespace zarvo
