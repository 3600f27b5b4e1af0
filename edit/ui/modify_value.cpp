#include "edit/ui/modify_value.h"

#include <algorithm>
#include <cstring>

#include "common/engine/scoped_registry_key.h"
#include "common/engine/text.h"
#include "edit/ui/row_value_name.h"
#include "platform/registry.h"

namespace {

// The Data field of the binary type holds 255 units: 127 bytes as digits.
constexpr std::size_t kBinaryFieldUnits = kPathUnits - 1;

std::vector<WCHAR> Units(const std::vector<BYTE>& data) {
  std::vector<WCHAR> units(data.size() / 2);
  if (!units.empty()) std::memcpy(units.data(), data.data(), units.size() * sizeof(WCHAR));
  return units;
}

// An odd last byte that is not zero belongs to no unit: the text would lose it.
bool WholeUnits(const std::vector<BYTE>& data) {
  return data.size() % 2 == 0 || data.back() == 0;
}

// A string whose units after its terminator are all zero, without line
// breaks (the one-line field would show them as blanks) and short enough
// for the field.
bool StringText(const std::vector<BYTE>& data, std::u16string* text) {
  if (!WholeUnits(data)) return false;
  const std::vector<WCHAR> units = Units(data);
  std::size_t length = 0;
  while (length < units.size() && units[length] != 0) ++length;
  for (std::size_t i = length; i < units.size(); ++i) {
    if (units[i] != 0) return false;
  }
  if (length > static_cast<std::size_t>(kModifyFieldUnits)) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (units[i] == u'\r' || units[i] == u'\n') return false;
  }
  text->assign(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(length));
  return true;
}

// Units that the multi-line field would not give back as they are: a line
// break other than CR LF, the separators it turns into line feeds, and the
// no-break space it turns into a blank.
bool ChangedByMultiLineField(const std::vector<WCHAR>& units, std::size_t at) {
  const WCHAR unit = units[at];
  if (unit == u'\r') return at + 1 >= units.size() || units[at + 1] != u'\n';
  if (unit == u'\n') return at == 0 || units[at - 1] != u'\r';
  return unit == 0x00A0 || unit == 0x2028 || unit == 0x2029;
}

// The strings one per line. Zero units at the end are the list's
// terminator and padding; a zero between two others ends an empty string.
bool MultiStringText(const std::vector<BYTE>& data, std::u16string* text) {
  if (!WholeUnits(data)) return false;
  std::vector<WCHAR> units = Units(data);
  while (!units.empty() && units.back() == 0) units.pop_back();
  text->clear();
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == 0) {
      *text += u"\r\n";
    } else if (ChangedByMultiLineField(units, i)) {
      return false;
    } else {
      text->push_back(units[i]);
    }
  }
  return text->size() <= static_cast<std::size_t>(kModifyFieldUnits);
}

bool DwordText(const std::vector<BYTE>& data, std::u16string* text) {
  if (data.size() > sizeof(DWORD)) return false;
  DWORD number = 0;
  for (std::size_t i = 0; i < data.size(); ++i) number |= static_cast<DWORD>(data[i]) << (8 * i);
  WCHAR digits[16] = {};
  if (!data.empty()) FormatHex(digits, number, true, 0);
  *text = digits;
  return true;
}

bool BinaryText(const std::vector<BYTE>& data, std::u16string* text) {
  if (data.size() * 2 > kBinaryFieldUnits) return false;
  WCHAR digits[kPathUnits] = {};
  for (std::size_t i = 0; i < data.size(); ++i) FormatHex(digits + 2 * i, data[i], true, 2);
  *text = digits;
  return true;
}

}  // namespace

ModifyReadResult ReadModifyTarget(HWND list, int row, ModifyTarget* target) {
  ScopedRegistryKey key(AppState.CurrentRoot, AppState.CurrentKeyPath);
  if (!key.IsOpen()) return ModifyReadResult::Unreadable;
  if (!RowValueName(list, row, key.Get(), &target->name)) return ModifyReadResult::NameUnclear;

  DWORD bytes = 0;
  if (RegQueryValueExW(key.Get(), target->name.c_str(), nullptr, &target->type, nullptr,
                       &bytes) != ERROR_SUCCESS) {
    return ModifyReadResult::Unreadable;
  }
  std::vector<BYTE> data(bytes);
  if (RegQueryValueExW(key.Get(), target->name.c_str(), nullptr, &target->type, data.data(),
                       &bytes) != ERROR_SUCCESS) {
    return ModifyReadResult::Unreadable;
  }
  data.resize(bytes);

  bool fits = false;
  if (target->type == REG_SZ || target->type == REG_EXPAND_SZ) {
    fits = StringText(data, &target->dataText);
  } else if (target->type == REG_MULTI_SZ) {
    fits = MultiStringText(data, &target->dataText);
  } else if (target->type == REG_DWORD) {
    fits = DwordText(data, &target->dataText);
  } else if (target->type == REG_BINARY) {
    fits = BinaryText(data, &target->dataText);
  } else {
    return ModifyReadResult::OtherType;
  }
  return fits ? ModifyReadResult::Ok : ModifyReadResult::TooMuch;
}

const WCHAR* ModifyRefusalText(ModifyReadResult result) {
  switch (result) {
    case ModifyReadResult::Unreadable:
      return u"The value can no longer be read. Refresh the list and try again.";
    case ModifyReadResult::NameUnclear:
      return u"The value's name is too long to be told apart from others, "
             u"so it can't be modified here.";
    case ModifyReadResult::OtherType:
      return u"Values of this type can't be modified here.";
    case ModifyReadResult::TooMuch:
      return u"This value holds more than the Data field can show "
             u"(line breaks, zero characters or long data), so it can't be modified here.";
    case ModifyReadResult::Ok:
      break;
  }
  return u"";
}

std::vector<BYTE> LinesToMultiString(std::u16string_view text) {
  std::u16string units;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find(u'\n', lineStart);
    if (lineEnd == std::u16string_view::npos) lineEnd = text.size();
    std::size_t textEnd = lineEnd;
    if (textEnd > lineStart && text[textEnd - 1] == u'\r') --textEnd;
    units.append(text.substr(lineStart, textEnd - lineStart));
    units.push_back(0);
    lineStart = lineEnd + 1;
  }
  // Empty lines at the end leave only their terminators: one stays.
  while (units.size() >= 2 && units[units.size() - 1] == 0 && units[units.size() - 2] == 0) {
    units.pop_back();
  }
  units.push_back(0);  // the list's terminator
  std::vector<BYTE> bytes(units.size() * sizeof(WCHAR));
  std::memcpy(bytes.data(), units.data(), bytes.size());
  return bytes;
}
