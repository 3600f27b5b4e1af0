#include "platform/shell/modal_state.h"

#include <deque>
#include <vector>

#include "platform/shell/message_queue.h"

namespace shell {
namespace {

bool scriptedUser = false;
scripted::ModalHook hook;
std::deque<int> messageBoxAnswers;
std::deque<std::u16string> fileDialogAnswers;
std::vector<scripted::ModalWindow> modalLog;
std::vector<std::u16string> unexpectedModals;
std::vector<std::function<void()>> openModals;  // innermost last; empty slots are closed
int broughtToFront = 0;

std::u16string Describe(const scripted::ModalWindow& modal) {
  std::u16string kind;
  switch (modal.kind) {
    case scripted::ModalKind::Dialog: kind = u"dialog"; break;
    case scripted::ModalKind::MessageBox: kind = u"message box"; break;
    case scripted::ModalKind::OpenFile: kind = u"open file dialog"; break;
    case scripted::ModalKind::SaveFile: kind = u"save file dialog"; break;
    case scripted::ModalKind::Viewer: kind = u"page viewer"; break;
  }
  std::u16string description = kind + u" \"" + modal.caption + u"\"";
  if (!modal.text.empty()) description += u": " + modal.text;
  return description;
}

}  // namespace

bool IsScriptedUser() { return scriptedUser; }
void SetScriptedUser(bool scripted) { scriptedUser = scripted; }

OpenModal::OpenModal(std::function<void()> cancel) : index_(openModals.size()) {
  openModals.push_back(std::move(cancel));
}

OpenModal::~OpenModal() {
  if (index_ < openModals.size()) openModals[index_] = nullptr;
  while (!openModals.empty() && !openModals.back()) openModals.pop_back();
}

bool AnyModalOpen() {
  for (const std::function<void()>& cancel : openModals) {
    if (cancel) return true;
  }
  return false;
}

void CancelOpenModals() {
  for (std::size_t i = openModals.size(); i-- > 0;) {
    if (i < openModals.size() && openModals[i]) {
      std::function<void()> cancel = openModals[i];
      cancel();
    }
  }
}

void LogModal(const scripted::ModalWindow& modal) { modalLog.push_back(modal); }

void NoteUnexpectedModal(const std::u16string& description) {
  unexpectedModals.push_back(description);
}

void PresentModal(const scripted::ModalWindow& modal, const std::function<bool()>& stillOpen,
                  const std::function<void()>& cancel) {
  LogModal(modal);
  if (!scriptedUser) return;
  if (hook) {
    // A copy: the hook may replace itself while it runs.
    scripted::ModalHook current = hook;
    current(modal);
    // What the hook's taps posted belongs to its answer.
    if (stillOpen()) ProcessPendingWork();
    if (!stillOpen()) return;
  }
  if (stillOpen()) {
    unexpectedModals.push_back(Describe(modal));
    cancel();
  }
}

std::optional<int> TakeQueuedMessageBoxAnswer() {
  if (messageBoxAnswers.empty()) return std::nullopt;
  const int answer = messageBoxAnswers.front();
  messageBoxAnswers.pop_front();
  return answer;
}

std::optional<std::u16string> TakeQueuedFileDialogAnswer() {
  if (fileDialogAnswers.empty()) return std::nullopt;
  std::u16string answer = fileDialogAnswers.front();
  fileDialogAnswers.pop_front();
  return answer;
}

void NoteBroughtToFront() { ++broughtToFront; }
int BroughtToFrontCount() { return broughtToFront; }

void ResetModalState() {
  hook = nullptr;
  messageBoxAnswers.clear();
  fileDialogAnswers.clear();
  modalLog.clear();
  unexpectedModals.clear();
  broughtToFront = 0;
}

}  // namespace shell

namespace scripted {

void SetModalHook(ModalHook hook) { shell::hook = std::move(hook); }
void ClearModalHook() { shell::hook = nullptr; }
void QueueMessageBoxAnswer(int buttonId) { shell::messageBoxAnswers.push_back(buttonId); }
void QueueFileDialogAnswer(const std::u16string& path) {
  shell::fileDialogAnswers.push_back(path);
}

std::vector<ModalWindow> TakeModalLog() {
  std::vector<ModalWindow> log;
  log.swap(shell::modalLog);
  return log;
}

std::vector<std::u16string> TakeUnexpectedModals() {
  std::vector<std::u16string> unexpected;
  unexpected.swap(shell::unexpectedModals);
  return unexpected;
}

int TimesBroughtToFront() { return shell::BroughtToFrontCount(); }

}  // namespace scripted
