#include "app/keyboard_shortcuts.h"

#include <iterator>

#include "resources/resource_ids.h"

namespace {

constexpr WORD kGoToKeyCommand = 40072;  // View > Go To Key
constexpr BYTE kKey = FVIRTKEY;
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;

}  // namespace

const ACCEL KeyboardShortcuts[] = {
    {kKey, VK_F5, IDC_REFRESH},
    {kCtrl, 'G', kGoToKeyCommand},
    {kCtrl, 'L', kGoToKeyCommand},
    {kCtrl, 'D', IDC_ADD_FAVORITE},
    {kKey, VK_F2, IDC_RENAME},
    {kKey, VK_DELETE, IDC_DELETE},
    {kCtrl, 'F', IDC_FIND},
    {kKey, VK_F3, IDC_FIND_NEXT},
    {kCtrl, 'C', IDC_COPY},
    {kCtrl, 'V', IDC_PASTE},
};
const int KeyboardShortcutCount = static_cast<int>(std::size(KeyboardShortcuts));

void AttachKeyboardShortcuts(HWND mainWindow) {
  // One table serves every main window the program makes.
  static const HACCEL table = CreateAcceleratorTableW(KeyboardShortcuts, KeyboardShortcutCount);
  SetWindowAccelerators(mainWindow, table);
}
