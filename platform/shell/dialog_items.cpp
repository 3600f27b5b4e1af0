// The controls of a dialog, found by id.
#include "platform/dialogs.h"

// The buffer is made an empty string before the lookup, so a missing control leaves valid text
// behind. A result of 0 can mean a missing control, an empty text or an unusable buffer.
UINT GetDlgItemTextW(HWND dialog, int id, WCHAR* text, int capacity) {
  if (text == nullptr || capacity <= 0) return 0;
  text[0] = 0;
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return 0;
  const int copied = GetWindowTextW(item, text, capacity);
  return copied > 0 ? static_cast<UINT>(copied) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, const WCHAR* text) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SetWindowTextW(item, text) : FALSE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SendMessageW(item, message, wParam, lParam) : 0;
}
