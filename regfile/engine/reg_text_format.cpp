#include "regfile/engine/reg_text_format.h"

#include <string>

#include "platform/registry.h"

namespace {

const HKEY kRootHandles[4] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
                              HKEY_USERS};

void AppendUtf8(std::string* out, char32_t code) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

HKEY RootHandleOfName(std::string_view name) {
  for (int i = 0; i < 4; ++i) {
    if (kRootNames[i] == name) return kRootHandles[i];
  }
  return nullptr;
}

HKEY RootHandleOfName(const WCHAR* name) {
  if (name == nullptr) return nullptr;
  std::string bytes;
  for (const WCHAR* unit = name; *unit != 0; ++unit) {
    if (*unit > 0x7F || bytes.size() > 32) return nullptr;
    bytes += static_cast<char>(*unit);
  }
  return RootHandleOfName(std::string_view(bytes));
}

std::string Utf8FileName(const WCHAR* fileName) {
  std::string out;
  for (const WCHAR* unit = fileName; *unit != 0; ++unit) {
    const char32_t first = *unit;
    if (first >= 0xD800 && first <= 0xDBFF && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF) {
      AppendUtf8(&out, 0x10000 + ((first - 0xD800) << 10) + (unit[1] - 0xDC00));
      ++unit;
    } else if (first >= 0xD800 && first <= 0xDFFF) {
      AppendUtf8(&out, 0xFFFD);
    } else {
      AppendUtf8(&out, first);
    }
  }
  return out;
}
