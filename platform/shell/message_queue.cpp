/*
 * Posted messages wait in one deque shared by all windows and leave it from the front, through
 * GetMessageW, RunModalLoop or ProcessPendingWork. DispatchMessageW passes a taken message to
 * SendMessageW, which calls the window's procedure directly and never touches the deque. With
 * nothing queued the loops block in Qt's event processing, so posting a message or a quit also
 * wakes the dispatcher.
 */
#include "platform/shell/message_queue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <deque>

#include "platform/services/single_instance.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/window_table.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

std::deque<MSG> queue;
// WM_QUIT is no queue entry: GetMessageW returns it once the queue is
// empty, as the device's loop does.
bool quitPending = false;
int quitCode = 0;
IdleHandler idleHandler = nullptr;

void WakeLoop() {
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    dispatcher->wakeUp();
  }
}

bool TakeMessage(MSG* message) {
  if (queue.empty()) return false;
  *message = queue.front();
  queue.pop_front();
  return true;
}

void WaitForInput() {
  RunIdleWork();
  // Idle work may itself post a message or a quit, so both are checked again here before blocking.
  if (!queue.empty() || quitPending) return;
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

void RunIdleWork() {
  if (AnyModalOpen()) return;
  DeliverHandedOverData();
  if (idleHandler != nullptr) idleHandler();
}

void DeleteRetiredWidgets() {
  if (QCoreApplication::instance() != nullptr) {
    // Qt leaves deferred deletions out of a plain processEvents call, so they are sent here
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void ProcessPendingWork() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
  // Only what is queued now: handlers may post more, which waits its turn.
  std::size_t count = queue.size();
  // With three messages queued and a handler that posts a fourth, three are dispatched and one
  // stays. A handler that runs a loop of its own may empty the queue sooner; TakeMessage then ends
  // the pass.
  MSG message;
  while (count-- > 0 && TakeMessage(&message)) DispatchMessageW(&message);
  DeleteRetiredWidgets();
}

bool RunModalLoop(const std::function<bool()>& stillOpen) {
  if (QCoreApplication::instance() == nullptr) return false;
  MSG message;
  // stillOpen is asked before each message, so once a handler closes the window the rest of the
  // queue is left to the outer loop. A quit is noticed only when no message is left.
  while (stillOpen()) {
    DeleteRetiredWidgets();
    if (TakeMessage(&message)) {
      DispatchMessageW(&message);
    } else if (quitPending) {
      return false;
    } else {
      WaitForInput();
    }
  }
  return true;
}

void ClearMessageQueue() {
  queue.clear();
  quitPending = false;
  quitCode = 0;
}

}  // namespace shell

void SetIdleHandler(IdleHandler handler) { shell::idleHandler = handler; }

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace shell;
  if (window == HWND_BROADCAST) {
    // The handles are copied first because a handler may create or destroy windows during the
    // broadcast. Each target is looked up again when its turn comes.
    std::vector<HWND> targets;
    for (WindowRecord* record : AllRecords()) {
      if (!IsChildRecord(*record)) targets.push_back(record->handle);
    }
    for (HWND target : targets) SendMessageW(target, message, wParam, lParam);
    return 0;
  }
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) {
    // The window of another running copy takes only handed-over bytes.
    if (message != WM_COPYDATA || !IsInstanceStandIn(window) || lParam == 0) return 0;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    return HandDataToInstance(window, data->dwData, data->lpData, data->cbData) ? TRUE : FALSE;
  }
  HandlingScope scope;
  // The record is not used after this call: the procedure may destroy its own window.
  WNDPROC proc = record->proc;
  return proc != nullptr ? proc(window, message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace shell;
  if (window != nullptr && window != HWND_BROADCAST && FindRecord(window) == nullptr) {
    return FALSE;
  }
  // A broadcast is split up when it is posted, so windows created later do not get it. A null
  // window is accepted too, but DispatchMessageW drops its message.
  if (window == HWND_BROADCAST) {
    for (WindowRecord* record : AllRecords()) {
      if (!IsChildRecord(*record)) queue.push_back({record->handle, message, wParam, lParam, 0, {0, 0}});
    }
  } else {
    queue.push_back({window, message, wParam, lParam, 0, {0, 0}});
  }
  WakeLoop();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  shell::quitPending = true;
  shell::quitCode = exitCode;
  shell::WakeLoop();
}

// The window and message range are ignored: messages come out strictly in posting order. A
// returned quit is used up, so the next call waits again.
BOOL GetMessageW(MSG* message, HWND, UINT, UINT) {
  using namespace shell;
  if (message == nullptr) return FALSE;
  for (;;) {
    DeleteRetiredWidgets();
    if (TakeMessage(message)) return TRUE;
    if (quitPending || QCoreApplication::instance() == nullptr) {
      // Without a shell there is no input to wait for: the loop ends.
      *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, 0, {0, 0}};
      quitPending = false;
      quitCode = 0;
      return FALSE;
    }
    WaitForInput();
  }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr || message->hwnd == nullptr || message->message == WM_QUIT) return 0;
  return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}
