/*
 * Defines the main window's shortcuts as pairs of key and menu command, and attaches them as an
 * accelerator table. Attaching a second window reuses the table made for the first.
 */
#include "app/keyboard_shortcuts.h"

#include <iterator>

#include "resources/resource_ids.h"

namespace {

constexpr BYTE kKey = FVIRTKEY;
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
constexpr BYTE kCtrlShift = FVIRTKEY | FCONTROL | FSHIFT;

}  // namespace

// With FVIRTKEY a letter is given by its virtual key code, the capital letter, whether or not
// Shift is held.
const ACCEL KeyboardShortcuts[] = {
    {kKey, VK_F5, IDC_REFRESH},
    {kCtrl, 'G', IDC_GO_TO_KEY},
    {kCtrl, 'L', IDC_GO_TO_KEY},
    {kCtrl, 'D', IDC_ADD_FAVORITE},
    {kKey, VK_F2, IDC_RENAME},
    {kKey, VK_DELETE, IDC_DELETE},
    {kCtrl, 'F', IDC_FIND},
    {kKey, VK_F3, IDC_FIND_NEXT},
    {kCtrl, 'C', IDC_COPY},
    {kCtrl, 'V', IDC_PASTE},
    {kCtrl, 'Z', IDC_UNDO},
    {kCtrl, 'Y', IDC_REDO},
    {kCtrlShift, 'Z', IDC_REDO},
};
// Computed here because the header declares the array without a size.
const int KeyboardShortcutCount = static_cast<int>(std::size(KeyboardShortcuts));

void AttachKeyboardShortcuts(HWND mainWindow) {
  // One table serves every main window the program makes.
  static const HACCEL table = CreateAcceleratorTableW(KeyboardShortcuts, KeyboardShortcutCount);
  SetWindowAccelerators(mainWindow, table);
}
