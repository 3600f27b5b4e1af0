/*
 * Chooses the key shown at start and passes a key from a new start to the running copy. The start
 * key in AppState takes precedence over the last-key setting, which RememberLastKey writes at the
 * end of a run. HandStartKeyToRunningCopy and OnCopyData are the two ends of one message and must
 * agree on its tag, byte order and size limit.
 */
#include "app/start_key.h"

#include <vector>

#include "app/main_window.h"
#include "browser/ui/key_reveal.h"
#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

namespace {

constexpr char kLastKeySetting[] = "last-key";
const WCHAR* const kGoToCaption = u"Go To Key";
// A message names the part that does not exist; a handed-over path may
// make that part huge, and a message box shows a few lines.
constexpr std::size_t kMaxShownUnits = 400;

void SayFailure(HWND window, std::u16string failure) {
  // A longer text is cut to 397 units, so that with the three dots it is exactly 400.
  if (failure.size() > kMaxShownUnits) failure = failure.substr(0, kMaxShownUnits - 3) + u"...";
  MessageBoxW(window, failure.c_str(), kGoToCaption, MB_OK | MB_ICONEXCLAMATION);
}

void GoToOrSay(HWND window, const std::u16string& path) {
  std::u16string failure;
  if (!GoToKeyPath(path, &failure)) SayFailure(window, failure);
}

}  // namespace

void OpenAtStartKey(HWND mainWindow) {
  if (!AppState.StartKeyPath.empty()) {
    GoToOrSay(mainWindow, AppState.StartKeyPath);
    return;
  }
  const std::u16string last = ReadProgramSetting(kLastKeySetting);
  std::u16string ignored;
  if (!last.empty()) GoToKeyPath(last, &ignored);
}

void RememberLastKey() {
  // With no key selected the path stays empty, which OpenAtStartKey takes as having no last key.
  std::u16string path;
  if (AppState.CurrentRoot != nullptr) {
    path = std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath;
  }
  WriteProgramSetting(kLastKeySetting, path);
}

bool HandStartKeyToRunningCopy() {
  const std::u16string& path = AppState.StartKeyPath;
  // The receiver applies the same size limit, so a longer path is not sent at all.
  if (path.empty() || path.size() > kMaxHandedOverKeyUnits) return false;
  HWND running = FindWindowW(kMainWindowClass, nullptr);
  if (running == nullptr) return false;
  std::vector<unsigned char> bytes;
  bytes.reserve(path.size() * 2);
  for (char16_t unit : path) {
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
  }
  COPYDATASTRUCT data = {kKeyHandOverTag, static_cast<DWORD>(bytes.size()), bytes.data()};
  // SendMessageW returns after the receiver has handled the message, so the local buffer outlives
  // its use.
  const bool taken = SendMessageW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) != 0;
  // On Windows CE the low bit set in the handle also brings forward windows owned by the main
  // window, such as an open dialog.
  SetForegroundWindow(
      reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(running) | std::uintptr_t{1}));
  return taken;
}

LRESULT OnCopyData(HWND window, UINT, WPARAM, LPARAM lParam) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  // Whoever handed it over, it is outside input: check everything.
  if (data == nullptr || data->dwData != kKeyHandOverTag || data->lpData == nullptr) return FALSE;
  // The loop below reads bytes in pairs, so an odd count would make it read one byte past the
  // data.
  if (data->cbData == 0 || data->cbData % 2 != 0 || data->cbData / 2 > kMaxHandedOverKeyUnits) {
    return FALSE;
  }
  const auto* bytes = static_cast<const unsigned char*>(data->lpData);
  std::u16string path;
  path.reserve(data->cbData / 2);
  for (DWORD i = 0; i < data->cbData; i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) return FALSE;  // a zero would cut the path short
    path.push_back(unit);
  }
  std::u16string failure;
  if (GoToKeyPath(path, &failure)) return TRUE;
  SayFailure(window, failure);
  return FALSE;
}
