#include "app/idle_commit.h"

#include <string>

#include "browser/ui/key_tree.h"
#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "platform/window_api.h"

namespace {

// The store's reasons are plain ASCII phrases.
std::u16string Widened(const std::string& text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    wide.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'?');
  }
  return wide;
}

void ReportLostChange(const std::string& reason) {
  const HWND window = AppState.MainWindow;
  if (window == nullptr || !IsWindow(window)) return;
  const std::u16string text = u"The last change could not be saved: " + Widened(reason) +
                              u".\nThe registry is shown as it is now.";
  MessageBoxW(window, text.c_str(), u"Change Not Saved", MB_OK | MB_ICONERROR);
  // The tree and the list may show keys and values that are not there.
  RefreshTree(window, 0, 0, 0);
}

}  // namespace

void CommitOnIdle() {
  const GroupCommit commit = RegistryStoreCommitGroup();
  RegistryStoreBeginGroup();
  if (!commit.saved) ReportLostChange(commit.reason);
}
