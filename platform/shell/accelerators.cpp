/*
 * Turns key presses into WM_COMMAND messages through accelerator tables attached to windows. One
 * list owns the tables, and a second pairs windows with tables by plain pointer, so a table and
 * its attachments have to be removed together. Attaching a table installs a single event filter on
 * the application. For each key press the filter finds the attached window around the widget,
 * looks for an entry with the same key and modifiers, and sends its command unless the menu has it
 * grayed. While a modal window is open or a text field has the focus, keys pass through untouched.
 */
#include "platform/accelerators.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/menus.h"
#include "platform/shell/device_input.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/virtual_keys.h"
#include "platform/shell/window_record.h"
#include "platform/window_api.h"

namespace shell {
namespace {

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};
// A table's address serves as its handle. Each table is allocated on its own, so the address holds
// when this list grows.
std::vector<std::unique_ptr<AcceleratorTable>> tables;

struct Attachment {
  HWND window;
  AcceleratorTable* table;
};
std::vector<Attachment> attachments;

// Compares addresses without reading through the handle, so one that is not in the list simply
// gives null.
AcceleratorTable* FindTable(HACCEL handle) {
  for (const auto& table : tables) {
    if (reinterpret_cast<HACCEL>(table.get()) == handle) return table.get();
  }
  return nullptr;
}

// Other modifiers, such as the keypad's, are dropped so that they cannot spoil a match. Ctrl+Shift
// gives FCONTROL | FSHIFT, 0x08 | 0x04 = 0x0C.
BYTE ModifiersOf(Qt::KeyboardModifiers modifiers) {
  BYTE flags = 0;
  if (modifiers & Qt::ControlModifier) flags |= FCONTROL;
  if (modifiers & Qt::ShiftModifier) flags |= FSHIFT;
  if (modifiers & Qt::AltModifier) flags |= FALT;
  return flags;
}

// The window with a table whose screen holds the widget, or null.
const Attachment* AttachmentOf(const QWidget* widget) {
  for (const Attachment& attachment : attachments) {
    const WindowRecord* record = FindRecord(attachment.window);
    if (record == nullptr || record->destroying || record->widget == nullptr) continue;
    if (record->widget == widget || record->widget->isAncestorOf(widget)) return &attachment;
  }
  return nullptr;
}

// A command grayed in the window's menu bar cannot be chosen, by menu or
// by key. As before a popup shows, the window first brings the popup that
// holds the command up to date (Undo and Redo gray themselves only then).
bool IsCommandGrayed(HWND window, WORD command) {
  const WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->menuBar == nullptr) return false;
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(record->menuBar, SHCMBM_GETMENU, 0, 0));
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    HMENU popup = GetSubMenu(menu, position);
    // GetMenuState gives -1 when the popup does not hold the command, so only the first popup that
    // does is brought up to date.
    if (popup == nullptr || GetMenuState(popup, command, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
      continue;
    }
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                 static_cast<LPARAM>(position));
    // The window may have gone meanwhile, and its menu bar with it.
    if (FindRecord(window) == nullptr) return true;
    break;
  }
  // Asked only now, after the window had its chance to change the state. A command found nowhere
  // in the menu counts as available.
  const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

class AcceleratorFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true consumes the key; false lets it go on to the widget.
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !target->isWidgetType()) return false;
    if (attachments.empty() || AnyModalOpen() || IsTextField(target)) return false;
    auto* widget = static_cast<QWidget*>(target);
    // A key a text field ignores passes on to the widgets around it: it is
    // still the field's.
    QWidget* focus = QApplication::focusWidget();
    // The application has no focus widget while none of its windows is active; the window's own
    // record of its focus then decides.
    if (focus == nullptr) focus = widget->window()->focusWidget();
    if (focus != nullptr && IsTextField(focus)) return false;
    const Attachment* attachment = AttachmentOf(widget);
    if (attachment == nullptr) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    const WORD key = VirtualKeyOf(press->key());
    if (key == 0) return false;
    const BYTE modifiers = ModifiersOf(press->modifiers());
    for (const ACCEL& entry : attachment->table->entries) {
      // Modifiers must match exactly: Ctrl+Shift+S does not trigger an entry for Ctrl+S. The mask
      // drops the other bits of fVirt, so FVIRTKEY | FCONTROL (0x09) compares as 0x08.
      if (entry.key != key || (entry.fVirt & (FCONTROL | FSHIFT | FALT)) != modifiers) continue;
      // The key of a grayed command is still consumed, so the widget does not act on it instead.
      if (IsCommandGrayed(attachment->window, entry.cmd)) return true;
      // The handler may destroy the window: nothing is read after it.
      SendMessageW(attachment->window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
      return true;
    }
    return false;
  }
};

void InstallAcceleratorFilter() {
  // The application owns the filter and deletes it. The QPointer then turns null, and a later
  // application gets a new filter.
  static QPointer<AcceleratorFilter> filter;
  if (filter != nullptr || QApplication::instance() == nullptr) return;
  filter = new AcceleratorFilter(QApplication::instance());
  QApplication::instance()->installEventFilter(filter);
}

}  // namespace

void ForgetAccelerators(HWND window) {
  std::erase_if(attachments, [window](const Attachment& a) { return a.window == window; });
}

}  // namespace shell

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) return nullptr;
  auto table = std::make_unique<shell::AcceleratorTable>();
  // The entries are copied, so the caller's array need not outlive the call.
  table->entries.assign(entries, entries + count);
  const auto handle = reinterpret_cast<HACCEL>(table.get());
  shell::tables.push_back(std::move(table));
  return handle;
}

BOOL DestroyAcceleratorTable(HACCEL handle) {
  shell::AcceleratorTable* table = shell::FindTable(handle);
  if (table == nullptr) return FALSE;
  // Attachments hold plain pointers to the table, so they are removed before it is freed.
  std::erase_if(shell::attachments,
                [table](const shell::Attachment& a) { return a.table == table; });
  std::erase_if(shell::tables, [table](const auto& owned) { return owned.get() == table; });
  return TRUE;
}

BOOL SetWindowAccelerators(HWND window, HACCEL handle) {
  if (shell::FindRecord(window) == nullptr) return FALSE;
  // A window has at most one table. The old one is detached before the new handle is looked up, so
  // an unknown handle returns FALSE and leaves the window without a table.
  shell::ForgetAccelerators(window);
  if (handle == nullptr) return TRUE;
  shell::AcceleratorTable* table = shell::FindTable(handle);
  if (table == nullptr) return FALSE;
  shell::InstallAcceleratorFilter();
  shell::attachments.push_back({window, table});
  return TRUE;
}
