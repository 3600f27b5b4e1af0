// The registry text file's writer: keys with their values and everything
// below them, as 8-bit text. It reads the registry only and shows nothing:
// what went wrong comes back in the outcome.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// Where the written text goes.
class TextSink {
 public:
  virtual ~TextSink() = default;
  // False when the bytes could not be written.
  virtual bool Put(std::string_view bytes) = 0;
};

// A sink that keeps the text in memory (tests, round-trip checks).
class StringSink : public TextSink {
 public:
  bool Put(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  std::string text;
};

enum class ExportStatus {
  Ok,
  CannotCreate,  // the file (or its temporary twin) cannot be made, or the file
                 // exists and may not be written
  CannotWrite,   // writing or renaming into place failed; the target is unchanged
  CannotRead,    // a key could not be read; nothing was written
  RegistryFile,  // the file is the open registry's own: left alone
};

struct ExportOutcome {
  ExportStatus status = ExportStatus::Ok;
  // CannotRead: the full path of the key that failed, e.g.
  // u"HKEY_LOCAL_MACHINE\\Comm".
  std::u16string where;
  // CannotCreate, CannotWrite: the errno the system gave, 0 when it gave
  // none (SystemErrorText names it).
  int error = 0;
};

// Writes the key (rootName: one of the four root names; keyPath:
// u"\\Software\\Zenvek", or u"" for the root) with everything below it to
// the file, which replaces any file of that name only once it is complete.
ExportOutcome ExportSubtree(const WCHAR* rootName, const WCHAR* keyPath, const WCHAR* fileName);
// Writes the four roots with everything below them.
ExportOutcome ExportAllRoots(const WCHAR* fileName);

// The same into any sink; the header line included.
ExportOutcome WriteSubtreeText(const WCHAR* rootName, const WCHAR* keyPath, TextSink& sink);
ExportOutcome WriteAllRootsText(TextSink& sink);

// Appends the key's section line (when withSection is set: a line feed,
// "[", the path, "]", a line feed) and one line per value to out. The key is
// subKey below the open parent. Returns 0, or the registry's error when the
// key or its values could not be read (out then holds nothing of the key).
LONG WriteKeyValues(HKEY parent, const WCHAR* subKey, std::string* out,
                    const std::u16string& fullPath, bool withSection);

// The same for a key open for reading.
LONG WriteOpenKeyValues(HKEY key, std::string* out, const std::u16string& fullPath,
                        bool withSection);

// Appends the value text of one value (type name, colon, space, data, line
// ends) to out. nameUnits is the length of the value's name, which sets the
// indent of a byte list's continuation lines.
void FormatValueText(DWORD type, const BYTE* data, DWORD size, std::size_t nameUnits,
                     std::string* out);

// Appends the units as bytes, each its low byte (WritableByte: the bytes
// that would end a text or a line become kReplacementByte).
void AppendNarrowed(std::string* out, std::u16string_view units);
// The same for a section's path: its backslashes stay, and any other unit
// whose low byte is a backslash becomes kReplacementByte (WritablePathByte).
void AppendSectionPath(std::string* out, std::u16string_view path);
