// tests/support/LongText.h
// A read-only text of `length` characters 'a' and its terminating NUL, for
// texts longer than the module can index. The pages repeat one small chunk,
// so a text of gigabytes costs address space, not memory. Where that is not
// possible (a 32-bit process) Text() is null and the caller skips.
#ifndef ZARVO_TESTS_SUPPORT_LONGTEXT_H
#define ZARVO_TESTS_SUPPORT_LONGTEXT_H

#include <cstddef>

namespace zarvo_test {

class LongText {
 public:
  explicit LongText(size_t length);
  ~LongText();
  LongText(const LongText&) = delete;
  LongText& operator=(const LongText&) = delete;

  const char* Text() const { return Base; }

 private:
  char* Base = nullptr;
  size_t Mapped = 0;
};

}  // namespace zarvo_test

#endif  // ZARVO_TESTS_SUPPORT_LONGTEXT_H
