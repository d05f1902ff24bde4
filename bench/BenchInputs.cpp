// bench/BenchInputs.cpp
// Input files and the generated document shapes.
#include "BenchInputs.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zarvo_bench {

namespace {

// A small linear congruential generator: the same documents on every run.
struct Sequence {
  uint32_t State = 12345;
  // The low bits of such a generator repeat after short periods, so the shift drops the lowest
  // eight before callers take a remainder.
  uint32_t Next() {
    State = State * 1103515245u + 12345u;
    return State >> 8;
  }
};

// Words are picked by remainder, so adding, removing or reordering entries changes the generated
// "deep", "attrs" and "text" documents.
const char* const Words[] = {"alpha",  "beta",   "gamma",  "delta", "signal",
                             "object", "value",  "type",   "index", "node",
                             "parser", "buffer", "stream", "record"};
const size_t WordCount = sizeof(Words) / sizeof(Words[0]);

// Spaces go only between words, and each word advances the caller's sequence by one step.
void AppendWords(std::string& out, Sequence& seq, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) out += ' ';
    out += Words[seq.Next() % WordCount];
  }
}

}  // namespace

// The input is filled only after every check has passed, so a false return leaves it as it was. An
// empty file is refused too.
bool ReadInput(const std::string& path, BenchInput& input) {
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string bytes;
  char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.append(chunk, got);
  fclose(file);
  if (bytes.empty() || memchr(bytes.data(), '\0', bytes.size()) != nullptr)
    return false;
  size_t slash = path.find_last_of('/');
  input.Label = slash == std::string::npos ? path : path.substr(slash + 1);
  input.Bytes.swap(bytes);
  input.Real = true;
  input.Path = path;
  return true;
}

std::string ItemDocument(int64_t items) {
  std::string out = "<?xml version=\"1.0\"?>\n<root>\n";
  // A line takes 28 characters plus the number twice, so 40 covers numbers of up to six digits.
  // The 64 covers the prologue and the end tag.
  out.reserve(static_cast<size_t>(items) * 40 + 64);
  char line[128];
  for (int64_t i = 0; i < items; ++i) {
    snprintf(line, sizeof line, "  <item id=\"%lld\">value %lld</item>\n",
             static_cast<long long>(i), static_cast<long long>(i));
    out += line;
  }
  out += "</root>\n";
  return out;
}

std::string FlatDocument(size_t bytes) {
  std::string out = "<?xml version=\"1.0\"?>\n<root>\n";
  out.reserve(bytes + 256);
  char line[128];
  // The size is tested before each line, so the last one may run past the target. With 0 bytes
  // asked for, no item is written.
  for (unsigned i = 0; out.size() < bytes; ++i) {
    snprintf(line, sizeof line, "  <item id=\"%u\">value %u</item>\n", i, i);
    out += line;
  }
  out += "</root>\n";
  return out;
}

std::string GenerateDocument(const std::string& shape, size_t bytes) {
  // A fresh sequence on each call keeps a document independent of those generated before it.
  Sequence seq;
  std::string out;
  out.reserve(bytes + 4096);
  char line[256];
  if (shape == "flat") return FlatDocument(bytes);
  if (shape == "deep") {
    out = "<?xml version=\"1.0\"?>\n<root>\n";
    // Chains are always completed, so even a tiny request yields one of over 4 KB.
    while (out.size() < bytes) {
      const int depth = 256;
      for (int d = 0; d < depth; ++d) {
        snprintf(line, sizeof line, "<n%d k=\"%d\">", d % 10, d);
        out += line;
      }
      AppendWords(out, seq, 3);
      // Counting down makes d % 10 give the matching names in reverse: the innermost <n5 k="255">
      // is closed first, by </n5>.
      for (int d = depth - 1; d >= 0; --d) {
        snprintf(line, sizeof line, "</n%d>", d % 10);
        out += line;
      }
      out += '\n';
    }
    out += "</root>\n";
    return out;
  }
  if (shape == "attrs") {
    out = "<?xml version=\"1.0\"?>\n<root>\n";
    for (unsigned i = 0; out.size() < bytes; ++i) {
      snprintf(line, sizeof line,
               "  <entry id=\"e%u\" name=\"%s\" type=\"%s\" size=\"%u\" "
               "flags=\"0x%x\" owner=\"%s\" mode=\"rw\" ref=\"#e%u\"/>\n",
               i, Words[seq.Next() % WordCount], Words[seq.Next() % WordCount],
               seq.Next() % 100000, seq.Next() % 4096,
               Words[seq.Next() % WordCount], i / 2);
      out += line;
    }
    out += "</root>\n";
    return out;
  }
  if (shape == "text") {
    out = "<?xml version=\"1.0\"?>\n<book>\n";
    while (out.size() < bytes) {
      out += "  <para>";
      size_t words = 150 + seq.Next() % 300;
      // Words come in groups of 20, so the count rounds up: 150 becomes 8 groups, or 160 words.
      for (size_t w = 0; w < words; w += 20) {
        AppendWords(out, seq, 20);
        out += (seq.Next() % 4 == 0) ? " &amp; " : "\n    ";
      }
      out += "</para>\n";
    }
    out += "</book>\n";
    return out;
  }
  return std::string();
}

}  // namespace zarvo_bench
