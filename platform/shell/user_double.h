// Internal to the shell: the seam where a test's scripted user stands in for
// a person. A real user leaves it empty; the scripted-user library that only
// tests link installs itself here (platform/testing.h).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win_types.h"

struct SHELLEXECUTEINFO;

namespace shell {

enum class ModalKind { Dialog, MessageBox, OpenFile, SaveFile, Viewer };

// A modal window as it opens, after it is set up.
struct ModalWindow {
  ModalKind kind;
  HWND window;            // the dialog, message box or viewer
  std::u16string caption; // the caption as shown (message boxes: "Error" for none;
                          // the viewer: the page's title)
  std::u16string text;    // message boxes: the text; file dialogs: the title;
                          // the viewer: the page's file
  UINT flags;             // message boxes: the MB_* flags
  HWND owner;
};

// What the shell asks of the one who answers in place of a person.
class UserDouble {
 public:
  virtual ~UserDouble() = default;
  // The window is open: answer it before returning. One that stillOpen()
  // reports open afterwards is closed with cancel().
  virtual void PresentModal(const ModalWindow& modal, const std::function<bool()>& stillOpen,
                            const std::function<void()>& cancel) = 0;
  // A modal window that a queued answer closed.
  virtual void LogModal(const ModalWindow& modal) = 0;
  // A fault of the answers given.
  virtual void NoteUnexpectedModal(const std::u16string& description) = 0;
  // Answers queued ahead; empty when none is.
  virtual std::optional<int> TakeQueuedMessageBoxAnswer() = 0;
  virtual std::optional<std::u16string> TakeQueuedFileDialogAnswer() = 0;
  virtual void NoteBroughtToFront() = 0;
  virtual void NoteShellExecute(const SHELLEXECUTEINFO& info) = 0;
  // A document that would go to the desktop's handler; true for opened.
  virtual bool OpenDocument(const std::u16string& path) = 0;
};

// Null for a real user.
UserDouble* TheUserDouble();
void SetUserDouble(UserDouble* user);

}  // namespace shell
