// The scripted user's hands on the device's file chooser: the chooser's own
// widgets, tapped and typed into as a person would.
#include <QLineEdit>

#include "platform/services/file_chooser.h"
#include "platform/services/file_chooser_widget.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/window_record.h"
#include "platform/testing.h"

namespace {

// Each call asks shell::ChooserWidget for the widget behind the window handle and then reads it or
// acts on it, keeping nothing between calls. Without a widget, readers return empty values and
// actions do nothing or return false. A tap by name goes through RowOf to a row number and from
// there to TapRow. Taps, type choices and Enter run the pending work before they return, so a test
// can look at the result at once.
int RowOf(const shell::FileChooserWidget& widget, const std::u16string& name) {
  const QString wanted = shell::ToQString(name);
  const std::vector<shell::FolderEntry>& entries = widget.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The match is exact and case-sensitive, and the first entry with the name wins.
    if (entries[i].name == wanted) return static_cast<int>(i);
  }
  return -1;
}

// False covers a missing chooser, an unknown name (row -1, stopped before TapRow sees it) and a
// row that TapRow turns down. Pending work runs only after a tap that was accepted.
bool Tap(HWND chooser, const std::u16string& name, bool twice) {
  shell::FileChooserWidget* widget = shell::ChooserWidget(chooser);
  if (widget == nullptr) return false;
  const int row = RowOf(*widget, name);
  if (row < 0 || !widget->TapRow(row, twice)) return false;
  shell::ProcessPendingWork();
  return true;
}

}  // namespace

namespace scripted {

std::u16string ChooserFolder(HWND chooser) {
  shell::FileChooserWidget* widget = shell::ChooserWidget(chooser);
  return widget != nullptr ? shell::ToU16(widget->Folder()) : std::u16string();
}

std::vector<ChooserEntry> ChooserEntries(HWND chooser) {
  std::vector<ChooserEntry> entries;
  if (shell::FileChooserWidget* widget = shell::ChooserWidget(chooser)) {
    for (const shell::FolderEntry& entry : widget->Entries()) {
      entries.push_back(ChooserEntry{shell::ToU16(entry.name), entry.folder});
    }
  }
  return entries;
}

std::u16string ChooserFileName(HWND chooser) {
  shell::FileChooserWidget* widget = shell::ChooserWidget(chooser);
  return widget != nullptr ? shell::ToU16(widget->Name()) : std::u16string();
}

std::u16string ChooserFileType(HWND chooser) {
  shell::FileChooserWidget* widget = shell::ChooserWidget(chooser);
  return widget != nullptr ? shell::ToU16(widget->TypeText()) : std::u16string();
}

bool ChooserNameHasFocus(HWND chooser) {
  shell::FileChooserWidget* widget = shell::ChooserWidget(chooser);
  return widget != nullptr && widget->NameHasFocus();
}

bool TapChooserEntry(HWND chooser, const std::u16string& name) { return Tap(chooser, name, false); }

bool DoubleTapChooserEntry(HWND chooser, const std::u16string& name) {
  return Tap(chooser, name, true);
}

void TapChooserUp(HWND chooser) {
  if (shell::FileChooserWidget* widget = shell::ChooserWidget(chooser)) {
    widget->TapUp();
    shell::ProcessPendingWork();
  }
}

// Typing only sets the name and runs no pending work; PressChooserEnter is a separate call, so a
// test can check the name in between.
void TypeChooserFileName(HWND chooser, const std::u16string& text) {
  if (shell::FileChooserWidget* widget = shell::ChooserWidget(chooser)) {
    widget->SetName(shell::ToQString(text));
  }
}

// False means either that there is no chooser or that ChooseType did not accept the description.
bool ChooseChooserFileType(HWND chooser, const std::u16string& description) {
  shell::FileChooserWidget* widget = shell::ChooserWidget(chooser);
  if (widget == nullptr || !widget->ChooseType(shell::ToQString(description))) return false;
  shell::ProcessPendingWork();
  return true;
}

void PressChooserEnter(HWND chooser) {
  if (shell::FileChooserWidget* widget = shell::ChooserWidget(chooser)) {
    widget->PressEnterInName();
    shell::ProcessPendingWork();
  }
}

}  // namespace scripted
