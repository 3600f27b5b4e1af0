/*
 * Finds a root's handle by its name's position in a shared table order; the wide overload narrows
 * to bytes first and then asks the other.
 */
#include "regfile/engine/reg_text_format.h"

#include <string>

#include "platform/registry.h"
#include "platform/text/utf_text.h"

namespace {

// Must keep the order of kRootNames.
const HKEY kRootHandles[4] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
                              HKEY_USERS};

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
    // Checked before the cast, which could otherwise turn U+0148 into "H".
    if (*unit > 0x7F || bytes.size() > 32) return nullptr;
    bytes += static_cast<char>(*unit);
  }
  return RootHandleOfName(std::string_view(bytes));
}

std::string Utf8FileName(const WCHAR* fileName) {
  return Utf16ToUtf8(fileName != nullptr ? std::u16string_view(fileName) : std::u16string_view());
}
