#include "regfile/engine/reg_import.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/text/case_fold.h"
#include "regfile/engine/import_source.h"
#include "regfile/engine/reg_text_format.h"
#include "regfile/engine/reg_text_reader.h"

namespace {

// Strings are stored with at least this many bytes: the text, its
// terminator and zeros after it.
constexpr std::size_t kShortStringBytes = 256;

int HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  return -1;
}

// As the DWORD fields read hexadecimal: only the last eight digits count.
bool HexTextToNumber(std::u16string_view text, DWORD* number) {
  DWORD sum = 0;
  for (const char16_t unit : text) {
    const int digit = HexDigit(unit);
    if (digit < 0) return false;
    sum = (sum << 4) | static_cast<DWORD>(digit);
  }
  *number = sum;
  return true;
}

bool HexPairsToBytes(std::u16string_view text, std::vector<BYTE>* bytes) {
  bytes->clear();
  bytes->reserve((text.size() + 1) / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : 0;
    if (high < 0 || low < 0) {
      bytes->clear();
      return false;
    }
    bytes->push_back(static_cast<BYTE>(i + 1 < text.size() ? (high << 4) | low : high));
  }
  return true;
}

enum class DataKind { Text, Dword, ByteList };

// The type a file's type name stands for; false when it is none.
bool TypeOfName(std::u16string_view name, DWORD* type, DataKind* kind) {
  struct Named {
    std::u16string_view name;
    DWORD type;
    DataKind kind;
  };
  static const Named kNamed[] = {
      {u"REG_SZ", REG_SZ, DataKind::Text},         {u"REG_EXPAND_SZ", REG_EXPAND_SZ, DataKind::Text},
      {u"REG_MULTI_SZ", REG_MULTI_SZ, DataKind::Text}, {u"REG_DWORD", REG_DWORD, DataKind::Dword},
      {u"REG_BINARY", REG_BINARY, DataKind::ByteList},
  };
  for (const Named& named : kNamed) {
    if (named.name == name) {
      *type = named.type;
      *kind = named.kind;
      return true;
    }
  }
  constexpr std::u16string_view kOther = u"REG_TYPE_";
  if (name.size() <= kOther.size() || name.size() > kOther.size() + 10 ||
      name.substr(0, kOther.size()) != kOther) {
    return false;
  }
  std::uint64_t code = 0;
  for (const char16_t unit : name.substr(kOther.size())) {
    if (unit < u'0' || unit > u'9') return false;
    code = code * 10 + static_cast<std::uint64_t>(unit - u'0');
  }
  if (code > 0xFFFFFFFFu) return false;
  *type = static_cast<DWORD>(code);
  *kind = DataKind::ByteList;
  return true;
}

// One value as it will be written, or why it will not.
struct PreparedValue {
  bool refused = false;
  bool invalidDigits = false;
  DataKind kind = DataKind::Text;
  DWORD type = 0;
  std::u16string text;  // Text: the units with terminator and zeros
  std::vector<BYTE> bytes;
  DWORD number = 0;
};

void PrepareValue(std::u16string_view name, std::u16string_view typeName,
                  std::u16string_view dataText, PreparedValue* value) {
  value->refused = false;
  value->invalidDigits = false;
  // A zero unit would end the name where the registry reads it.
  if (name.size() > kMaxValueNameUnits || name.find(u'\0') != std::u16string_view::npos ||
      !TypeOfName(typeName, &value->type, &value->kind)) {
    value->refused = true;
    return;
  }
  switch (value->kind) {
    case DataKind::Text: {
      // A multi-string ends with an empty string: two zero units.
      const std::size_t terminators = value->type == REG_MULTI_SZ ? 2 : 1;
      std::size_t units = dataText.size() + terminators;
      if (units * 2 > kMaxValueDataBytes) {
        value->refused = true;
        return;
      }
      if (units * 2 < kShortStringBytes) units = kShortStringBytes / 2;
      value->text.assign(dataText);
      value->text.resize(units, u'\0');
      return;
    }
    case DataKind::Dword:
      value->number = 0;
      value->invalidDigits = !HexTextToNumber(dataText, &value->number);
      if (value->invalidDigits) value->number = 0;
      return;
    case DataKind::ByteList:
      if ((dataText.size() + 1) / 2 > kMaxValueDataBytes) {
        value->refused = true;
        return;
      }
      value->invalidDigits = !HexPairsToBytes(dataText, &value->bytes);
      return;
  }
}

// knownAbsent: the caller knows that the key holds no value of that name.
ImportedValueResult ApplyValue(HKEY key, const std::u16string& name, const PreparedValue& value,
                               LONG* error, bool knownAbsent = false) {
  *error = ERROR_SUCCESS;
  if (value.refused) return ImportedValueResult::Refused;
  if (value.kind == DataKind::ByteList) {
    if (value.invalidDigits) return ImportedValueResult::NotSet;
    *error = RegSetValueExW(key, name.c_str(), 0, value.type, value.bytes.data(),
                            static_cast<DWORD>(value.bytes.size()));
    return *error == ERROR_SUCCESS ? ImportedValueResult::Set : ImportedValueResult::Failed;
  }
  // Strings and numbers that exist stay as they are, whatever their size.
  const LONG found = knownAbsent ? ERROR_FILE_NOT_FOUND
                                 : RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr,
                                                    nullptr);
  if (found == ERROR_SUCCESS) return ImportedValueResult::Kept;
  if (found != ERROR_FILE_NOT_FOUND) {
    *error = found;
    return ImportedValueResult::Failed;
  }
  if (value.kind == DataKind::Dword) {
    const BYTE bytes[4] = {static_cast<BYTE>(value.number), static_cast<BYTE>(value.number >> 8),
                           static_cast<BYTE>(value.number >> 16),
                           static_cast<BYTE>(value.number >> 24)};
    *error = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, bytes, 4);
  } else {
    *error = RegSetValueExW(key, name.c_str(), 0, value.type,
                            reinterpret_cast<const BYTE*>(value.text.data()),
                            static_cast<DWORD>(value.text.size() * 2));
  }
  return *error == ERROR_SUCCESS ? ImportedValueResult::Set : ImportedValueResult::Failed;
}

// Whether the registry can hold the path (components of 1 to 255 units, at
// most kMaxKeyDepth of them, no zero unit, which would end the path where
// the registry reads it), so that a refusal is known before writing.
bool IsPathHeld(std::u16string_view path) {
  if (path.find(u'\0') != std::u16string_view::npos) return false;
  if (!path.empty() && path[0] == u'\\') path.remove_prefix(1);
  if (path.empty()) return true;
  std::size_t names = 0;
  for (;;) {
    const std::size_t end = path.find(u'\\');
    const std::u16string_view name = path.substr(0, end);
    if (name.empty() || name.size() > kMaxKeyNameUnits || ++names > kMaxKeyDepth) return false;
    if (end == std::u16string_view::npos) return true;
    path.remove_prefix(end + 1);
  }
}

LONG OpenOrCreate(HKEY root, const std::u16string& path, HKEY* key) {
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key) == ERROR_SUCCESS) return ERROR_SUCCESS;
  return RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, 0, nullptr, key, nullptr);
}

std::u16string Widen(std::string_view bytes) {
  std::u16string units(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<unsigned char>(bytes[i]);
  return units;
}

// Both readings of the file: the check (apply false) and the writing.
class Importer : public RegTextEvents {
 public:
  Importer(bool apply, const InvalidDigitHook& hook) : apply_(apply), hook_(hook) {}
  bool Section(std::string_view rootName, std::string_view keyPath, long line, bool cut) override {
    CloseKey();
    root_ = RootHandleOfName(rootName);
    path_ = Widen(keyPath);
    sectionHeld_ = root_ != nullptr && !cut && IsPathHeld(path_);
    if (!sectionHeld_) {
      Skip(line);
      return true;
    }
    ++outcome.keys;
    if (!apply_) return true;
    // Creating opens a key that exists: one call where opening first and
    // then creating would take two for every new key.
    DWORD disposition = 0;
    const LONG rc =
        RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, 0, nullptr, key_.Out(), &disposition);
    if (rc != ERROR_SUCCESS) return Fail(rc);
    fresh_ = disposition == REG_CREATED_NEW_KEY;
    freshNames_.clear();
    return true;
  }

  bool Value(const ParsedValue& parsed) override {
    if (!sectionHeld_ || parsed.cut || parsed.malformed) {
      Skip(parsed.line);
      return true;
    }
    name_ = Widen(parsed.name);
    data_ = Widen(parsed.dataText);
    PrepareValue(name_, Widen(parsed.typeName), data_, &value_);
    if (value_.refused) {
      Skip(parsed.line);
      return true;
    }
    if (value_.invalidDigits) {
      ++outcome.invalidDigits;
      if (!apply_ && hook_) hook_(data_);
    }
    if (!apply_) return true;
    LONG rc = ERROR_SUCCESS;
    switch (ApplyValue(key_.Get(), name_, value_, &rc, fresh_ && !SetInFreshKey(name_))) {
      case ImportedValueResult::Set:
        ++outcome.set;
        RememberInFreshKey(name_);
        break;
      case ImportedValueResult::Kept:
        ++outcome.kept;
        break;
      case ImportedValueResult::NotSet:
      case ImportedValueResult::Refused:
        break;
      case ImportedValueResult::Failed:
        return Fail(rc);
    }
    return true;
  }

  ImportOutcome outcome;

 private:
  void Skip(long line) {
    if (outcome.skipped++ == 0) outcome.firstSkippedLine = line;
  }
  bool Fail(LONG rc) {
    outcome.status = ImportStatus::Failed;
    outcome.error = rc;
    return false;
  }
  void CloseKey() {
    key_.Reset();
    fresh_ = false;
  }

  // A key that this import has just made holds only the values set in it
  // since: while their names are few, whether a value exists is known
  // without asking the registry.
  bool SetInFreshKey(const std::u16string& name) const {
    for (const std::u16string& set : freshNames_) {
      if (CompareFolded(set.data(), set.size(), name.data(), name.size()) == 0) return true;
    }
    return false;
  }
  void RememberInFreshKey(const std::u16string& name) {
    if (!fresh_) return;
    if (freshNames_.size() == kFreshNamesKept) {
      fresh_ = false;
      return;
    }
    freshNames_.push_back(name);
  }
  static constexpr std::size_t kFreshNamesKept = 32;

  const bool apply_;
  const InvalidDigitHook& hook_;
  HKEY root_ = nullptr;
  ScopedRegistryKey key_;
  std::u16string path_;
  bool sectionHeld_ = false;
  bool fresh_ = false;
  std::vector<std::u16string> freshNames_;
  std::u16string name_;
  std::u16string data_;
  PreparedValue value_;
};

// Reads the input twice through makeReader (null when the input cannot be
// read from its start again): checked first, then written in one group
// that commits at the end.
template <typename MakeReader>
ImportOutcome Import(MakeReader makeReader, const InvalidDigitHook& hook,
                     ImportCommit commitBy = ImportCommit::Here) {
  {
    Importer check(false, hook);
    ByteReader* reader = makeReader();
    if (reader == nullptr || !ParseRegText(*reader, check)) return {ImportStatus::CannotRead};
  }
  Importer write(true, hook);
  RegistryStoreBeginGroup();
  bool read = false;
  if (ByteReader* reader = makeReader(); reader != nullptr) {
    read = ParseRegText(*reader, write) || write.outcome.status != ImportStatus::Ok;
  }
  if (!read) write.outcome.status = ImportStatus::CannotRead;
  // All or nothing: a refusal or a read error midway keeps none of the
  // writes, and so does a commit that fails.
  if (write.outcome.status != ImportStatus::Ok) {
    RegistryStoreRollbackGroup();
  } else if (commitBy == ImportCommit::ByCaller) {
    // The caller commits, after its last look for an interruption: what it
    // reports is then what was committed.
  } else if (const GroupCommit commit = RegistryStoreCommitGroup(); !commit.saved) {
    write.outcome.status = ImportStatus::Failed;
    write.outcome.reason = commit.reason;
  }
  return write.outcome;
}

}  // namespace

ImportOutcome ImportRegistryStream(std::FILE* file, const InvalidDigitHook& onInvalidDigit,
                                   ImportCommit commit) {
  // Each reading starts at the file's start; one that cannot go back there
  // reads nothing and fails the import.
  std::unique_ptr<ByteReader> reader;
  return Import(
      [&]() -> ByteReader* {
        reader.reset();
        std::clearerr(file);
        if (std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
        reader = std::make_unique<ByteReader>(file);
        return reader.get();
      },
      onInvalidDigit, commit);
}

ImportOutcome ImportRegistryFile(const WCHAR* fileName, const InvalidDigitHook& onInvalidDigit) {
  ImportSource source;
  switch (source.Open(Utf8FileName(fileName), false)) {
    case ImportSourceStatus::Ok:
      return ImportRegistryStream(source.File(), onInvalidDigit);
    case ImportSourceStatus::CannotOpen:
      return {ImportStatus::CannotOpen};
    case ImportSourceStatus::NotRegular:
      return {ImportStatus::NotRegular};
    case ImportSourceStatus::OwnedByRegistry:
      return {ImportStatus::OwnedByRegistry};
    case ImportSourceStatus::CannotRead:
    case ImportSourceStatus::Stopped:
      break;
  }
  return {ImportStatus::CannotRead};
}

ImportOutcome ImportRegistryText(const unsigned char* text, std::size_t size,
                                 const InvalidDigitHook& onInvalidDigit) {
  std::unique_ptr<ByteReader> reader;
  return Import(
      [&]() -> ByteReader* {
        reader = std::make_unique<ByteReader>(text, size);
        return reader.get();
      },
      onInvalidDigit);
}

LONG EnsureKey(const WCHAR* rootName, const WCHAR* keyPath) {
  const HKEY root = RootHandleOfName(rootName);
  const std::u16string path = keyPath == nullptr ? u"" : keyPath;
  if (root == nullptr || !IsPathHeld(path)) return ERROR_BAD_PATHNAME;
  ScopedRegistryKey key;
  return OpenOrCreate(root, path, key.Out());
}

ImportedValueResult SetImportedValue(const WCHAR* rootName, const WCHAR* keyPath,
                                     const WCHAR* valueName, const WCHAR* typeName,
                                     const WCHAR* dataText, LONG* error) {
  LONG ignored = ERROR_SUCCESS;
  if (error == nullptr) error = &ignored;
  *error = ERROR_SUCCESS;
  const HKEY root = RootHandleOfName(rootName);
  const std::u16string name = valueName == nullptr ? u"" : valueName;
  PreparedValue value;
  PrepareValue(name, typeName == nullptr ? u"" : typeName, dataText == nullptr ? u"" : dataText,
               &value);
  if (root == nullptr || value.refused) return ImportedValueResult::Refused;
  ScopedRegistryKey key;
  *error = RegOpenKeyExW(root, keyPath, 0, 0, key.Out());
  if (*error != ERROR_SUCCESS) return ImportedValueResult::Failed;
  return ApplyValue(key.Get(), name, value, error);
}

bool HexTextToBytes(const WCHAR* text, std::vector<BYTE>* bytes) {
  return HexPairsToBytes(text == nullptr ? u"" : std::u16string_view(text), bytes);
}
