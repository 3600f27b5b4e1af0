// Registry files in the desktop's format, beside the device's own text
// files: "Windows Registry Editor Version 5.00" files (UTF-16LE with a
// byte-order mark) and "REGEDIT4" files (8-bit), CR LF line ends.
//
//   [HKEY_LOCAL_MACHINE\Comm]         makes sure the key exists
//   [-HKEY_LOCAL_MACHINE\Comm\Old]    deletes the key and everything below
//   "Name"="text with \\ and \""      REG_SZ
//   @="text"                          the unnamed value
//   "Count"=dword:0000001f            REG_DWORD
//   "Bytes"=hex:00,01,\               REG_BINARY, continued with a backslash
//     02
//   "Path"=hex(2):41,00,00,00         any other type by its code in hex
//   "Gone"=-                          deletes the value
//   ; a comment
//
// The writer holds every type and every character exactly: text that would
// not read back as the same bytes (no terminator, zeros inside, line
// breaks) is written as hex(1) bytes. The reader checks the whole file
// before it changes anything, and a malformed file is refused with a
// message naming its line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

// An open key that is closed when it goes out of scope.
class ScopedRegistryKey {
 public:
  ScopedRegistryKey() = default;
  ScopedRegistryKey(const ScopedRegistryKey&) = delete;
  ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;
  ~ScopedRegistryKey() { Reset(); }
  void Reset() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
  }
  HKEY* Out() {
    Reset();
    return &key_;
  }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

constexpr char kDesktopHeader5[] = "Windows Registry Editor Version 5.00";
constexpr char kDesktopHeader4[] = "REGEDIT4";

// True when the file's first bytes mark a desktop file: a UTF-16 byte-order
// mark, or the REGEDIT4 header. Anything else is the device's own format.
bool IsDesktopRegistryText(std::string_view firstBytes);
bool IsDesktopRegistryFile(const std::string& fileName);

struct DesktopFileResult {
  bool ok = false;
  std::string message;  // one sentence for the user when not ok
  bool storeFailed = false;  // the registry refused a write (not the file's fault)
  std::size_t keys = 0;    // sections written or read
  std::size_t values = 0;  // values written, or values set and deleted
};

// A key to export with everything below it: a root and its path below the
// root (u"\\Comm\\Tcpip", or u"" for the root itself).
struct DesktopExportStart {
  HKEY root = nullptr;
  std::u16string path;
};

// Writes the keys, in order, as one UTF-16LE file. The file appears only
// when everything was written: a failure leaves an existing file as it was.
DesktopFileResult ExportDesktopRegistryFile(const std::string& fileName,
                                            const std::vector<DesktopExportStart>& starts);
// The same into memory (the file's bytes, byte-order mark included).
DesktopFileResult WriteDesktopRegistryText(const std::vector<DesktopExportStart>& starts,
                                           std::string* bytes);

// Checks the file's bytes without touching the registry.
DesktopFileResult CheckDesktopRegistryText(std::string_view bytes);
// Checks the whole text, then applies it. Grouping the writes into one
// transaction is the caller's (the command-line tool's command, the
// editor's user action).
DesktopFileResult ApplyDesktopRegistryText(std::string_view bytes);
DesktopFileResult ImportDesktopRegistryFile(const std::string& fileName);
