/*
 * Runs the editor's main window on an in-memory registry and drives it by window messages and
 * scripted taps. SetUp resets the global state and opens an empty store; a test may then seed it,
 * and calls StartApp before using any helper that needs the window. Those helpers look up the tree
 * and list from main_ on each call and read what the controls hold, not the registry. TearDown
 * closes the store and turns leftover modal windows into failures.
 */
#include "tests/support/app_fixture.h"

#include "app/main_window.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "resources/resources.h"
#include "search/engine/search_state.h"
#include "tests/support/shell_fixture.h"

void AppFixture::SetUp() {
  // The application and search states are global and outlast a fixture, so they are reset here and
  // again in TearDown.
  ResetAppState();
  ResetSearchState();
  InstallBrowserHooks();
  const StoreOpenResult opened = RegistryStoreOpen(":memory:", nullptr, 0);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
}

void AppFixture::TearDown() {
  scripted::ClearModalHook();
  scripted::ResetShell();
  RegistryStoreClose();
  // Each caption taken here fails the test, even when all of its own checks passed.
  const std::vector<std::u16string> unexpected = scripted::TakeUnexpectedModals();
  for (const std::u16string& caption : unexpected) {
    ADD_FAILURE() << "unexpected modal window: " << shell_test::Utf8(caption);
  }
  ResetAppState();
  ResetSearchState();
}

void AppFixture::Seed(std::initializer_list<RegistrySeed> entries) {
  ASSERT_TRUE(RegistryStoreSeed(entries.begin(), entries.size()));
}

void AppFixture::Seed(const std::vector<RegistrySeed>& entries) {
  // An empty vector may hand over a null pointer with count 0, which the store accepts as nothing
  // to seed.
  ASSERT_TRUE(RegistryStoreSeed(entries.data(), entries.size()));
}

void AppFixture::StartApp(int screenWidth, int screenHeight) {
  // Both sizes must be positive; if either is 0, the screen is left as it is.
  if (screenWidth > 0 && screenHeight > 0) SetScreenSize(screenWidth, screenHeight);
  AppState.Instance = &HivepadResources;
  main_ = CreateMainWindow(&HivepadResources, SW_SHOW);
  ASSERT_NE(main_, nullptr);
  scripted::ProcessEvents();
}

HWND AppFixture::Tree() const { return GetDlgItem(main_, kKeyTreeId); }
HWND AppFixture::List() const { return GetDlgItem(main_, kValueListId); }

namespace {

HTREEITEM NextItem(HWND tree, WPARAM relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Always gives at least one part. A leading, trailing or doubled backslash yields an empty part,
// which ItemAt then looks for as an item with empty text.
std::vector<std::u16string> SplitPath(const std::u16string& path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t unit : path) {
    if (unit == u'\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(unit);
    }
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

// Compares the text exactly, case included, and returns the first match among the items now in the
// tree; it expands nothing.
HTREEITEM FindChildItem(HWND tree, HTREEITEM parent, const std::u16string& text) {
  HTREEITEM item = parent == nullptr ? NextItem(tree, TVGN_ROOT, nullptr)
                                     : NextItem(tree, TVGN_CHILD, parent);
  for (; item != nullptr; item = NextItem(tree, TVGN_NEXT, item)) {
    if (scripted::TreeItemText(tree, item) == text) return item;
  }
  return nullptr;
}

std::vector<HTREEITEM> AppFixture::RootItems() const {
  std::vector<HTREEITEM> items;
  for (HTREEITEM item = NextItem(Tree(), TVGN_ROOT, nullptr); item != nullptr;
       item = NextItem(Tree(), TVGN_NEXT, item)) {
    items.push_back(item);
  }
  return items;
}

std::vector<HTREEITEM> AppFixture::ChildItems(HTREEITEM parent) const {
  std::vector<HTREEITEM> items;
  for (HTREEITEM item = NextItem(Tree(), TVGN_CHILD, parent); item != nullptr;
       item = NextItem(Tree(), TVGN_NEXT, item)) {
    items.push_back(item);
  }
  return items;
}

std::vector<std::u16string> AppFixture::ChildTexts(HTREEITEM parent) const {
  std::vector<std::u16string> texts;
  for (HTREEITEM item : ChildItems(parent)) texts.push_back(scripted::TreeItemText(Tree(), item));
  return texts;
}

HTREEITEM AppFixture::ItemAt(const std::u16string& path) {
  HWND tree = Tree();
  HTREEITEM item = nullptr;
  bool first = true;
  for (const std::u16string& part : SplitPath(path)) {
    // The parent is expanded before its children are searched. For u"HKEY_LOCAL_MACHINE\\Software"
    // the root is found and expanded, then Software is found and left as it was. If a part is
    // missing, the items already expanded stay so.
    if (!first && !scripted::IsTreeItemExpanded(tree, item)) scripted::ExpandTreeItem(tree, item);
    first = false;
    item = FindChildItem(tree, item, part);
    if (item == nullptr) return nullptr;
  }
  return item;
}

HTREEITEM AppFixture::SelectKey(const std::u16string& path) {
  HTREEITEM item = ItemAt(path);
  // ASSERT_NE works only in functions that return void, so this one records the failure, skips the
  // tap and returns null.
  EXPECT_NE(item, nullptr) << "no tree item for the path";
  if (item != nullptr) scripted::TapTreeItem(Tree(), item);
  return item;
}

std::vector<std::u16string> AppFixture::ListColumn(int column) const {
  std::vector<std::u16string> cells;
  const int rows = scripted::ListRowCount(List());
  for (int row = 0; row < rows; ++row) cells.push_back(scripted::ListCellText(List(), row, column));
  return cells;
}

int AppFixture::ListRowOf(const std::u16string& name) const {
  const int rows = scripted::ListRowCount(List());
  for (int row = 0; row < rows; ++row) {
    // Column 0 holds the name; the comparison is exact and the first matching row wins.
    if (scripted::ListCellText(List(), row, 0) == name) return row;
  }
  return -1;
}

LRESULT AppFixture::SendCommand(int commandId) {
  // A zero high word and a zero LPARAM mark the command as coming from a menu. It is sent, not
  // posted, so the window has handled it by the time this returns.
  return SendMessageW(main_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(commandId), 0), 0);
}
