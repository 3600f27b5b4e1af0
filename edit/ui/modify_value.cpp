#include "edit/ui/modify_value.h"

#include <algorithm>
#include <cstring>

#include "common/engine/text.h"
#include "edit/engine/open_key_guard.h"
#include "edit/ui/row_value_name.h"
#include "platform/registry.h"

namespace {

// The Data field holds 255 units: 127 bytes of binary data as digits.
constexpr std::size_t kFieldUnits = kPathUnits - 1;

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A string (or a multi-string holding at most one string) whose units after
// its terminator are all zero, without line breaks (the one-line field would
// show them as blanks) and short enough for the field.
bool StringText(const std::vector<BYTE>& data, WCHAR* text) {
  if (data.size() % 2 != 0 && data.back() != 0) return false;
  std::vector<WCHAR> units(data.size() / 2);
  if (!units.empty()) std::memcpy(units.data(), data.data(), units.size() * sizeof(WCHAR));
  std::size_t length = 0;
  while (length < units.size() && units[length] != 0) ++length;
  for (std::size_t i = length; i < units.size(); ++i) {
    if (units[i] != 0) return false;
  }
  if (length > kFieldUnits) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (units[i] == u'\r' || units[i] == u'\n') return false;
  }
  std::copy(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(length), text);
  text[length] = 0;
  return true;
}

bool DwordText(const std::vector<BYTE>& data, WCHAR* text) {
  if (data.size() > sizeof(DWORD)) return false;
  DWORD number = 0;
  for (std::size_t i = 0; i < data.size(); ++i) number |= static_cast<DWORD>(data[i]) << (8 * i);
  text[0] = 0;
  if (!data.empty()) FormatHex(text, number, true, 0);
  return true;
}

bool BinaryText(const std::vector<BYTE>& data, WCHAR* text) {
  if (data.size() * 2 > kFieldUnits) return false;
  text[0] = 0;
  for (std::size_t i = 0; i < data.size(); ++i) FormatHex(text + 2 * i, data[i], true, 2);
  return true;
}

}  // namespace

ModifyReadResult ReadModifyTarget(HWND list, int row, ModifyTarget* target) {
  OpenKeyGuard key(AppState.CurrentRoot, AppState.CurrentKeyPath);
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
  if (IsStringType(target->type)) {
    fits = StringText(data, target->dataText);
  } else if (target->type == REG_DWORD) {
    fits = DwordText(data, target->dataText);
  } else if (target->type == REG_BINARY) {
    fits = BinaryText(data, target->dataText);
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
             u"(several strings, line breaks or long data), so it can't be modified here.";
    case ModifyReadResult::Ok:
      break;
  }
  return u"";
}
