/*
 * Plays the user of the editing dialogs and records what that user saw. ActOnDialogs installs a
 * modal hook, so it must run before the command that opens a dialog; the hook answers message
 * boxes, and for a dialog it notes the fields, types, runs the BeforePress step and presses. The
 * notes describe the last dialog opened, while the count covers all since ActOnDialogs. Message
 * boxes are read afterwards from the modal log, which TakeMessages empties.
 */
#include "tests/edit/edit_fixture.h"

#include <cstring>

#include "platform/dialogs.h"
#include "resources/resource_ids.h"
#include "tests/support/shell_fixture.h"

namespace {

// Every field of the editing dialogs.
const int kFieldIds[] = {IDE_KEY_NAME,    IDE_STRING_NAME, IDE_STRING_DATA, IDE_BINARY_NAME,
                         IDE_BINARY_DATA, IDE_MULTI_NAME,  IDE_MULTI_DATA,  IDE_DWORD_NAME,
                         IDE_DWORD_DATA,  IDE_MODIFY_NAME, IDE_MODIFY_TYPE, IDE_MODIFY_DATA};

void PressOn(HWND dialog, Press press) {
  switch (press) {
    case Press::Done: scripted::PressDone(dialog); break;
    case Press::TitleOk: scripted::PressTitleOk(dialog); break;
    case Press::MenuCancel: scripted::PressMenuBarButton(dialog, IDC_CANCEL); break;
    case Press::OkButton: scripted::PressButton(dialog, IDOK); break;
    case Press::CancelButton: scripted::PressButton(dialog, IDCANCEL); break;
  }
}

// The mask drops icon and default-button bits: MB_YESNO with MB_ICONQUESTION is 0x24, masked to 4,
// so IDYES. MB_OK and MB_OKCANCEL take the default.
int FirstButton(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

}  // namespace

// googletest finds this by argument type and uses it to print a Message in a failed comparison.
void PrintTo(const Message& message, std::ostream* out) {
  *out << "\"" << shell_test::Utf8(message.caption) << "\": \"" << shell_test::Utf8(message.text)
       << "\" buttons " << message.buttons;
}

void EditFixture::SetUp() {
  AppFixture::SetUp();
  // Discards entries logged before the test body, so the first TakeMessages returns only the
  // test's own boxes.
  scripted::TakeModalLog();
}

void EditFixture::ActOnDialogs(const DialogAction& action) {
  dialogsOpened_ = 0;
  // The action is copied because callers pass temporaries that are gone when the dialog opens.
  // beforePress_ is read through this at that moment, so BeforePress may be called before or after
  // ActOnDialogs.
  scripted::SetModalHook([this, action](const scripted::ModalWindow& modal) {
    if (modal.kind == scripted::ModalKind::MessageBox) {
      scripted::AnswerMessageBox(modal.window, FirstButton(modal.flags));
      return;
    }
    if (modal.kind != scripted::ModalKind::Dialog) return;
    ++dialogsOpened_;
    lastTemplate_ = scripted::DialogTemplateId(modal.window);
    lastTitle_ = scripted::NavigationBarTitle();
    openedTexts_.clear();
    openedEnabled_.clear();
    for (int id : kFieldIds) {
      if (GetDlgItem(modal.window, id) == nullptr) continue;
      // Recorded before typing, so these are the dialog's initial contents.
      openedTexts_.emplace_back(id, scripted::ControlText(modal.window, id));
      openedEnabled_.emplace_back(id, scripted::IsControlEnabled(modal.window, id));
    }
    for (const auto& [id, text] : action.fields) scripted::TypeText(modal.window, id, text);
    if (beforePress_) beforePress_(modal.window);
    PressOn(modal.window, action.press);
    // After a refused press the dialog is still modal; this second press closes it so the command
    // can return.
    if (action.staysOpen) {
      PressOn(modal.window,
              action.press == Press::OkButton ? Press::CancelButton : Press::MenuCancel);
    }
  });
}

void EditFixture::RunCommand(int commandId, const DialogAction& action) {
  ActOnDialogs(action);
  EXPECT_TRUE(scripted::ChooseMenuCommand(Main(), commandId)) << commandId;
}

std::vector<Message> EditFixture::TakeMessages() {
  std::vector<Message> messages;
  for (const scripted::ModalWindow& modal : scripted::TakeModalLog()) {
    if (modal.kind != scripted::ModalKind::MessageBox) continue;
    messages.push_back({modal.caption, modal.text, modal.flags & MB_TYPEMASK});
  }
  return messages;
}

std::u16string EditFixture::OpenedText(int id) const {
  for (const auto& [field, text] : openedTexts_) {
    if (field == id) return text;
  }
  // Not fatal: the test goes on with an empty string.
  ADD_FAILURE() << "no field " << id;
  return {};
}

bool EditFixture::OpenedEnabled(int id) const {
  for (const auto& [field, enabled] : openedEnabled_) {
    if (field == id) return enabled;
  }
  ADD_FAILURE() << "no field " << id;
  return false;
}

Message ConfirmDelete() {
  return {u"Confirmation!", u"Are you sure to delete the key/ value?", MB_OKCANCEL};
}

Message HexWarning() {
  return {u"Warning!", u"The input should be 0 to 9, or a(A)to f(F)!", MB_OK};
}

// size must be at least twice the number of units, as the copy is not cut. "d" with size 512 gives
// 2 bytes of text and 510 zeros.
std::vector<BYTE> PaddedText(std::u16string_view text, std::size_t size) {
  std::vector<BYTE> bytes(size, 0);
  std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
  return bytes;
}

StoredValue Value(DWORD type, std::vector<BYTE> data) { return StoredValue{type, std::move(data)}; }
