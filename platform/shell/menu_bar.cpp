/*
 * Builds and runs the bar of buttons along the bottom of the screen. SHCreateMenuBar makes a bar
 * from a resource template and CreateSoftKeyBar from a plain list. Both create the window, add the
 * buttons, and only then attach the bar to its owner. The window record holds the bar's state,
 * which is looked up again by handle whenever other code may have run in between. A tap either
 * opens a popup of the bar's menu or sends the owner a command.
 */
#include "platform/shell/menu_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/resource_module.h"
#include "platform/shell/builtin_controls.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/menu_table.h"
#include "platform/shell/popup_menu.h"
#include "platform/shell/screen_style.h"
#include "platform/shell/window_creation.h"
#include "platform/shell/window_placement.h"

namespace shell {
namespace {

// Both AddButtons and AddButton keep to this limit, so a longer list loses its tail: of 20 entries
// the first 16 become buttons.
constexpr std::size_t kMaxButtons = 16;

class MenuBarWidget : public QWidget {
 public:
  explicit MenuBarWidget(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // The top margin of 1 keeps the buttons off the line that paintEvent draws at y = 0.
    row->setContentsMargins(2, 1, 2, 0);
    row->setSpacing(2);
    // The stretch stays the last entry of the row and takes up the spare width, which packs the
    // buttons to the left.
    row->addStretch(1);
  }

  // Inserts before the trailing stretch. With only the stretch in the row, count() is 1 and the
  // first button goes to 0; the next finds a count of 2 and goes to 1.
  void AddButton(QPushButton* button) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->insertWidget(row->count() - 1, button);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), kMenuBarColor);
    painter.setPen(kMenuBarLineColor);
    painter.drawLine(0, 0, width(), 0);
  }
};

QString ButtonStyleSheet() {
  return QStringLiteral(
      "QPushButton { color: #1d2b3a; background: transparent; border: none;"
      " border-radius: 3px; padding: 0 12px; }"
      "QPushButton:pressed, QPushButton:checked { background: #3a7bd5; color: #ffffff; }"
      "QPushButton:disabled { color: #a3acb6; }");
}

QWidget* CreateMenuBarWidget(WindowRecord& record, QWidget* parent) {
  // MakeBarWindow, AddButton and FindMenuBar cast the record's data to MenuBarData, so it has to
  // be put here before any of them sees the record.
  record.data = std::make_unique<MenuBarData>();
  auto* bar = new MenuBarWidget(parent);
  bar->setFont(ChromeFont());
  return bar;
}

LRESULT MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MenuBarData* data = FindMenuBar(window);
  if (data != nullptr) {
    switch (message) {
      case SHCMBM_GETMENU:
        return reinterpret_cast<LRESULT>(data->menu);
      case SHCMBM_GETSUBMENU:
        // lParam carries the command id of the button asked about. A plain button has popupIndex
        // -1 and is passed over, so asking for its submenu gives 0, as an unknown id does.
        for (const MenuBarButton& button : data->buttons) {
          if (button.commandId == static_cast<int>(lParam) && button.popupIndex >= 0) {
            return reinterpret_cast<LRESULT>(GetSubMenu(data->menu, button.popupIndex));
          }
        }
        return 0;
      case WM_DESTROY:
        // The bar owns its menu, so the menu goes with it. A soft-key bar has a null menu, for
        // which DestroyMenu finds no record and does nothing.
        DestroyMenu(data->menu);
        data->menu = nullptr;
        break;
      default:
        break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void AddButton(WindowRecord& bar, MenuBarButton button) {
  auto* data = static_cast<MenuBarData*>(bar.data.get());
  auto* widget = static_cast<MenuBarWidget*>(bar.widget);
  if (data->buttons.size() >= kMaxButtons) return;
  // The click handler keeps the handle and index, not pointers: push_back may move the buttons in
  // memory, and the bar may be gone by the time of a tap. TapMenuBarButton checks both again.
  const HWND handle = bar.handle;
  // Taken before push_back, so it is the position this button is about to get.
  const std::size_t index = data->buttons.size();
  button.widget = new QPushButton(button.label, widget);
  button.widget->setStyleSheet(ButtonStyleSheet());
  button.widget->setFocusPolicy(Qt::NoFocus);
  button.widget->setEnabled(button.enabled);
  button.widget->setFixedHeight(kMenuBarHeight - 3);
  button.widget->setMinimumWidth(48);
  widget->AddButton(button.widget);
  QObject::connect(button.widget, &QPushButton::clicked, button.widget,
                   [handle, index] { TapMenuBarButton(handle, index); });
  data->buttons.push_back(button);
}

void AddButtons(WindowRecord& bar, const MenuBarTemplate& source, HINSTANCE instance) {
  for (std::size_t i = 0; i < source.count && i < kMaxButtons; ++i) {
    const MenuBarButtonTemplate& from = source.buttons[i];
    MenuBarButton button;
    button.commandId = from.commandId;
    button.label = ToQString(FindStringResource(instance, from.labelStringId));
    button.popupIndex = from.popupIndex;
    button.enabled = (from.state & TBSTATE_ENABLED) != 0;
    AddButton(bar, button);
  }
}

// The bar's window at the bottom of the screen, owned by owner; its
// buttons come next.
WindowRecord* MakeBarWindow(HWND owner, HINSTANCE instance) {
  WindowRequest request;
  request.className = kMenuBarClassName;
  request.style = WS_VISIBLE;
  request.rect = QRect(0, ScreenHeight() - kMenuBarHeight, ScreenWidth(), kMenuBarHeight);
  request.parent = owner;
  request.instance = instance;
  request.proc = MenuBarControlClass().proc;
  request.controlClass = &MenuBarControlClass();
  WindowRecord* bar = MakeWindow(request);
  // Counts on MakeWindow having run CreateMenuBarWidget, which fills the record's data.
  if (bar != nullptr) static_cast<MenuBarData*>(bar->data.get())->owner = owner;
  return bar;
}

// Shows the finished bar as the owner's own.
HWND AttachBar(HWND owner, HWND bar) {
  WindowRecord* record = FindRecord(owner);
  if (record == nullptr) return nullptr;
  // Set before FinishCreation, so MenuBarOf(owner) already finds the bar while creation finishes.
  record->menuBar = bar;
  // Either window may be gone after this call, so both records are looked up again instead of
  // being kept across it.
  if (!FinishCreation(bar, nullptr) || FindRecord(bar) == nullptr) return nullptr;
  // A full-screen window makes room for its bar; the main window does that
  // itself (it lowers its bottom by the bar's height).
  record = FindRecord(owner);
  if (record != nullptr && record->fillsScreen && (record->isDialog || record->controlClass)) {
    PlaceWindow(*record, FullScreenRect(*record));
  }
  UpdateScreenChrome();
  return bar;
}

}  // namespace

MenuBarData* FindMenuBar(HWND window) {
  WindowRecord* record = FindRecord(window);
  // The class name is what makes the cast below valid: records of other classes hold other data.
  if (record == nullptr || record->className != kMenuBarClassName) return nullptr;
  return static_cast<MenuBarData*>(record->data.get());
}

HWND MenuBarOf(HWND owner) {
  const WindowRecord* record = FindRecord(owner);
  // The owner's stored handle counts only while it still leads to a menu bar; otherwise the answer
  // is null.
  return record != nullptr && FindMenuBar(record->menuBar) != nullptr ? record->menuBar : nullptr;
}

void TapMenuBarButton(HWND bar, std::size_t index) {
  MenuBarData* data = FindMenuBar(bar);
  if (data == nullptr || index >= data->buttons.size()) return;
  // This reference points into the bar's data, so nothing may use it after a SendMessageW, whose
  // handler can destroy the bar.
  const MenuBarButton& button = data->buttons[index];
  if (!button.enabled) return;
  if (button.popupIndex >= 0) {
    // The popup opens above its button.
    QWidget* screen = DeviceScreenWidget();
    const QPoint corner = button.widget->mapTo(screen, QPoint(0, 0));
    HMENU popup = GetSubMenu(data->menu, button.popupIndex);
    // The owner brings the popup's items up to date before they show.
    SendMessageW(data->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                 static_cast<LPARAM>(button.popupIndex));
    // The owner may have gone meanwhile, and the bar with it.
    data = FindMenuBar(bar);
    // The handler can also have destroyed the menu itself, so the popup is checked separately from
    // the bar.
    if (data == nullptr || FindMenu(popup) == nullptr) return;
    ShowPopupMenu(popup, data->owner, corner, true);
    return;
  }
  // A plain button works like a push button: the owner handles it now.
  SendMessageW(data->owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button.commandId), 0), 0);
}

const ControlClass& MenuBarControlClass() {
  // Window requests keep the address of this object, so it is a single static made on first use.
  static const ControlClass menuBarClass{kMenuBarClassName, CreateMenuBarWidget, MenuBarProc};
  return menuBarClass;
}


HWND CreateSoftKeyBar(HWND owner, const std::vector<std::pair<int, QString>>& buttons) {
  if (FindRecord(owner) == nullptr) return nullptr;
  WindowRecord* bar = MakeBarWindow(owner, nullptr);
  if (bar == nullptr) return nullptr;
  for (const auto& [commandId, label] : buttons) {
    // popupIndex stays -1 and enabled stays true, so a tap on any of these buttons sends
    // WM_COMMAND to the owner.
    MenuBarButton button;
    button.commandId = commandId;
    button.label = label;
    AddButton(*bar, button);
  }
  return AttachBar(owner, bar->handle);
}

}  // namespace shell

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  using namespace shell;
  if (info == nullptr) return FALSE;
  // Cleared before anything can fail, so the caller finds a handle here only after success.
  info->hwndMB = nullptr;
  WindowRecord* owner = FindRecord(info->hwndParent);
  const MenuBarTemplate* source = FindMenuBarTemplate(info->hInstRes, static_cast<int>(info->nToolBarId));
  if (owner == nullptr || source == nullptr) return FALSE;

  WindowRecord* bar = MakeBarWindow(info->hwndParent, info->hInstRes);
  if (bar == nullptr) return FALSE;
  auto* data = static_cast<MenuBarData*>(bar->data.get());
  // Loaded before AttachBar, so the menu can already be asked for with SHCMBM_GETMENU while
  // creation finishes.
  data->menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(source->menuId));
  AddButtons(*bar, *source, info->hInstRes);
  const HWND handle = AttachBar(info->hwndParent, bar->handle);
  if (handle == nullptr) return FALSE;
  info->hwndMB = handle;
  return TRUE;
}
