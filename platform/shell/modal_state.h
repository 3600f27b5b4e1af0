// Internal to the shell: the modal windows that are open, and what the
// scripted user (tests) sees of them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/testing.h"

namespace shell {

bool IsScriptedUser();
void SetScriptedUser(bool scripted);

// Keeps a modal window on the list of open ones while it lives, so that
// closing the screen can cancel it.
class OpenModal {
 public:
  explicit OpenModal(std::function<void()> cancel);
  ~OpenModal();
  OpenModal(const OpenModal&) = delete;
  OpenModal& operator=(const OpenModal&) = delete;

 private:
  std::size_t index_;
};
// True while a modal window (dialog, message box, file dialog, popup menu)
// is open.
bool AnyModalOpen();
// Cancels every open modal window, innermost first.
void CancelOpenModals();

// Records the modal window in the log and, for the scripted user, hands it
// to the hook. A window that nobody answers, or that stillOpen() reports
// open after the hook, is cancelled and recorded as unexpected. Does
// nothing else for a real user.
void PresentModal(const scripted::ModalWindow& modal, const std::function<bool()>& stillOpen,
                  const std::function<void()>& cancel);
// Records a fault of the test's answers as an unexpected modal window.
void NoteUnexpectedModal(const std::u16string& description);
// Records a modal window that a queued answer closed.
void LogModal(const scripted::ModalWindow& modal);

// Queued answers; empty when none is queued.
std::optional<int> TakeQueuedMessageBoxAnswer();
std::optional<std::u16string> TakeQueuedFileDialogAnswer();

void NoteBroughtToFront();
int BroughtToFrontCount();

// Forgets hooks, queues and logs.
void ResetModalState();

}  // namespace shell
