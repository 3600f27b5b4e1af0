/*
 * Runs the real main window on an in-memory registry and finds tree items by path. Starting and
 * stopping both reset the global AppState, so one bench app can run at a time.
 */
#include "bench/browser/bench_app.h"

#include "app/main_window.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/controls.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "resources/resources.h"

bool StartBenchApp() {
  ResetAppState();
  // A failure after this point leaves the store open, so callers run StopBenchApp even when the
  // start failed.
  if (RegistryStoreOpen(":memory:", nullptr, 0).status != StoreOpenStatus::Ok) return false;
  SetScreenSize(240, 320);
  AppState.Instance = &HivepadResources;
  return CreateMainWindow(&HivepadResources, SW_SHOW) != nullptr;
}

void StopBenchApp() {
  scripted::ResetShell();
  RegistryStoreClose();
  ResetAppState();
}

HWND BenchTree() { return GetDlgItem(AppState.MainWindow, kKeyTreeId); }
HWND BenchList() { return GetDlgItem(AppState.MainWindow, kValueListId); }

HTREEITEM BenchItemAt(const std::u16string& path) {
  HWND tree = BenchTree();
  HTREEITEM item = nullptr;
  std::u16string rest = path;
  while (true) {
    // For HKEY_LOCAL_MACHINE\\Big the first cut is at 18; the second round finds none, and substr
    // takes all of "Big".
    const size_t cut = rest.find(u'\\');
    const std::u16string part = rest.substr(0, cut);
    // The parent is expanded before its children are searched; the item finally returned is not
    // expanded here.
    if (item != nullptr && !scripted::IsTreeItemExpanded(tree, item)) {
      scripted::ExpandTreeItem(tree, item);
    }
    HTREEITEM child = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, item == nullptr ? TVGN_ROOT : TVGN_CHILD,
                     reinterpret_cast<LPARAM>(item)));
    while (child != nullptr && scripted::TreeItemText(tree, child) != part) {
      child = reinterpret_cast<HTREEITEM>(
          SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)));
    }
    if (child == nullptr) return nullptr;
    item = child;
    if (cut == std::u16string::npos) return item;
    rest = rest.substr(cut + 1);
  }
}
