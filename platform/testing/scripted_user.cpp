// The scripted user: stands in for a person at the shell's seam, answering
// modal windows with the test's hook or queued answers and keeping what the
// tests read back.
#include <deque>
#include <vector>

#include "platform/services/device_paths.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "platform/testing/test_user.h"

namespace scripted {
namespace {

// Building a string from a null pointer is undefined, so null becomes an empty string.
std::u16string TextOrEmpty(const WCHAR* text) { return text != nullptr ? text : u""; }

// A message box with the caption Delete and the text Sure? gives: message box "Delete": Sure?.
// Without text, the colon and what follows are left out.
std::u16string Describe(const ModalWindow& modal) {
  std::u16string kind;
  switch (modal.kind) {
    case ModalKind::Dialog: kind = u"dialog"; break;
    case ModalKind::MessageBox: kind = u"message box"; break;
    case ModalKind::OpenFile: kind = u"open file dialog"; break;
    case ModalKind::SaveFile: kind = u"save file dialog"; break;
    case ModalKind::Viewer: kind = u"page viewer"; break;
  }
  std::u16string description = kind + u" \"" + modal.caption + u"\"";
  if (!modal.text.empty()) description += u": " + modal.text;
  return description;
}

// Holds what a test sets up beforehand (hook, queued answers, openingFails) and what the shell
// reports back (logs, requests, counter). The shell calls the overrides, while the free functions
// below reach the same fields through User().
class TestUser final : public shell::UserDouble {
 public:
  ModalHook hook;
  std::deque<int> messageBoxAnswers;
  std::deque<std::u16string> fileDialogAnswers;
  std::vector<ModalWindow> modalLog;
  std::vector<std::u16string> unexpectedModals;
  int broughtToFront = 0;
  std::vector<ShellExecuteRequest> requests;
  std::vector<std::u16string> openedDocuments;
  bool openingFails = false;

  // Returns only when the modal window is closed or cancel has been called, so a test cannot hang
  // on it. stillOpen is asked again after each step, because the hook or the work it posted may
  // have closed the window.
  void PresentModal(const ModalWindow& modal, const std::function<bool()>& stillOpen,
                    const std::function<void()>& cancel) override {
    // Logged before the hook runs, so modal windows opened from inside the hook come later in the
    // log.
    LogModal(modal);
    if (hook) {
      // A copy: the hook may replace itself while it runs.
      ModalHook current = hook;
      current(modal);
      // What the hook's taps posted belongs to its answer.
      if (stillOpen()) shell::ProcessPendingWork();
      if (!stillOpen()) return;
    }
    // Reached with no hook set, or with one that left the window open.
    if (stillOpen()) {
      unexpectedModals.push_back(Describe(modal));
      cancel();
    }
  }

  void LogModal(const ModalWindow& modal) override { modalLog.push_back(modal); }

  void NoteUnexpectedModal(const std::u16string& description) override {
    unexpectedModals.push_back(description);
  }

  // Answers leave in the order they were queued. nullopt means none is waiting, which differs from
  // any queued button id.
  std::optional<int> TakeQueuedMessageBoxAnswer() override {
    if (messageBoxAnswers.empty()) return std::nullopt;
    const int answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return answer;
  }

  // An empty string is a real answer here (cancelled); only nullopt means that nothing was queued.
  std::optional<std::u16string> TakeQueuedFileDialogAnswer() override {
    if (fileDialogAnswers.empty()) return std::nullopt;
    std::u16string answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    return answer;
  }

  void NoteBroughtToFront() override { ++broughtToFront; }

  void NoteShellExecute(const SHELLEXECUTEINFO& info) override {
    // The values follow the member order of ShellExecuteRequest. TextOrEmpty turns null and empty
    // text into the same string, so the three flags keep whether verb, parameters and directory
    // were given at all. The texts are copied, so the record does not depend on the caller's
    // pointers.
    requests.push_back({info.cbSize, info.fMask, info.hwnd, TextOrEmpty(info.lpVerb),
                        TextOrEmpty(info.lpFile), TextOrEmpty(info.lpParameters),
                        TextOrEmpty(info.lpDirectory), info.lpVerb != nullptr,
                        info.lpParameters != nullptr, info.lpDirectory != nullptr, info.nShow});
  }

  bool OpenDocument(const std::u16string& path) override {
    // A refused document is not added to openedDocuments, so that list holds only those reported
    // as opened.
    if (openingFails) return false;
    openedDocuments.push_back(path);
    return true;
  }

  // Forgets hooks, queues and logs.
  void Reset() {
    // Clears the test's state only; the user double stays installed with the shell.
    hook = nullptr;
    broughtToFront = 0;
    messageBoxAnswers.clear();
    fileDialogAnswers.clear();
    modalLog.clear();
    unexpectedModals.clear();
    requests.clear();
    openedDocuments.clear();
    openingFails = false;
  }
};

// Built on first use and kept until the program ends, so the pointer given to SetUserDouble stays
// valid.
TestUser& User() {
  static TestUser user;
  return user;
}

}  // namespace

void InstallScriptedUser() { shell::SetUserDouble(&User()); }

void ResetScriptedUser() { User().Reset(); }

void SetModalHook(ModalHook hook) { User().hook = std::move(hook); }
void ClearModalHook() { User().hook = nullptr; }
void QueueMessageBoxAnswer(int buttonId) { User().messageBoxAnswers.push_back(buttonId); }
void QueueFileDialogAnswer(const std::u16string& path) { User().fileDialogAnswers.push_back(path); }

std::vector<ModalWindow> TakeModalLog() {
  std::vector<ModalWindow> log;
  // The swap hands over the entries and leaves the log empty, so a second call returns only what
  // came after the first.
  log.swap(User().modalLog);
  return log;
}

std::vector<std::u16string> TakeUnexpectedModals() {
  std::vector<std::u16string> unexpected;
  unexpected.swap(User().unexpectedModals);
  return unexpected;
}

// Unlike the Take functions, reading does not reset the count; only ResetScriptedUser does.
int TimesBroughtToFront() { return User().broughtToFront; }

std::vector<std::u16string> TakeOpenedDocuments() {
  std::vector<std::u16string> opened;
  opened.swap(User().openedDocuments);
  return opened;
}

std::vector<ShellExecuteRequest> TakeShellExecuteRequests() {
  std::vector<ShellExecuteRequest> taken;
  taken.swap(User().requests);
  return taken;
}

// Stays in force for every later document until set to false or reset.
void SetDocumentOpeningFails(bool fails) { User().openingFails = fails; }

std::string DeviceFilePath(const std::u16string& devicePath) {
  // toStdString encodes the path as UTF-8.
  return shell::DevicePathToFile(shell::ToQString(devicePath)).toStdString();
}

}  // namespace scripted
