/*
 * Runs the dialog that turns a typed or picked path into a move of the key tree. At the start the
 * field gets the current key's path and the list the stored ones. Picking a row only copies its
 * path into the field; the confirming commands and a double tap all end in Confirm, which reads
 * nothing but the field. After a successful move Confirm stores the path and closes the dialog.
 */
#include <string>
#include <vector>

#include "browser/engine/key_path_text.h"
#include "browser/engine/recent_paths.h"
#include "browser/ui/go_to_key.h"
#include "browser/ui/key_reveal.h"
#include "common/engine/full_key_path.h"
#include "common/ui/app_state.h"
#include "common/ui/dialog_frame.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"

namespace {

// Room for the longest path the registry holds: a root's name, 512 key
// names of 255 units and a value's name of 16,383, each after a backslash.
constexpr int kLongestPathUnits = 18 + 512 * 256 + 16384;

void ShowRecentPaths(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDL_GO_TO_RECENT);
  RECT area = {};
  GetClientRect(list, &area);
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = area.right - area.left;
  column.pszText = const_cast<WCHAR*>(u"Key Path");
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  const std::vector<std::u16string> recent = ReadProgramSettingList(kGoToRecentSetting);
  // The count is checked here too, as the stored setting may hold more entries than NoteRecentPath
  // would keep.
  for (std::size_t i = 0; i < recent.size() && i < kRecentPathCount; ++i) {
    LVITEMW row = {};
    row.mask = LVIF_TEXT;
    row.iItem = static_cast<int>(i);
    row.pszText = const_cast<WCHAR*>(recent[i].c_str());
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
  }
}

// A picked row's path replaces the field's text, selected, so that it can
// be gone to or edited.
void TakePickedPath(HWND dialog, int row) {
  if (row < 0) return;
  // The buffer takes 147,475 units (18 + 131,072 + 16,384 and the closing null), about 288 KB, so
  // it is kept off the stack.
  std::vector<WCHAR> text(static_cast<std::size_t>(kLongestPathUnits) + 1, 0);
  LVITEMW read = {};
  read.iSubItem = 0;
  read.pszText = text.data();
  read.cchTextMax = kLongestPathUnits + 1;
  SendDlgItemMessageW(dialog, IDL_GO_TO_RECENT, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&read));
  SetDlgItemTextW(dialog, IDE_GO_TO_PATH, text.data());
  SendDlgItemMessageW(dialog, IDE_GO_TO_PATH, EM_SETSEL, 0, -1);
}

void StartDialog(HWND dialog) {
  InitDialogFrame(dialog, IDM_DIALOG_MENU);
  SendDlgItemMessageW(dialog, IDE_GO_TO_PATH, EM_LIMITTEXT, kLongestPathUnits, 0);
  // With no key selected the root is null and the field starts empty.
  if (AppState.CurrentRoot != nullptr) {
    const std::u16string current = FullKeyPath(AppState.CurrentRoot, AppState.CurrentKeyPath);
    SetDlgItemTextW(dialog, IDE_GO_TO_PATH, current.c_str());
  }
  SendDlgItemMessageW(dialog, IDE_GO_TO_PATH, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(dialog, IDE_GO_TO_PATH));
  ShowRecentPaths(dialog);
}

INT_PTR Confirm(HWND dialog, WORD command) {
  std::vector<WCHAR> text(static_cast<std::size_t>(kLongestPathUnits) + 1, 0);
  GetDlgItemTextW(dialog, IDE_GO_TO_PATH, text.data(), kLongestPathUnits + 1);
  KeyPathTarget target;
  std::u16string failure;
  // The tree is moved only once the path has resolved.
  if (!ResolveKeyPathText(text.data(), &target, &failure) || !GoToTarget(target, &failure)) {
    // Left open with the text as typed, so that it can be mended.
    MessageBoxW(dialog, failure.c_str(), u"Go To Key", MB_OK);
    return TRUE;
  }
  std::vector<std::u16string> recent = ReadProgramSettingList(kGoToRecentSetting);
  // The resolved spelling is stored, not the typed one, so hklm\comm and HKEY_LOCAL_MACHINE\Comm
  // share one entry.
  NoteRecentPath(&recent, KeyPathTargetText(target));
  // The list only saves typing: a settings file that cannot be written
  // costs nothing worth a message.
  WriteProgramSettingList(kGoToRecentSetting, recent);
  EndDialog(dialog, command);
  return TRUE;
}

INT_PTR OnRecentListNotify(HWND dialog, const NMHDR* record) {
  if (record->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(record);
    // The list sends this notification for focus changes and deselection as well; only a row that
    // becomes selected may overwrite the field.
    if ((change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0) {
      TakePickedPath(dialog, change->iItem);
    }
    return TRUE;
  }
  if (record->code == NM_DBLCLK) {
    const auto* tap = reinterpret_cast<const NMLISTVIEW*>(record);
    // A double tap beside the rows reports item -1.
    if (tap->iItem < 0) return TRUE;
    // Taken again because the row may have been selected before and the field edited since; a tap
    // on a selected row brings no new selection change.
    TakePickedPath(dialog, tap->iItem);
    return Confirm(dialog, IDC_DONE);
  }
  return FALSE;
}

}  // namespace

INT_PTR GoToKeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    StartDialog(dialog);
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto* record = reinterpret_cast<const NMHDR*>(lParam);
    if (record == nullptr || record->idFrom != static_cast<UINT_PTR>(IDL_GO_TO_RECENT)) return FALSE;
    return OnRecentListNotify(dialog, record);
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD command = LOWORD(wParam);
  if (command == IDOK || command == IDC_DONE) return Confirm(dialog, command);
  if (command == IDC_CANCEL || command == IDCANCEL) {
    // Both cancel commands end the dialog with the same result.
    EndDialog(dialog, IDC_CANCEL);
    return TRUE;
  }
  return FALSE;
}

LRESULT GoToKeyCommand(HWND window, UINT, LPARAM, UINT) {
  RunOrientedDialog(window, IDD_GO_TO_KEY_PORTRAIT, IDD_GO_TO_KEY_LANDSCAPE, IDD_GO_TO_KEY_SQUARE,
                    GoToKeyDialogProc);
  return 0;
}
