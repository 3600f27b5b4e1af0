/*
 * Gives tests a throwaway folder on disk and carries registry text between files, memory and the
 * store. A folder that could not be made leaves its path empty, which the destructor checks before
 * it deletes anything. The export helpers collect text in a StringSink and record a test failure
 * when the status is not Ok, yet still return what was written. The import helper hands its
 * outcome back unchecked, for the caller to test.
 */
#include "tests/regfile/engine/regfile_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

ScratchFolder::ScratchFolder() {
  char pattern[] = "/tmp/hivepad-regfile-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) {
    ADD_FAILURE() << "no temporary folder";
    return;
  }
  path_ = made;
}

ScratchFolder::~ScratchFolder() {
  // With an error_code, remove_all reports a file system error there instead of throwing out of
  // the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::u16string ScratchFolder::Name(const std::u16string& name) const {
  std::u16string full(path_.begin(), path_.end());
  return full + u"/" + name;
}

std::vector<std::string> ScratchFolder::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order, and tests compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ExportText(const WCHAR* rootName, const WCHAR* keyPath) {
  StringSink sink;
  const ExportOutcome outcome = WriteSubtreeText(rootName, keyPath, sink);
  EXPECT_EQ(outcome.status, ExportStatus::Ok);
  return sink.text;
}

std::string ExportAllText() {
  StringSink sink;
  EXPECT_EQ(WriteAllRootsText(sink).status, ExportStatus::Ok);
  return sink.text;
}

ImportOutcome ImportText(const std::string& text) {
  return ImportRegistryText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}
