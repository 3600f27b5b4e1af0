// Registry files in the desktop's format, beside the device's own text
// files: "Windows Registry Editor Version 5.00" files (usually UTF-16LE
// with a byte-order mark) and "REGEDIT4" files (usually 8-bit).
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
// The writer writes what the desktop's own tools write, byte for byte. The
// reader reads what they read: a line they skip is skipped here too (and
// reported with its number and why), and the rest of the file is applied.
// In strict mode the first such line refuses the whole file instead.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

constexpr char kDesktopHeader5[] = "Windows Registry Editor Version 5.00";
constexpr char kDesktopHeader4[] = "REGEDIT4";

struct DesktopFileResult {
  bool ok = false;
  std::string message;  // one sentence for the user when not ok
  bool storeFailed = false;  // the registry refused a write (not the file's fault)
  std::size_t keys = 0;    // sections written or read
  std::size_t values = 0;  // values written, or values set and deleted
  std::size_t skipped = 0;  // lines skipped (never in strict mode)
  int error = 0;  // the errno of a failed create or write of the file, 0 if none
};

// A line the reader skipped: its number (from 1) and why, one sentence.
using DesktopSkipHook = std::function<void(long line, const std::string& why)>;

struct DesktopReadOptions {
  bool strict = false;         // refuse the whole file at the first skipped line
  DesktopSkipHook onSkipped;   // told of every skipped line, in file order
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

// Reads the file's bytes without touching the registry: what would be
// applied, skipped or refused.
DesktopFileResult CheckDesktopRegistryText(std::string_view bytes,
                                           const DesktopReadOptions& options = {});
// Reads the text and applies it line by line. Grouping the writes into one
// transaction, and undoing them when the result is not ok, is the caller's
// (the command-line tool's command, the editor's user action). In strict
// mode the text is checked whole before anything is written.
DesktopFileResult ApplyDesktopRegistryText(std::string_view bytes,
                                           const DesktopReadOptions& options = {});
// The same for a file, read once from its current position, piece by piece.
DesktopFileResult ImportDesktopRegistryStream(std::FILE* file,
                                              const DesktopReadOptions& options = {});
DesktopFileResult ImportDesktopRegistryFile(const std::string& fileName,
                                            const DesktopReadOptions& options = {});
