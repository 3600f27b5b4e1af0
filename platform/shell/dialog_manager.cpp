// Modal dialogs built from templates, with a nested message loop.
#include <QWidget>
#include <algorithm>

#include "platform/controls.h"
#include "platform/shell/builtin_controls.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/dialog_units.h"
#include "platform/shell/dialog_window.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/static_bitmap.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_classes.h"
#include "platform/shell/window_creation.h"
#include "platform/shell/window_placement.h"

namespace shell {
namespace {

// A template with more controls than this is broken.
constexpr std::size_t kMaxDialogControls = 256;

// Makes one control of the template; false when it cannot be made.
bool AddControl(HWND dialog, const DialogControlTemplate& control, const DialogBaseUnits& base,
                HINSTANCE instance, std::vector<HBITMAP>* bitmaps) {
  // A built-in control class wins over an application class of the same name, which is looked up
  // only when no built-in one matches.
  const ControlClass* controlClass = FindControlClass(control.className);
  const ApplicationClass* applicationClass =
      controlClass == nullptr ? FindApplicationClass(control.className) : nullptr;
  if (controlClass == nullptr && applicationClass == nullptr) return false;

  WindowRequest request;
  request.className = controlClass != nullptr ? controlClass->name : applicationClass->name;
  request.text = control.text != nullptr ? control.text : u"";
  request.style = control.style | WS_CHILD;
  request.exStyle = control.exStyle;
  request.rect = DialogRectToPixels(control.x, control.y, control.cx, control.cy, base);
  request.parent = dialog;
  request.id = control.id;
  request.instance = instance;
  request.proc = controlClass != nullptr ? controlClass->proc : applicationClass->proc;
  request.controlClass = controlClass;
  WindowRecord* record = MakeWindow(request);
  if (record == nullptr) return false;
  const HWND handle = record->handle;
  if (!FinishCreation(handle, nullptr)) return false;
  // Each bitmap loaded here is added to the caller's list, which the caller deletes once the
  // dialog's window is gone. A bitmap that cannot be loaded does not fail the control.
  if (controlClass == &StaticControlClass() && (control.style & SS_TYPEMASK) == SS_BITMAP) {
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(control.bitmapId));
    if (bitmap != nullptr) {
      ShowStaticBitmap(handle, bitmap);
      bitmaps->push_back(bitmap);
    }
  }
  return true;
}

// Whether the keyboard's focus is on the window or one of its controls.
bool HoldsFocus(HWND window) {
  for (HWND focus = GetFocus(); focus != nullptr; focus = GetParent(focus)) {
    if (focus == window) return true;
  }
  return false;
}

// Takes the first child, in the order of ChildRecords, that is a tab stop and not disabled; null
// when there is none.
HWND FirstTabStop(HWND dialog) {
  for (WindowRecord* child : ChildRecords(dialog)) {
    if ((child->style & WS_TABSTOP) != 0 && (child->style & WS_DISABLED) == 0) {
      return child->handle;
    }
  }
  return nullptr;
}

void DeleteBitmaps(const std::vector<HBITMAP>& bitmaps) {
  for (HBITMAP bitmap : bitmaps) DeleteObject(bitmap);
}

}  // namespace

// Also null while the record has no DialogData yet, so messages sent during the dialog's creation
// fall through to the defaults.
DialogData* FindDialog(HWND window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->isDialog) return nullptr;
  return dynamic_cast<DialogData*>(record->data.get());
}

LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogData* data = FindDialog(window);
  if (data != nullptr && data->proc != nullptr) {
    const DLGPROC proc = data->proc;
    const INT_PTR handled = proc(window, message, wParam, lParam);
    // The answer to WM_INITDIALOG goes back even when it is FALSE, because it decides whether the
    // dialog manager sets the focus. For other messages FALSE means not handled.
    if (message == WM_INITDIALOG || handled != FALSE) return handled;
  }
  // Closing a dialog asks it to cancel; it never just disappears.
  if (message == WM_CLOSE) {
    // The dialog procedure gets this as if Cancel had been clicked. The dialog closes only if the
    // procedure then calls EndDialog.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shell

// Builds the dialog hidden, lets WM_INITDIALOG fill it, then shows it and runs a nested loop until
// EndDialog or the window's destruction. Returns the result given to EndDialog, -1 when the dialog
// cannot be built, and 0 when its window went away without a result.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam) {
  using namespace shell;
  const DialogTemplate* source = LockDialogResource(dialogTemplate);
  if (source == nullptr || dialogProc == nullptr || !HasDeviceScreen()) return -1;
  if (owner != nullptr && FindRecord(owner) == nullptr) return -1;

  const QFont font = DialogFont(source->fontName, source->pointSize);
  // The controls are placed with this same base, so they narrow along with the dialog. With 300
  // units, an average width of 6 and a screen of 240, the plain width would be 450 pixels; the fit
  // of 960 / 1800 brings it to 240.
  const DialogBaseUnits base = FitToScreenWidth(BaseUnitsOf(font), source->cx, ScreenWidth());
  const QSize size(std::max(0, DialogUnitsToPixelsX(source->cx, base)),
                   std::max(0, DialogUnitsToPixelsY(source->cy, base)));
  // Centred below the navigation bar until it is set up to fill the screen.
  const QPoint corner(std::max(0, (ScreenWidth() - size.width()) / 2),
                      kNavigationBarHeight +
                          std::max(0, (ScreenHeight() - kNavigationBarHeight - size.height()) / 2));

  WindowRequest request;
  request.className = kDialogClassName;
  request.text = source->caption != nullptr ? source->caption : u"";
  // Kept hidden until WM_INITDIALOG has run, whatever the template says, and always a top-level
  // window.
  request.style = source->style & ~(WS_VISIBLE | WS_CHILD);
  request.exStyle = source->exStyle;
  request.rect = QRect(corner, size);
  request.parent = owner;
  request.instance = instance;
  request.proc = DialogWindowProc;
  request.isDialog = true;
  WindowRecord* record = MakeWindow(request);
  if (record == nullptr) return -1;
  const HWND dialog = record->handle;
  DialogOutcome outcome;
  auto data = std::make_unique<DialogData>();
  data->outcome = &outcome;
  // The record owns the data; this plain pointer is valid only as long as the dialog's window
  // exists.
  DialogData* state = data.get();
  record->data = std::move(data);
  record->templateId = source->id;
  record->titleOk = (source->exStyle & WS_EX_CAPTIONOKBTN) != 0;
  record->widget->setFont(font);
  FinishCreation(dialog, nullptr);

  std::vector<HBITMAP> bitmaps;
  const std::size_t count = source->controls != nullptr ? source->controlCount : 0;
  for (std::size_t i = 0; i < count && i < kMaxDialogControls; ++i) {
    // One control that fails gives up the whole dialog. The owner is not disabled yet, so only the
    // window and the bitmaps need undoing.
    if (!AddControl(dialog, source->controls[i], base, instance, &bitmaps)) {
      DestroyWindow(dialog);
      DeleteBitmaps(bitmaps);
      return -1;
    }
  }

  // Both are noted before the owner is disabled. An owner that was already disabled must stay so
  // afterwards.
  const HWND previousFocus = GetFocus();
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (owner != nullptr) EnableWindow(owner, FALSE);
  // Until now messages went to the defaults; the program's procedure therefore never sees a
  // half-built dialog.
  state->proc = dialogProc;
  const HWND firstField = FirstTabStop(dialog);
  // TRUE asks for the focus on the first field; FALSE leaves it where the procedure put it.
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstField), initParam) &&
      firstField != nullptr) {
    SetFocus(firstField);
  }
  // A dialog without fields (About) takes the keyboard itself, so that
  // Enter and Escape reach it instead of the window beneath.
  if (!HoldsFocus(dialog)) SetFocus(dialog);

  const auto stillOpen = [&outcome, dialog] {
    return !outcome.ended && FindRecord(dialog) != nullptr;
  };
  // The procedure may have called EndDialog during WM_INITDIALOG; the dialog is then never shown
  // and no loop runs.
  if (stillOpen()) {
    // Looked up again because the program's code has run since the record was fetched; stillOpen
    // has just shown that it exists.
    record = FindRecord(dialog);
    record->style |= WS_VISIBLE;
    ApplyVisibility(*record);
    PutOnTop(dialog);
    UpdateScreenChrome();
    OpenModal open([dialog] { EndDialog(dialog, IDCANCEL); });
    if (UserDouble* user = TheUserDouble()) {
      user->PresentModal(ModalWindow{ModalKind::Dialog, dialog, record->text, u"", 0, owner},
                         stillOpen, [dialog] { EndDialog(dialog, IDCANCEL); });
    }
    // A quit request ends the dialog as cancelled; it stays pending for
    // the program's own loop.
    if (!RunModalLoop(stillOpen) && !outcome.ended) {
      outcome.ended = true;
      outcome.result = IDCANCEL;
    }
  }

  if (owner != nullptr && ownerWasEnabled) EnableWindow(owner, TRUE);
  // EndDialog only hides the window, so it is destroyed here. The outcome is a local variable and
  // can still be read afterwards.
  DestroyWindow(dialog);
  DeleteBitmaps(bitmaps);
  // The program may have destroyed that window while the dialog was open.
  if (previousFocus != nullptr && IsWindow(previousFocus)) SetFocus(previousFocus);
  return outcome.ended ? outcome.result : 0;
}

// Only records the result and hides the dialog; the modal loop notices the end through the shared
// outcome. Returns FALSE for a window that is no dialog of this manager. A second call before the
// window is destroyed replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  using namespace shell;
  DialogData* data = FindDialog(dialog);
  if (data == nullptr || data->outcome == nullptr) return FALSE;
  data->outcome->ended = true;
  data->outcome->result = result;
  // Hidden now; destroyed when its loop ends.
  WindowRecord* record = FindRecord(dialog);
  record->style &= ~WS_VISIBLE;
  ApplyVisibility(*record);
  UpdateScreenChrome();
  return TRUE;
}
