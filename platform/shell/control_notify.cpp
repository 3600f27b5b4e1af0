/*
 * Carries control events to the parent as WM_NOTIFY or WM_COMMAND and copies text into caller
 * buffers. Both senders wait for the parent and return its answer.
 */
#include "platform/controls.h"
#include "platform/shell/window_record.h"

namespace shell {

// A record must begin with an NMHDR, whose fields are filled in here. With null, a local header
// serves; it lives until SendMessageW returns, so the parent must not keep the pointer.
LRESULT NotifyParent(WindowRecord& control, UINT code, void* record) {
  NMHDR plain{};
  auto* header = record != nullptr ? static_cast<NMHDR*>(record) : &plain;
  header->hwndFrom = control.handle;
  header->idFrom = static_cast<UINT_PTR>(static_cast<std::intptr_t>(control.id));
  header->code = code;
  return SendMessageW(control.parent, WM_NOTIFY,
                      static_cast<WPARAM>(static_cast<std::intptr_t>(control.id)),
                      reinterpret_cast<LPARAM>(header));
}

LRESULT CommandToParent(WindowRecord& control, UINT code) {
  return SendMessageW(control.parent, WM_COMMAND,
                      MAKEWPARAM(static_cast<WORD>(control.id), static_cast<WORD>(code)),
                      reinterpret_cast<LPARAM>(control.handle));
}

// Returns the units copied without the terminator: "abcdef" with capacity 4 gives "abc" and 3.
// Without a buffer or room, nothing is written and 0 comes back.
int CopyToBuffer(const std::u16string& text, WCHAR* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  // Never leave half of a surrogate pair at the cut.
  if (count < text.size() && count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) {
    --count;
  }
  text.copy(buffer, count);
  buffer[count] = 0;
  return static_cast<int>(count);
}

}  // namespace shell
