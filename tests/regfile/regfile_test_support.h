// Helpers of the registry text file tests: a temporary folder, whole files,
// and exports and imports of text held in memory.
#pragma once

#include <string>

#include "platform/win_types.h"
#include "regfile/reg_import.h"
#include "regfile/reg_text_writer.h"

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // The same path as UTF-16 (file names here are ASCII or UTF-8 of BMP
  // characters).
  std::u16string Name(const std::u16string& name) const;
  // The names in the folder, sorted.
  std::vector<std::string> Listing() const;

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The export of the key (rootName, keyPath) as text; fails the test when it
// does not succeed.
std::string ExportText(const WCHAR* rootName, const WCHAR* keyPath);
std::string ExportAllText();
ImportOutcome ImportText(const std::string& text);
