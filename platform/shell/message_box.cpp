// Message boxes: modal, drawn on the device screen, returning the id of
// the button pressed.
#include <algorithm>
#include <vector>

#include "platform/dialogs.h"
#include "platform/shell/builtin_controls.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/message_box_state.h"
#include "platform/shell/message_box_widget.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_creation.h"
#include "platform/shell/window_table.h"

namespace shell {
namespace {

// Lives in MessageBoxW's own frame, not in the window's data, so the answer can still be read if
// the box is destroyed early.
struct MessageBoxOutcome {
  bool answered = false;
  int result = 0;
};

// The box's state, owned by its window record. outcome points into the running MessageBoxW call,
// which destroys the box before it returns.
struct MessageBoxData : ControlData {
  MessageBoxWidget* widget = nullptr;
  MessageBoxOutcome* outcome = nullptr;
  int closeId = 0;
};

// The order matters: the first button is the one Enter presses. An unknown type gets a lone OK, so
// the list is never empty and front() is always valid on it.
std::vector<MessageBoxButton> ButtonsFor(UINT type) {
  const MessageBoxButton ok{IDOK, QStringLiteral("OK")};
  const MessageBoxButton cancel{IDCANCEL, QStringLiteral("Cancel")};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, QStringLiteral("Abort")},
              {IDRETRY, QStringLiteral("Retry")},
              {IDIGNORE, QStringLiteral("Ignore")}};
    case MB_YESNOCANCEL:
      return {{IDYES, QStringLiteral("Yes")}, {IDNO, QStringLiteral("No")}, cancel};
    case MB_YESNO: return {{IDYES, QStringLiteral("Yes")}, {IDNO, QStringLiteral("No")}};
    case MB_RETRYCANCEL: return {{IDRETRY, QStringLiteral("Retry")}, cancel};
    default: return {ok};
  }
}

bool HasButton(const std::vector<MessageBoxButton>& buttons, int id) {
  return std::any_of(buttons.begin(), buttons.end(),
                     [id](const MessageBoxButton& button) { return button.id == id; });
}

// What closing the box without a choice means: Cancel, else No, else
// Abort (the choice that does least), else its only button.
int CloseChoice(const std::vector<MessageBoxButton>& buttons) {
  // Yes and No give IDNO; Abort, Retry and Ignore give IDABORT; a lone OK matches none of the
  // three and is returned below.
  for (int id : {IDCANCEL, IDNO, IDABORT}) {
    if (HasButton(buttons, id)) return id;
  }
  return buttons.front().id;
}

// Escape: Cancel when there is one; a lone OK too.
int EscapeChoice(const std::vector<MessageBoxButton>& buttons) {
  if (HasButton(buttons, IDCANCEL)) return IDCANCEL;
  // 0 means that Escape chooses nothing, as in a box with Yes and No.
  return buttons.size() == 1 ? buttons.front().id : 0;
}

MessageBoxData* FindMessageBoxData(HWND window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->className != kMessageBoxClassName) return nullptr;
  return static_cast<MessageBoxData*>(record->data.get());
}

void Answer(HWND box, int id) {
  MessageBoxData* data = FindMessageBoxData(box);
  // The first answer stands. A tap, a close and a queued answer can all arrive here, and later
  // ones change nothing.
  if (data == nullptr || data->outcome == nullptr || data->outcome->answered) return;
  data->outcome->answered = true;
  data->outcome->result = id;
}

LRESULT MessageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // Closing only records the answer. DefWindowProcW would destroy the window on WM_CLOSE, so the
    // message stops here and MessageBoxW destroys the box once its loop has ended.
    if (MessageBoxData* data = FindMessageBoxData(window)) Answer(window, data->closeId);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

QWidget* CreateOverlay(WindowRecord& record, QWidget* parent) {
  // The contents come after creation, when the record has its state.
  auto data = std::make_unique<MessageBoxData>();
  data->widget = new MessageBoxWidget(parent);
  QWidget* widget = data->widget;
  record.data = std::move(data);
  return widget;
}

const ControlClass& MessageBoxClass() {
  static const ControlClass messageBoxClass{kMessageBoxClassName, CreateOverlay, MessageBoxProc};
  return messageBoxClass;
}

}  // namespace

bool PressMessageBoxButton(HWND box, int id) {
  MessageBoxData* data = FindMessageBoxData(box);
  // Goes through the button's own click, so the answer takes the same path as a tap.
  return data != nullptr && data->widget != nullptr && data->widget->Press(id);
}

std::vector<std::u16string> MessageBoxShownLines(HWND box) {
  std::vector<std::u16string> lines;
  MessageBoxData* data = FindMessageBoxData(box);
  if (data == nullptr || data->widget == nullptr) return lines;
  for (const QString& line : data->widget->ShownLines()) lines.push_back(ToU16(line));
  return lines;
}

}  // namespace shell

// Creates the box hidden, fills it, shows it and runs a modal loop until there is an answer or the
// window is gone. Returns the chosen button's id, or 0 when there is no device screen or the
// window cannot be made.
int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) {
  using namespace shell;
  const std::u16string shownCaption = caption != nullptr ? caption : u"Error";
  const std::u16string shownText = text != nullptr ? text : u"";
  const std::vector<MessageBoxButton> buttons = ButtonsFor(type);
  const int closeId = CloseChoice(buttons);
  if (!HasDeviceScreen()) return 0;
  // An owner that no longer exists does not stop the message; the box is shown without one.
  if (owner != nullptr && FindRecord(owner) == nullptr) owner = nullptr;

  WindowRequest request;
  request.className = kMessageBoxClassName;
  request.text = shownCaption;
  // WS_VISIBLE is left out, since the box has no contents yet; it is added after creation has
  // finished.
  request.style = WS_POPUP;
  request.rect = QRect(0, 0, ScreenWidth(), ScreenHeight());
  request.parent = owner;
  request.proc = MessageBoxClass().proc;
  request.controlClass = &MessageBoxClass();
  WindowRecord* record = MakeWindow(request);
  if (record == nullptr) return 0;
  const HWND box = record->handle;
  MessageBoxOutcome outcome;
  auto* data = static_cast<MessageBoxData*>(record->data.get());
  // Until this is set, Answer ignores whatever reaches the box.
  data->outcome = &outcome;
  data->closeId = closeId;
  // The callback holds the handle, not the data, so a late call finds no box and does nothing.
  data->widget->Fill(ToQString(shownCaption), ToQString(shownText), type & MB_ICONMASK, buttons,
                     EscapeChoice(buttons), [box](int id) { Answer(box, id); });
  FinishCreation(box, nullptr);
  // The earlier pointer is not trusted after FinishCreation, since the window may not have
  // survived it.
  record = FindRecord(box);
  if (record != nullptr) {
    record->style |= WS_VISIBLE;
    record->widget->show();
    record->widget->setFocus();
    UpdateScreenChrome();
  }

  const auto stillOpen = [&outcome, box] {
    // Both conditions are needed: a box destroyed from elsewhere never gets an answer, and the
    // loop would otherwise wait for one forever.
    return !outcome.answered && FindRecord(box) != nullptr;
  };
  OpenModal open([box, closeId] { Answer(box, closeId); });
  if (UserDouble* user = TheUserDouble()) {
    const ModalWindow modal{ModalKind::MessageBox, box, shownCaption, shownText, type, owner};
    if (std::optional<int> queued = user->TakeQueuedMessageBoxAnswer()) {
      user->LogModal(modal);
      // A queued id without a button is noted and replaced by the close choice: IDOK queued for a
      // Yes and No box becomes IDNO. The result is thus always one the box could give.
      if (!HasButton(buttons, *queued)) {
        user->NoteUnexpectedModal(u"message box \"" + shownCaption +
                                  u"\" has no button for the queued answer");
        queued = closeId;
      }
      Answer(box, *queued);
    }
    // Skipped when the queued answer has already settled the box.
    if (stillOpen()) user->PresentModal(modal, stillOpen, [box, closeId] { Answer(box, closeId); });
  }
  RunModalLoop(stillOpen);
  // A box that vanished unanswered counts as closed without a choice.
  const int result = outcome.answered ? outcome.result : closeId;
  DestroyWindow(box);
  return result;
}
