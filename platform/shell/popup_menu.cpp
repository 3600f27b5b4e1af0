#include "platform/shell/popup_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <functional>

#include "platform/shell/control_text.h"
#include "platform/shell/menu_table.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/screen_style.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_record.h"

namespace shell {
namespace {

const char kCommandProperty[] = "hivepadCommand";
constexpr int kMaxPopupDepth = 16;

QPointer<QMenu> openPopup;

// The device screen in global coordinates.
QRect ScreenArea() {
  QWidget* screen = DeviceScreenWidget();
  return screen != nullptr ? QRect(screen->mapToGlobal(QPoint(0, 0)), screen->size()) : QRect();
}

// Where a popup of size goes so that it lies on the screen: a submenu
// that would leave it on one side opens on the other side of its parent,
// one that would leave it at the bottom moves up; what fits nowhere keeps
// to the top-left.
QPoint KeptOnScreen(const QRect& wanted, const QMenu* parentMenu) {
  const QRect area = ScreenArea();
  int x = wanted.x();
  int y = wanted.y();
  if (parentMenu != nullptr && x + wanted.width() > area.right() + 1) {
    x = parentMenu->geometry().left() - wanted.width();
  }
  x = std::max(area.left(), std::min(x, area.right() + 1 - wanted.width()));
  y = std::max(area.top(), std::min(y, area.bottom() + 1 - wanted.height()));
  return QPoint(x, y);
}

// Qt places submenus against the desktop's screen, which is bigger than
// the device's: every popup is moved onto the device screen as it shows,
// before its window appears.
class KeepOnScreen : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* menu = qobject_cast<QMenu*>(watched);
      if (menu != nullptr && DeviceScreenWidget() != nullptr) {
        menu->ensurePolished();
        const QSize size = menu->size().isValid() && !menu->size().isEmpty() ? menu->size()
                                                                             : menu->sizeHint();
        const QPoint place =
            KeptOnScreen(QRect(menu->pos(), size), qobject_cast<QMenu*>(menu->parentWidget()));
        if (place != menu->pos()) menu->move(place);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

void KeepMenuOnScreen(QMenu* menu) {
  static QPointer<KeepOnScreen> keeper;
  if (keeper == nullptr) keeper = new KeepOnScreen(QCoreApplication::instance());
  menu->installEventFilter(keeper);
}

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
      KeepMenuOnScreen(sub);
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
  KeepMenuOnScreen(popup);
  popup->ensurePolished();
  const QSize size = popup->sizeHint();
  int x = point.x();
  int y = bottomAlign ? point.y() - size.height() : point.y();
  // At a point near the right or bottom edge it opens to the left of or
  // above the point; then it is kept on the device screen.
  if (!bottomAlign && x + size.width() > ScreenWidth()) x = point.x() - size.width();
  if (!bottomAlign && y + size.height() > ScreenHeight()) y = point.y() - size.height();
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
  if (TheUserDouble() != nullptr) ClosePopup();
  RunModalLoop([&popup] { return popup != nullptr && popup->isVisible(); });
  return static_cast<BOOL>(chosen);
}
