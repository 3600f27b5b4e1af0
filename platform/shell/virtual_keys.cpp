/*
 * Translates key codes between Qt and Win32 in both directions. Letters and digits pass through
 * unchanged, function keys are shifted by a fixed offset, and the rest are looked up in one table
 * shared by both functions. Unknown keys give 0.
 */
#include "platform/shell/virtual_keys.h"

#include <Qt>
#include <iterator>

#include "platform/accelerators.h"

namespace shell {
namespace {

struct KeyPair {
  WORD virtualKey;
  int toolkitKey;
};

// Keys whose codes are not their ASCII letters or digits.
constexpr KeyPair kNamedKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},      {VK_RETURN, Qt::Key_Return},
    {VK_RETURN, Qt::Key_Enter},   {VK_ESCAPE, Qt::Key_Escape}, {VK_SPACE, Qt::Key_Space},
    {VK_LEFT, Qt::Key_Left},      {VK_UP, Qt::Key_Up},         {VK_RIGHT, Qt::Key_Right},
    {VK_DOWN, Qt::Key_Down},      {VK_INSERT, Qt::Key_Insert}, {VK_DELETE, Qt::Key_Delete},
};
// Keys past F12 give 0 in both directions.
constexpr int kFunctionKeys = 12;

}  // namespace

WORD VirtualKeyOf(int key) {
  // Qt uses the ASCII codes of capitals and digits, as Win32 does, so no conversion is needed.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return static_cast<WORD>(key);
  }
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) {
    // F5 lies 4 after F1 in both numberings, giving VK_F1 + 4.
    return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
  }
  for (const KeyPair& pair : kNamedKeys) {
    if (pair.toolkitKey == key) return pair.virtualKey;
  }
  return 0;
}

int ToolkitKeyOf(WORD virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    return virtualKey;
  }
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + kFunctionKeys) {
    return Qt::Key_F1 + (virtualKey - VK_F1);
  }
  for (const KeyPair& pair : kNamedKeys) {
    // The first match wins: VK_RETURN is listed twice and gives Key_Return, although Key_Enter
    // also maps to it.
    if (pair.virtualKey == virtualKey) return pair.toolkitKey;
  }
  return 0;
}

}  // namespace shell
