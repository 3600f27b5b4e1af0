/*
 * Opens the registry for writing and falls back to reading when the store answers ReadOnly. The
 * reason for the fallback waits in one shared string: OpenEditorRegistry sets it, and
 * ShowReadOnlyNotice shows and clears it, so the open must come first. Refusing a change asks the
 * store for its present state instead of using that string.
 */
#include "app/registry_access.h"

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "resources/resource_ids.h"

namespace {

// Why the registry could not be opened for writing; empty when it was.
std::string& ReadOnlyReason() {
  static std::string reason;
  return reason;
}

// The store's messages are UTF-8 (a path may hold any character).
std::u16string Widened(const std::string& text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x80 fits no case and gets 0, which is invalid.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    char32_t point = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
    // The length is checked against the end of the text first, so the loop below cannot read past
    // it.
    bool valid = length != 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      point = point << 6 | (next & 0x3F);
    }
    // A bad sequence costs one byte and yields one replacement character; decoding resumes at the
    // next byte, so the text after it survives.
    if (!valid || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      wide.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (point >= 0x10000) {
      // A surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
      point -= 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      wide.push_back(static_cast<char16_t>(point));
    }
    i += static_cast<std::size_t>(length);
  }
  return wide;
}

// A new command that writes must be added here, or CommandChangesRegistry answers false for it.
constexpr UINT kChangingCommands[] = {
    IDC_NEW_KEY, IDC_DELETE, IDC_NEW_STRING, IDC_NEW_MULTI_STRING, IDC_NEW_BINARY, IDC_NEW_DWORD,
    IDC_IMPORT,  IDC_RENAME, IDC_PASTE,  IDC_UNDO,           IDC_REDO,
};

}  // namespace

StoreOpenResult OpenEditorRegistry(const std::string& path, const RegistrySeed* seed,
                                   std::size_t seedCount) {
  ReadOnlyReason().clear();
  const StoreOpenResult opened = RegistryStoreOpen(path, seed, seedCount);
  if (opened.status != StoreOpenStatus::ReadOnly) return opened;
  StoreOpenResult reading = RegistryStoreOpenForReading(path, seed, seedCount);
  // The message kept is that of the failed open for writing, as the second open succeeded and has
  // no reason to give.
  if (reading.status == StoreOpenStatus::Ok) ReadOnlyReason() = opened.message;
  return reading;
}

void ShowReadOnlyNotice(HWND mainWindow) {
  if (ReadOnlyReason().empty() || !RegistryStoreReadOnly()) return;
  const std::u16string text =
      Widened(ReadOnlyReason()) + u"\nThe registry is shown, but no change to it can be saved.";
  ReadOnlyReason().clear();
  MessageBoxW(mainWindow, text.c_str(), u"Registry Read-Only", MB_OK | MB_ICONWARNING);
}

bool RefuseChangeWhileReadOnly(HWND window) {
  if (!RegistryStoreReadOnly()) return false;
  MessageBoxW(window,
              u"The registry is open for reading only: this change cannot be saved. Close "
              u"Hivepad and start it again once the registry can be written.",
              u"Registry Read-Only", MB_OK | MB_ICONERROR);
  return true;
}

bool CommandChangesRegistry(UINT commandId) {
  for (const UINT changing : kChangingCommands) {
    if (changing == commandId) return true;
  }
  return false;
}

void ShowStartupFailure(const std::string& message) {
  const std::u16string text = Widened(message);
  MessageBoxW(nullptr, text.c_str(), u"Hivepad Cannot Start", MB_OK | MB_ICONERROR);
}
