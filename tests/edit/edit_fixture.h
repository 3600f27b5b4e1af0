// A fixture for the editing commands: the editor on a small seeded registry,
// a scripted user who fills a dialog and presses one of its buttons, and the
// message boxes the commands showed.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing.h"
#include "tests/support/app_fixture.h"
#include "tests/support/registry_fixture.h"

enum class Press { Done, TitleOk, MenuCancel, OkButton, CancelButton };

struct DialogAction {
  std::vector<std::pair<int, std::u16string>> fields;  // typed before the press
  Press press = Press::Done;
  // The press leaves the dialog open (refused input): Cancel it afterwards.
  bool staysOpen = false;
};

// A message box as the user saw it.
struct Message {
  std::u16string caption;
  std::u16string text;
  UINT buttons = 0;  // MB_OK, MB_OKCANCEL ...
  friend bool operator==(const Message&, const Message&) = default;
};
void PrintTo(const Message& message, std::ostream* out);

class EditFixture : public AppFixture {
 protected:
  void SetUp() override;

  // The scripted user answers every dialog with the action. Message boxes
  // take the queued answers first and otherwise their first button.
  void ActOnDialogs(const DialogAction& action);
  // Chooses the command with the user acting as above.
  void RunCommand(int commandId, const DialogAction& action);

  // Message boxes shown since the last call, in order.
  std::vector<Message> TakeMessages();

  // Dialogs opened since the scripted user was last set up.
  int DialogsOpened() const { return dialogsOpened_; }
  int LastTemplate() const { return lastTemplate_; }
  std::u16string LastTitle() const { return lastTitle_; }
  // What the dialog's fields showed when it opened, by id.
  std::u16string OpenedText(int id) const;
  bool OpenedEnabled(int id) const;
  // Runs before the press, inside the dialog.
  void BeforePress(std::function<void(HWND dialog)> step) { beforePress_ = std::move(step); }

 private:
  int dialogsOpened_ = 0;
  int lastTemplate_ = 0;
  std::u16string lastTitle_;
  std::vector<std::pair<int, std::u16string>> openedTexts_;
  std::vector<std::pair<int, bool>> openedEnabled_;
  std::function<void(HWND)> beforePress_;
};

// Names the cases of a table by their label.
struct CaseLabel {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
    return param.param.label;
  }
};

// Well-known message boxes.
Message ConfirmDelete();
Message HexWarning();

// The bytes of a string and zero units up to size bytes.
std::vector<BYTE> PaddedText(std::u16string_view text, std::size_t size);
StoredValue Value(DWORD type, std::vector<BYTE> data);
