// tests/support/ComponentTestSupport.h
// A document component as a host holds it, and a scratch directory for
// file tests.
#ifndef ZARVO_TESTS_SUPPORT_COMPONENTTESTSUPPORT_H
#define ZARVO_TESTS_SUPPORT_COMPONENTTESTSUPPORT_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "zarvo/zarvo_xml.h"

namespace zarvo_test {

// One component from CreateComponent (1, ...), released at the end of the
// scope.
class XmlComponent {
 public:
  XmlComponent()
      : Doc(static_cast<zarvo::IXmlDocument*>(
            CreateComponent(zarvo::XmlDocumentComponentID, 0x52454144))) {}
  explicit XmlComponent(const char* markup) : XmlComponent() {
    Doc->SetDocumentText(markup);
  }
  ~XmlComponent() {
    if (Doc != nullptr) Doc->Release();
  }
  XmlComponent(const XmlComponent&) = delete;
  XmlComponent& operator=(const XmlComponent&) = delete;

  zarvo::IXmlDocument* operator->() const { return Doc; }
  explicit operator bool() const { return Doc != nullptr; }

  // A text reader slot's answer, through a buffer large enough for it.
  std::string Read(int32_t (zarvo::IXmlDocument::*reader)(char*, int32_t)) {
    std::vector<char> buffer(BufferSize, '\0');
    (Doc->*reader)(buffer.data(), BufferSize);
    return buffer.data();
  }
  std::string Read(int32_t (zarvo::IXmlDocument::*reader)(const char*, char*,
                                                          int32_t),
                   const char* name) {
    std::vector<char> buffer(BufferSize, '\0');
    (Doc->*reader)(name, buffer.data(), BufferSize);
    return buffer.data();
  }
  std::string Read(int32_t (zarvo::IXmlDocument::*reader)(int32_t, char*,
                                                          int32_t),
                   int32_t index) {
    std::vector<char> buffer(BufferSize, '\0');
    (Doc->*reader)(index, buffer.data(), BufferSize);
    return buffer.data();
  }
  std::string Read(void (zarvo::IXmlDocument::*reader)(char*, int32_t)) {
    std::vector<char> buffer(BufferSize, '\0');
    (Doc->*reader)(buffer.data(), BufferSize);
    return buffer.data();
  }
  std::string Text() { return Read(&zarvo::IXmlDocument::GetDocumentText); }

 private:
  static const int32_t BufferSize = 1 << 16;
  zarvo::IXmlDocument* Doc;
};

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class ScratchDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device device;
    std::mt19937_64 random(
        device() ^
        static_cast<uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
    Dir = std::filesystem::temp_directory_path() /
          ("zarvo-read-" + std::to_string(random()));
    ASSERT_TRUE(std::filesystem::create_directories(Dir));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }
  std::string PathOf(const char* name) const { return (Dir / name).string(); }

  std::filesystem::path Dir;
};

}  // namespace zarvo_test

#endif  // ZARVO_TESTS_SUPPORT_COMPONENTTESTSUPPORT_H
