// Helpers of the registry text file tests: a temporary folder, whole files,
// and exports and imports of text held in memory.
#pragma once

#include <string>

#include "platform/win_types.h"
#include "regfile/engine/reg_import.h"
#include "regfile/engine/reg_text_writer.h"

// The worked example of the file format: a key with a string, a
// multi-string, a DWORD and 30 bytes of binary data, and a subkey.
inline const std::string kWorkedExample =
    "Windows Registry Editor Version 5.00\n"
    "[HKEY_CURRENT_USER\\Software\\Sample]\n"
    "\"Greeting\" = REG_SZ: Hello, world\n"
    "\"Paths\" = REG_MULTI_SZ: first\n"
    "\"Count\" = REG_DWORD: 0000002a\n"
    "\n"
    "\"Pattern\" = REG_BINARY: "
    "00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,\\\n"
    "                        19,1a,1b,1c,1d\n"
    "\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Sample\\Inner]\n"
    "\"Level\" = REG_DWORD: 00000001\n"
    "\n";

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
