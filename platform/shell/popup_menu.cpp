#include "platform/shell/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <functional>

#include "platform/shell/control_text.h"
#include "platform/shell/menu_table.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/screen_style.h"
#include "platform/shell/window_record.h"

namespace shell {
namespace {

const char kCommandProperty[] = "hivepadCommand";
constexpr int kMaxPopupDepth = 16;

QPointer<QMenu> openPopup;

void FillPopup(QMenu* popup, HMENU menu, const std::function<void(UINT)>& choose, int depth) {
  const MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return;
  for (const MenuItemRecord& item : record->items) {
    if ((item.flags & MF_SEPARATOR) != 0) {
      popup->addSeparator();
      continue;
    }
    const QString text = ToQString(item.text);
    if ((item.flags & MF_POPUP) != 0) {
      QMenu* sub = popup->addMenu(text);
      sub->setStyleSheet(PopupMenuStyleSheet());
      if (depth < kMaxPopupDepth) FillPopup(sub, item.popup, choose, depth + 1);
      sub->setEnabled(!IsItemGrayed(item));
      continue;
    }
    QAction* action = popup->addAction(text);
    action->setProperty(kCommandProperty, item.id);
    action->setEnabled(!IsItemGrayed(item));
    if ((item.flags & MF_CHECKED) != 0) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    const UINT id = item.id;
    QObject::connect(action, &QAction::triggered, action, [choose, id] { choose(id); });
  }
}

}  // namespace

UINT ActionCommand(const QAction* action) {
  const QVariant value = action != nullptr ? action->property(kCommandProperty) : QVariant();
  return value.isValid() ? value.toUInt() : 0;
}

QMenu* ShowPopupMenu(HMENU menu, HWND owner, const QPoint& point, bool bottomAlign,
                     std::function<void(UINT)> choose) {
  QWidget* screen = DeviceScreenWidget();
  if (FindMenu(menu) == nullptr || screen == nullptr) return nullptr;
  ClosePopup();
  auto* popup = new QMenu(screen);
  // Gone once hidden, whether an item was chosen or the user tapped away.
  QObject::connect(popup, &QMenu::aboutToHide, popup, &QObject::deleteLater);
  popup->setStyleSheet(PopupMenuStyleSheet());
  popup->setFont(ChromeFont());
  if (!choose) {
    choose = [owner](UINT id) {
      PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    };
  }
  FillPopup(popup, menu, choose, 0);
  const QSize size = popup->sizeHint();
  int x = point.x();
  int y = bottomAlign ? point.y() - size.height() : point.y();
  // Kept on the device screen.
  x = std::clamp(x, 0, std::max(0, ScreenWidth() - size.width()));
  y = std::clamp(y, 0, std::max(0, ScreenHeight() - size.height()));
  openPopup = popup;
  popup->popup(screen->mapToGlobal(QPoint(x, y)));
  return popup;
}

QMenu* OpenPopup() {
  if (openPopup != nullptr && !openPopup->isVisible()) openPopup = nullptr;
  return openPopup.data();
}

void ClosePopup() {
  if (openPopup != nullptr) {
    QMenu* popup = openPopup.data();
    openPopup = nullptr;
    popup->close();
  }
}

}  // namespace shell

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS*) {
  using namespace shell;
  if (FindRecord(owner) == nullptr) return FALSE;
  const bool bottomAlign = (flags & TPM_BOTTOMALIGN) != 0;
  if ((flags & TPM_RETURNCMD) == 0) {
    return ShowPopupMenu(menu, owner, QPoint(x, y), bottomAlign) != nullptr ? TRUE : FALSE;
  }
  // The caller wants the chosen id back instead of a WM_COMMAND, so the
  // popup runs modally.
  UINT chosen = 0;
  QPointer<QMenu> popup = ShowPopupMenu(menu, owner, QPoint(x, y), bottomAlign,
                                        [&chosen](UINT id) { chosen = id; });
  if (popup == nullptr) return FALSE;
  OpenModal modal([] { ClosePopup(); });
  // The scripted user answers popups between calls, never inside one.
  if (IsScriptedUser()) ClosePopup();
  RunModalLoop([&popup] { return popup != nullptr && popup->isVisible(); });
  return static_cast<BOOL>(chosen);
}
