// markup/read/FileSave.cpp
// Writing a text over a file so that the file on disk always holds either
// its complete old or its complete new text. The text goes to a new file
// beside the target, reaches the device, and then replaces the target in
// one step; the system calls are Platform::SaveFileCalls().
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "markup/read/TextFile.h"
#include "platform/Platform.h"

namespace zarvo {

namespace {

using Platform::CreateResult;
using Platform::FileCalls;
using Platform::FileHandle;
using Platform::PathKind;
using Platform::ReplaceResult;

// How a save names its files beside doc.xml: doc.xml.zarvo-save-TOKEN.tmp
// holds the new text until it replaces the target, and
// doc.xml.zarvo-save-TOKEN.old the old file while the replace is made
// durable. Either is left behind only when the process dies in between.
const char SaveMark[] = ".zarvo-save-";
const size_t TokenLength = 8;
// Long target names are cut so that the names stay within the 255 bytes a
// file name may have and the paths stay short.
const size_t LongestKeptName = 64;

bool IsSeparator(char c) {
  char separator = Platform::DirectorySeparator();
  return c == '/' || c == separator || (separator == '\\' && c == ':');
}

// Where the file name in path starts.
size_t NameStart(const std::string& path) {
  size_t n = path.size();
  while (n > 0 && !IsSeparator(path[n - 1])) --n;
  return n;
}

// Eight characters that differ from call to call and process to process.
// Uniqueness is only a convenience: the file is created exclusively, and a
// taken name makes the save try another.
std::string NewToken() {
  static std::atomic<uint64_t> counter{0};
  uint64_t seed = 0;
  uint64_t x =
      static_cast<uint64_t>(
          std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<uint64_t>(
          std::chrono::system_clock::now().time_since_epoch().count()) *
          0x9E3779B97F4A7C15ull ^
      reinterpret_cast<uintptr_t>(&seed) ^
      (counter.fetch_add(1) + 1) * 0xBF58476D1CE4E5B9ull;
  // splitmix64's finaliser spreads every input bit over the token.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string token;
  for (size_t i = 0; i < TokenLength; ++i, x /= 36) token += digits[x % 36];
  return token;
}

// target's directory, its name (cut, never inside a UTF-8 sequence), the
// mark and the token: the common part of both file names.
std::string SaveFileStem(const std::string& target, const std::string& token) {
  size_t start = NameStart(target);
  size_t keep = target.size() - start;
  if (keep > LongestKeptName) {
    keep = LongestKeptName;
    while (keep > 1 &&
           (static_cast<unsigned char>(target[start + keep]) & 0xC0) == 0x80)
      --keep;
  }
  return target.substr(0, start + keep) + SaveMark + token;
}

// For what cannot be renamed over, and as the fallback: the file is
// truncated, then written.
bool WriteInPlace(const char* path, std::string_view text) {
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return false;
  bool ok = true;
  if (!text.empty())
    ok = fwrite(text.data(), 1, text.size(), file) == text.size();
  // The explicit flush reports a full device on every runtime; some fclose
  // implementations drop the error of their own final flush.
  if (fflush(file) != 0) ok = false;
  if (fclose(file) != 0) ok = false;
  return ok;
}

bool WriteAll(const FileCalls& calls, FileHandle file, std::string_view text) {
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    long n = calls.Write(file, at, left);
    if (n <= 0) return false;
    at += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// After a replace whose directory could not be made durable: the old file
// goes back where the system kept it, a new target is removed. Otherwise
// the target keeps the complete new text.
void UndoReplace(const FileCalls& calls, const std::string& target,
                 const std::string& old, ReplaceResult replaced, bool existed) {
  if (replaced == ReplaceResult::ReplacedKeepingOld)
    calls.Rename(old.c_str(), target.c_str());
  else if (!existed)
    calls.Remove(target.c_str());
}

}  // namespace

bool WriteTextFile(const char* path, std::string_view text) {
  if (path == nullptr) return false;
  const FileCalls& calls = Platform::SaveFileCalls();
  // Links are followed by the check, so /dev/stdout or a link to a device
  // is written in place like the device itself.
  PathKind kind = calls.InspectPath(path);
  if (kind == PathKind::ReadOnlyFile) return false;
  if (kind == PathKind::Other) return WriteInPlace(path, text);
  const bool existed = kind == PathKind::WritableFile;
  // The file a link points to is replaced; the link stays.
  const std::string target = calls.FollowLinks(path);
  if (NameStart(target) == target.size()) return WriteInPlace(path, text);

  std::string stem, temp;
  FileHandle file = 0;
  CreateResult created = CreateResult::NameTaken;
  for (int tries = 0; tries < 16 && created == CreateResult::NameTaken;
       ++tries) {
    stem = SaveFileStem(target, NewToken());
    temp = stem + ".tmp";
    created = calls.CreateNew(temp.c_str(), existed ? target.c_str() : nullptr,
                              &file);
  }
  // A directory that takes no new file while the file itself is writable
  // (or a name the directory cannot take): saved as before, in place,
  // rather than not at all.
  if (created == CreateResult::NotPermitted)
    return WriteInPlace(target.c_str(), text);
  if (created != CreateResult::Created) return false;

  bool ok = WriteAll(calls, file, text) && calls.Sync(file);
  ok = calls.Close(file) && ok;
  if (ok) {
    const std::string old = stem + ".old";
    ReplaceResult replaced =
        calls.Replace(temp.c_str(), target.c_str(), old.c_str());
    if (replaced != ReplaceResult::Failed) {
      if (calls.SyncDirectory(target.c_str())) {
        if (replaced == ReplaceResult::ReplacedKeepingOld)
          calls.Remove(old.c_str());
        return true;
      }
      UndoReplace(calls, target, old, replaced, existed);
      return false;
    }
  }
  calls.Remove(temp.c_str());
  return false;
}

}  // namespace zarvo
