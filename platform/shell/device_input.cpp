#include "platform/shell/device_input.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>

#include "platform/shell/user_double.h"

namespace shell {

bool IsTextField(QObject* target) {
  for (QObject* object = target; object != nullptr; object = object->parent()) {
    if (qobject_cast<QLineEdit*>(object) || qobject_cast<QPlainTextEdit*>(object) ||
        qobject_cast<QTextEdit*>(object)) {
      return true;
    }
    if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) break;
  }
  return false;
}

namespace {

class DeviceInputRules : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) {
      if (auto* bar = qobject_cast<QScrollBar*>(target)) {
        // Without a menu of its own the event passes on to its parent.
        if (bar->contextMenuPolicy() == Qt::DefaultContextMenu) {
          bar->setContextMenuPolicy(Qt::NoContextMenu);
        }
      }
      // A field's editing menu runs a loop of its own that no script can
      // answer; the scripted user never gets it.
      if (TheUserDouble() != nullptr && IsTextField(target)) return true;
    }
    return false;
  }
};

}  // namespace

void InstallDeviceInputRules() {
  static QPointer<DeviceInputRules> rules;
  if (rules != nullptr || QApplication::instance() == nullptr) return;
  rules = new DeviceInputRules(QApplication::instance());
  QApplication::instance()->installEventFilter(rules);
}

}  // namespace shell
