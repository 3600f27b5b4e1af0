// The scripted user: lets tests drive the shell as a person would, through
// the same paths as real taps, and answer every modal window that opens.
//
// Every modal window (dialog, message box, file dialog, the page viewer) reaches the modal
// hook as it opens, after it is set up. The hook reads it, fills it and
// closes it (press Done, OK or Cancel), all before returning; a modal window
// that is still open when the hook returns, or that opens with no hook and no
// queued answer, counts as unexpected: it is closed as if cancelled and
// recorded, so a test fails instead of hanging.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/accelerators.h"
#include "platform/shell/user_double.h"
#include "platform/win_types.h"
#include "platform/window_api.h"

namespace scripted {

using ModalKind = shell::ModalKind;
using ModalWindow = shell::ModalWindow;

// Makes the scripted user answer in place of a person: from then on every
// modal window goes to it instead of waiting for input. Only tests link it.
void InstallScriptedUser();

// Called for every modal window; return nothing, act on the window.
using ModalHook = std::function<void(const ModalWindow&)>;
void SetModalHook(ModalHook hook);
void ClearModalHook();

// Queued answers, used before the hook: the next message box is answered
// with the button id; the next file dialog with the path (empty: cancelled).
void QueueMessageBoxAnswer(int buttonId);
void QueueFileDialogAnswer(const std::u16string& path);

// Everything modal seen since the last call, in order.
std::vector<ModalWindow> TakeModalLog();
// Modal windows that opened with nobody to answer them or were left open.
std::vector<std::u16string> TakeUnexpectedModals();

// ---- Acting on a dialog ---------------------------------------------------------
std::u16string ControlText(HWND dialog, int id);
void TypeText(HWND dialog, int id, const std::u16string& text);  // replaces the field's text
void SetChecked(HWND dialog, int id, bool checked);               // taps when the state differs
bool IsChecked(HWND dialog, int id);
bool IsControlEnabled(HWND dialog, int id);
void PressDone(HWND dialog);         // the menu bar's "Done" (command 40034), or the bar's first button
void PressTitleOk(HWND dialog);      // the navigation bar's OK (IDOK)
void PressMenuBarButton(HWND window, int commandId);
void PressButton(HWND dialog, int id);  // a push button inside the dialog
void AnswerMessageBox(HWND box, int buttonId);
// A message box's text as laid out on the screen, one entry per line.
std::vector<std::u16string> MessageBoxLines(HWND box);
bool IsDialogFullScreen(HWND dialog);
bool IsInputPanelDown();
bool HasTitleOkButton(HWND dialog);
// The dialog's template id, or 0.
int DialogTemplateId(HWND dialog);
// Child controls of a window, in creation order.
std::vector<HWND> ChildWindows(HWND window);
std::u16string WindowClassName(HWND window);
RECT WindowRectInParent(HWND window);

// ---- The device's file chooser (the window of an OpenFile or SaveFile modal) --------
// Done is PressDone, Cancel PressMenuBarButton(chooser, IDCANCEL); a message
// box it shows (overwrite, unreadable folder) reaches the hook as usual.
struct ChooserEntry {
  std::u16string name;
  bool folder;
};
std::u16string ChooserFolder(HWND chooser);
std::vector<ChooserEntry> ChooserEntries(HWND chooser);  // in list order
std::u16string ChooserFileName(HWND chooser);            // the name field
std::u16string ChooserFileType(HWND chooser);            // the type shown
bool ChooserNameHasFocus(HWND chooser);
// A tap opens a folder or puts a file's name into the name field; a double
// tap on a file chooses it. False when no row shows name.
bool TapChooserEntry(HWND chooser, const std::u16string& name);
bool DoubleTapChooserEntry(HWND chooser, const std::u16string& name);
void TapChooserUp(HWND chooser);
// Replaces the name field's text; Enter there works as Done.
void TypeChooserFileName(HWND chooser, const std::u16string& text);
void PressChooserEnter(HWND chooser);
// Picks the file type of that description; false when the box has none.
bool ChooseChooserFileType(HWND chooser, const std::u16string& description);

// ---- The keyboard ----------------------------------------------------------------------
// Presses and releases a key (a virtual key code, platform/accelerators.h)
// with the modifiers (FCONTROL, FSHIFT, FALT) where the keyboard's focus
// is, wherever that is; to the screen itself when nothing has the focus.
// The window names where the key is meant for; use FocusWindow first.
void PressKeyIn(HWND window, WORD virtualKey, BYTE modifiers = 0);
// Puts the keyboard's focus on the window (a control, a field).
void FocusWindow(HWND window);

// ---- Acting on the main window's controls ---------------------------------------------
void TapTreeItem(HWND tree, HTREEITEM item);      // selects it
void ExpandTreeItem(HWND tree, HTREEITEM item);   // taps its expand button
void CollapseTreeItem(HWND tree, HTREEITEM item);
void EditTreeLabel(HWND tree, HTREEITEM item, const std::u16string& text);  // start, type, finish
void CancelTreeLabelEdit(HWND tree, HTREEITEM item);
bool TreeItemHasExpandButton(HWND tree, HTREEITEM item);
bool IsTreeItemExpanded(HWND tree, HTREEITEM item);
std::u16string TreeItemText(HWND tree, HTREEITEM item);

void TapListRow(HWND list, int row);                   // selects only that row
void AddListRowToSelection(HWND list, int row);        // selects one more row
void DoubleTapListRow(HWND list, int row);             // -1: outside every row
void TapListColumnHeader(HWND list, int column);
void EditListLabel(HWND list, int row, const std::u16string& text);
std::u16string ListCellText(HWND list, int row, int column);
int ListRowImage(HWND list, int row);
int ListRowCount(HWND list);
std::u16string ListColumnTitle(HWND list, int column);
int ListColumnWidth(HWND list, int column);
int ListColumnCount(HWND list);
// The colour (0xAARRGGBB) of a pixel of an image list's image, or of its
// double-size drawing; 0 when there is no such image or pixel.
std::uint32_t ImageListPixel(HIMAGELIST list, int image, int x, int y, bool doubled);

// Chooses a command from the window's soft-key menu bar (opening the popup
// that holds it); false when the item is absent or grayed.
bool ChooseMenuCommand(HWND window, int commandId);
bool IsMenuCommandEnabled(HWND window, int commandId);
// Taps and holds (or right-clicks) at a point of the window's client area.
void TapAndHold(HWND window, int x, int y);
// The popup menu that is showing, as the list of its items' texts; the test
// may choose one of them (by command id) or dismiss it.
std::vector<std::u16string> OpenPopupMenuItems();
bool ChoosePopupMenuItem(int commandId);
void DismissPopupMenu();
// Taps the bar's button with the label, opening its popup; false when the
// bar has no such button or no popup opened.
bool OpenMenuBarPopup(HWND window, const std::u16string& label);
// Taps the item with the text in the innermost open popup and waits for
// its submenu to show; false when there is no such submenu.
bool OpenPopupSubmenu(const std::u16string& itemText);

// ---- The screen -------------------------------------------------------------------------
// Everything the program shows now, with its rectangle in screen
// coordinates: each visible top-level window (what: its class name), the
// box of each message box (what: u"message box"), each popup menu (what:
// u"popup menu") and each submenu open in one (what: u"submenu").
struct ShownWindow {
  std::u16string what;
  RECT rect;
};
std::vector<ShownWindow> ShownWindows();
std::u16string NavigationBarTitle();
bool NavigationBarHasOk();
std::vector<std::u16string> MenuBarLabels(HWND window);
bool IsWaitCursorShown();
// What ShellExecuteEx was asked, call by call since the last take.
struct ShellExecuteRequest {
  DWORD size;
  DWORD mask;
  HWND window;
  std::u16string verb;        // empty for none
  std::u16string file;
  std::u16string parameters;
  std::u16string directory;
  bool hasVerb, hasParameters, hasDirectory;
  int show;
};
std::vector<ShellExecuteRequest> TakeShellExecuteRequests();
// Documents the shell handed to the desktop (ShellExecuteEx), as file paths.
std::vector<std::u16string> TakeOpenedDocuments();
// The file (UTF-8 path) that a device path such as \Windows\Hivepad\Contents.htm
// leads to on this computer, whether it exists or not; empty when none.
std::string DeviceFilePath(const std::u16string& devicePath);
// Makes ShellExecuteEx fail (as when the desktop has no handler).
void SetDocumentOpeningFails(bool fails);

// The device's browser (ShellExecuteEx of a page with \Windows\zvbrowse.exe):
// a modal window of the kind Viewer; the navigation bar's OK closes it.
// The file it shows, with "#anchor" after a jump inside the page.
std::u16string ViewerPage(HWND viewer);
// How far the page is scrolled down, in pixels; -1 for no viewer.
int ViewerScrollTop(HWND viewer);
// Taps the first link whose href is exactly href; false when the page has none.
bool TapViewerLink(HWND viewer, const std::u16string& href);

// How often another start asked this one to come to the front.
int TimesBroughtToFront();

// Saves a picture of the device screen as PNG; false on failure.
bool SaveScreenshot(const std::string& path);

// Runs pending shell events without waiting.
void ProcessEvents();
// The loop now running waits for input once, as when the person pauses:
// the program's idle work runs, if that loop is one that does it (only the
// outermost loop does, never a modal window's).
void GoIdle();
// Destroys every window and menu, empties the queues, restores the screen:
// each test starts from a clean shell.
void ResetShell();

}  // namespace scripted
