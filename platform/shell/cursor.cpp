/*
 * Keeps the current cursor handle and mirrors only the wait cursor to Qt, as an application-wide
 * override. SetCursor acts when waiting begins or ends and returns the previous handle, so callers
 * can put it back.
 */
#include <QApplication>
#include <QCursor>

#include "platform/shell/cursor_state.h"
#include "platform/window_api.h"

namespace {

// Stand-ins: the shell knows two cursors.
HCURSOR const kArrowCursor = reinterpret_cast<HCURSOR>(std::uintptr_t{0x7F00});
HCURSOR const kWaitCursor = reinterpret_cast<HCURSOR>(std::uintptr_t{0x7F02});

HCURSOR currentCursor = nullptr;

}  // namespace

HCURSOR LoadCursorW(HINSTANCE, const WCHAR* name) {
  // Compares pointer values, not text; any other name gives null.
  if (name == IDC_ARROW) return kArrowCursor;
  if (name == IDC_WAIT) return kWaitCursor;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = currentCursor;
  const bool wasWaiting = previous == kWaitCursor;
  const bool waiting = cursor == kWaitCursor;
  if (QApplication::instance() != nullptr) {
    // Qt stacks override cursors, so a repeated wait cursor must not push a second one: the single
    // restore would leave it showing.
    if (waiting && !wasWaiting) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (!waiting && wasWaiting) {
      QApplication::restoreOverrideCursor();
    }
  }
  currentCursor = cursor;
  return previous;
}

namespace shell {
bool IsWaitCursorOn() { return currentCursor == kWaitCursor; }
}  // namespace shell
