#include "platform/shell_api.h"
#include "regfile/ui/regfile_commands.h"

namespace {

// Description and pattern, each ending with a zero, and a final zero.
const WCHAR kDeviceFilter[] = u"Registry Files (*.reg)\0*.reg\0";
// The export's types, in the order of RegFileFormat.
const WCHAR kExportFilter[] =
    u"Registry Files (*.reg)\0*.reg\0Desktop Registry Files, Unicode (*.reg)\0*.reg\0";

// The chosen name's length, or 0; *typeIndex is the type shown at the
// choice (from 1).
int RunChooser(HWND owner, WCHAR* name, int capacity, bool saving, const WCHAR* filter,
               DWORD* typeIndex) {
  if (capacity <= 0) return 0;
  name[0] = 0;
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = 76;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = name;
  dialog.nMaxFile = static_cast<DWORD>(capacity);
  dialog.lpstrTitle = saving ? u"Export to Registry File" : u"Import from Registry File";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  // The chooser lists only *.reg: a name typed without an extension gets it.
  dialog.lpstrDefExt = u"reg";
  const BOOL chosen = saving ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) {
    name[0] = 0;
    return 0;
  }
  *typeIndex = dialog.nFilterIndex;
  int length = 0;
  while (length < capacity && name[length] != 0) ++length;
  return length < capacity ? length : 0;
}

}  // namespace

int ChooseRegistryFile(HWND owner, WCHAR* name, int capacity, int saving) {
  DWORD typeIndex = 0;
  return RunChooser(owner, name, capacity, saving != 0, kDeviceFilter, &typeIndex);
}

int ChooseExportFile(HWND owner, WCHAR* name, int capacity, RegFileFormat* format) {
  DWORD typeIndex = 0;
  const int length = RunChooser(owner, name, capacity, true, kExportFilter, &typeIndex);
  *format = typeIndex == 2 ? RegFileFormat::Desktop : RegFileFormat::Device;
  return length;
}
