#include "platform/shell_api.h"
#include "regfile/ui/regfile_commands.h"

int ChooseRegistryFile(HWND owner, WCHAR* name, int capacity, int saving) {
  if (capacity <= 0) return 0;
  name[0] = 0;
  // Description and pattern, each ending with a zero, and a final zero.
  static const WCHAR kFilter[] = u"Registry Files (*.reg)\0*.reg\0";
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = 76;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.lpstrFile = name;
  dialog.nMaxFile = static_cast<DWORD>(capacity);
  dialog.lpstrTitle = u"Export to Registry File";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  const BOOL chosen = saving != 0 ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) {
    name[0] = 0;
    return 0;
  }
  int length = 0;
  while (length < capacity && name[length] != 0) ++length;
  return length < capacity ? length : 0;
}
