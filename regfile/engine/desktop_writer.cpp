// The desktop format's writer: a walk of each starting key, pre-order,
// every key with a section line even when it holds nothing.
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/engine/full_key_path.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/text/system_error_text.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/export_target.h"
#include "regfile/engine/reg_file_output.h"

namespace {

// A byte list's line is broken after the first comma that brings it to
// this many characters, as the desktop's tools break them.
constexpr std::size_t kHexLineLimit = 77;

// Written text goes to the file in pieces of about this size.
constexpr std::size_t kFlushBytes = 1 << 20;

class DesktopWriter {
 public:
  // With a sink, the text is written to it as it grows (bytes holds only
  // what has not been written yet); without one, bytes holds it all.
  DesktopWriter(std::string* bytes, TextSink* sink) : bytes_(*bytes), sink_(sink) {}

  bool Write(const std::vector<DesktopExportStart>& starts, DesktopFileResult* result);
  bool FileFailed() const { return fileFailed_; }

 private:
  // Room for units more units at the end of the text; returns where they go.
  char* Grow(std::size_t units) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 2 * units);
    column_ += units;
    return bytes_.data() + at;
  }
  static char* Put(char* at, char16_t unit) {
    at[0] = static_cast<char>(unit & 0xFF);
    at[1] = static_cast<char>(unit >> 8);
    return at + 2;
  }
  void Unit(char16_t unit) { Put(Grow(1), unit); }
  void Text(std::u16string_view text) {
    char* at = Grow(text.size());
    for (char16_t unit : text) at = Put(at, unit);
  }
  void Ascii(std::string_view text) {
    char* at = Grow(text.size());
    for (char c : text) at = Put(at, static_cast<char16_t>(c));
  }
  void LineEnd() {
    Ascii("\r\n");
    column_ = 0;
  }
  void Quoted(std::u16string_view text) {
    Unit(u'"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u'\\' && text[i] != u'"') continue;
      Text(text.substr(start, i - start));
      Unit(u'\\');
      start = i;
    }
    Text(text.substr(start));
    Unit(u'"');
  }
  void HexByte(BYTE byte) {
    static const char kDigits[] = "0123456789abcdef";
    char* at = Grow(2);
    at = Put(at, static_cast<char16_t>(kDigits[byte >> 4]));
    Put(at, static_cast<char16_t>(kDigits[byte & 0x0F]));
  }

  bool WriteKey(HKEY key);
  bool WriteValues(HKEY key);
  void WriteValue(std::u16string_view name, DWORD type, const BYTE* data, DWORD size);
  void WriteHexList(const BYTE* data, DWORD size);
  bool Fail(const char* what) {
    message_ = std::string(what);
    return false;
  }
  bool Flush() {
    if (sink_ == nullptr) return true;
    const bool written = sink_->Put(bytes_);
    bytes_.clear();
    fileFailed_ = fileFailed_ || !written;
    return written;
  }

  std::string& bytes_;
  TextSink* sink_;
  bool fileFailed_ = false;
  std::size_t column_ = 0;
  std::u16string path_;  // full path of the key being written
  std::u16string name_;
  std::vector<BYTE> data_;
  std::string message_;
  std::size_t keys_ = 0;
  std::size_t values_ = 0;
};

// Text is written as "text" up to its first zero unit, as the desktop's
// tools write it; only text whose line would break (a line feed or a
// carriage return before that zero) or that ends in half a unit is
// written as hex(1) bytes, so that no file is made that cannot be read.
bool IsWrittenAsText(const BYTE* data, DWORD size) {
  if (size % 2 != 0) return false;
  for (DWORD i = 0; i < size / 2; ++i) {
    const char16_t unit = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    if (unit == 0) return true;
    if (unit == u'\r' || unit == u'\n') return false;
  }
  return true;
}

bool HasLineBreak(std::u16string_view text) {
  return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

void DesktopWriter::WriteHexList(const BYTE* data, DWORD size) {
  for (DWORD i = 0; i < size; ++i) {
    HexByte(data[i]);
    if (i + 1 == size) break;
    Unit(u',');
    if (column_ >= kHexLineLimit) {
      Unit(u'\\');
      LineEnd();
      Ascii("  ");
    }
  }
}

void DesktopWriter::WriteValue(std::u16string_view name, DWORD type, const BYTE* data,
                               DWORD size) {
  if (name.empty()) {
    Unit(u'@');
  } else {
    Quoted(name);
  }
  Unit(u'=');
  if (type == REG_SZ && IsWrittenAsText(data, size)) {
    std::u16string text;
    for (DWORD i = 0; i + 1 < size; i += 2) {
      const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
      if (unit == 0) break;
      text.push_back(unit);
    }
    Quoted(text);
  } else if (type == REG_DWORD && size == 4) {
    Ascii("dword:");
    for (int i = 3; i >= 0; --i) HexByte(data[i]);
  } else {
    if (type == REG_BINARY) {
      Ascii("hex:");
    } else {
      char prefix[24];
      std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(type));
      Ascii(prefix);
    }
    WriteHexList(data, size);
  }
  LineEnd();
}

bool DesktopWriter::WriteValues(HKEY key) {
  DWORD longestName = 0;
  DWORD longestData = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &longestName, &longestData, nullptr, nullptr) != 0) {
    return Fail("the values of a key cannot be read");
  }
  name_.resize(longestName + 1);
  data_.resize(longestData > 0 ? longestData : 1);
  for (DWORD index = 0;; ++index) {
    DWORD nameUnits = static_cast<DWORD>(name_.size());
    DWORD dataBytes = static_cast<DWORD>(data_.size());
    DWORD type = 0;
    const LONG status = RegEnumValueW(key, index, name_.data(), &nameUnits, nullptr, &type,
                                      data_.data(), &dataBytes);
    if (status == ERROR_NO_MORE_ITEMS) return true;
    if (status != 0) return Fail("the values of a key cannot be read");
    const std::u16string_view name(name_.data(), nameUnits);
    if (HasLineBreak(name)) {
      return Fail("a value name holds a line break, which a desktop registry file cannot hold");
    }
    WriteValue(name, type, data_.data(), dataBytes);
    ++values_;
  }
}

bool DesktopWriter::WriteKey(HKEY key) {
  if (HasLineBreak(path_)) {
    return Fail("a key name holds a line break, which a section line cannot hold");
  }
  // A block: the section line, the values, an empty line.
  Unit(u'[');
  Text(path_);
  Unit(u']');
  LineEnd();
  ++keys_;
  if (!WriteValues(key)) return false;
  LineEnd();
  if (bytes_.size() >= kFlushBytes && !Flush()) return false;
  WCHAR name[kMaxKeyNameUnits + 1];
  for (DWORD index = 0;; ++index) {
    DWORD nameUnits = kMaxKeyNameUnits + 1;
    const LONG status =
        RegEnumKeyExW(key, index, name, &nameUnits, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return true;
    if (status != 0) return Fail("the subkeys of a key cannot be read");
    ScopedRegistryKey subkey;
    if (RegOpenKeyExW(key, name, 0, KEY_READ, subkey.Out()) != 0) {
      return Fail("a subkey cannot be opened");
    }
    const std::size_t pathUnits = path_.size();
    path_.push_back(u'\\');
    path_.append(name, nameUnits);
    if (!WriteKey(subkey.Get())) return false;
    path_.resize(pathUnits);
  }
}

bool DesktopWriter::Write(const std::vector<DesktopExportStart>& starts,
                          DesktopFileResult* result) {
  bytes_.clear();
  bytes_.push_back(static_cast<char>(0xFF));
  bytes_.push_back(static_cast<char>(0xFE));
  Ascii(kDesktopHeader5);
  LineEnd();
  LineEnd();
  for (const DesktopExportStart& start : starts) {
    ScopedRegistryKey key;
    if (RegOpenKeyExW(start.root, start.path.c_str(), 0, KEY_READ, key.Out()) != 0) {
      result->message = "the key to export does not exist";
      return false;
    }
    path_ = FullKeyPath(start.root, start.path);
    if (!WriteKey(key.Get())) {
      result->message = message_;
      return false;
    }
  }
  if (!Flush()) {
    result->message = message_;
    return false;
  }
  result->ok = true;
  result->keys = keys_;
  result->values = values_;
  return true;
}

}  // namespace

DesktopFileResult WriteDesktopRegistryText(const std::vector<DesktopExportStart>& starts,
                                           std::string* bytes) {
  DesktopFileResult result;
  DesktopWriter writer(bytes, nullptr);
  if (!writer.Write(starts, &result)) bytes->clear();
  return result;
}

DesktopFileResult ExportDesktopRegistryFile(const std::string& fileName,
                                            const std::vector<DesktopExportStart>& starts) {
  DesktopFileResult result;
  const auto cannotWrite = [&fileName, &result](int error) {
    result.error = error;
    std::string message = "the file " + fileName + " cannot be written";
    if (error != 0) message += ": " + SystemErrorText(error);
    return message;
  };
  switch (CheckExportTarget(fileName)) {
    case ExportTarget::RegistryFile:
      result.message = fileName + " belongs to the registry being edited; choose another file";
      return result;
    case ExportTarget::ReadOnly:
      result.message = cannotWrite(EACCES);
      return result;
    case ExportTarget::Writable:
      break;
  }
  // The same replacing file as the device's format: a failure never leaves
  // a half-written file or spoils the one that was there.
  ReplacingFile file;
  if (!file.Create(fileName)) {
    result.message = cannotWrite(file.Error());
    return result;
  }
  std::string bytes;
  bytes.reserve(kFlushBytes + 65536);
  DesktopWriter writer(&bytes, &file);
  const bool written = writer.Write(starts, &result);
  if (written && file.Commit()) return result;
  result.ok = false;
  if (written || writer.FileFailed()) result.message = cannotWrite(file.Error());
  return result;
}
