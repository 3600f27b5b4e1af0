// Message boxes: buttons by flag, the default caption, answers from the
// hook and from the queue, and the safety net.
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/shell/recording_window.h"
#include "tests/support/shell_fixture.h"

namespace {

// MessageBoxW returns only once its box is closed, so each test arranges the answer beforehand,
// through the hook or the queue. A box that gets no valid answer is closed by the safety net and
// listed by TakeUnexpectedModals.
class MessageBoxTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_NE(recording::RegisterRecordingClass(), 0);
    owner = recording::MakeMainWindow(u"Owner");
  }
  // GoogleTest builds a new fixture object for each test, so the owner window is made afresh every
  // time.
  HWND owner = nullptr;
};

struct ButtonCase {
  UINT flags;
  std::vector<int> buttons;  // every button the box must answer with
  // This depends on the button set: IDCANCEL where there is a Cancel button, but IDNO for Yes/No,
  // IDABORT for Abort/Retry/Ignore and IDOK for a lone OK.
  int unanswered;            // what closing it without a choice gives
};

class MessageBoxButtonsTest : public MessageBoxTest,
                              public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MessageBoxButtonsTest, EveryButtonReturnsItsId) {
  for (int id : GetParam().buttons) {
    // The id is captured by value, and each pass replaces the hook, so the box opened next is
    // answered with this pass's button.
    scripted::SetModalHook([id](const scripted::ModalWindow& modal) {
      scripted::AnswerMessageBox(modal.window, id);
    });
    EXPECT_EQ(MessageBoxW(owner, u"Text", u"Caption", GetParam().flags), id);
  }
  // A button the box does not have cannot be pressed: the box stays open
  // and the safety net closes it.
  scripted::SetModalHook([](const scripted::ModalWindow& modal) {
    // IDYES is 6, so this presses 106, an id that none of the cases contains.
    scripted::AnswerMessageBox(modal.window, IDYES + 100);
  });
  EXPECT_EQ(MessageBoxW(owner, u"Text", u"Caption", GetParam().flags), GetParam().unanswered);
  // Exactly one report for the whole test also shows that the boxes answered in the loop left
  // none.
  EXPECT_EQ(scripted::TakeUnexpectedModals().size(), 1u);
}

// Some sets appear both with and without an icon flag, which must change neither the buttons nor
// the result.
INSTANTIATE_TEST_SUITE_P(
    Flags, MessageBoxButtonsTest,
    ::testing::Values(ButtonCase{MB_OK, {IDOK}, IDOK},
                      ButtonCase{MB_OK | MB_ICONEXCLAMATION, {IDOK}, IDOK},
                      ButtonCase{MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
                      ButtonCase{MB_OKCANCEL | MB_ICONERROR, {IDOK, IDCANCEL}, IDCANCEL},
                      ButtonCase{MB_ABORTRETRYIGNORE | MB_ICONERROR, {IDABORT, IDRETRY, IDIGNORE},
                                 IDABORT},
                      ButtonCase{MB_YESNO, {IDYES, IDNO}, IDNO}));

TEST_F(MessageBoxTest, HookSeesCaptionTextFlagsAndOwner) {
  std::vector<scripted::ModalWindow> seen;
  scripted::SetModalHook([&seen](const scripted::ModalWindow& modal) {
    // A copy is kept because the checks run after the box has closed. Its window handle is stale
    // by then, which the last check relies on.
    seen.push_back(modal);
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  MessageBoxW(owner, u"If you can't open user manual, please open it under installation directory.",
              u"Prompt", MB_OK | MB_ICONEXCLAMATION);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, scripted::ModalKind::MessageBox);
  EXPECT_EQ(seen[0].caption, u"Prompt");
  EXPECT_EQ(seen[0].text,
            u"If you can't open user manual, please open it under installation directory.");
  EXPECT_EQ(seen[0].flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(seen[0].owner, owner);
  EXPECT_FALSE(IsWindow(seen[0].window));  // gone after it returned
}

TEST_F(MessageBoxTest, NullCaptionShowsError) {
  std::u16string caption;
  scripted::SetModalHook([&caption](const scripted::ModalWindow& modal) {
    caption = modal.caption;
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  MessageBoxW(owner, u"Something failed", nullptr, MB_OK | MB_ICONERROR);
  EXPECT_EQ(caption, u"Error");
  // With the hook gone, the next box has nobody to answer it. Its IDOK is the unanswered result of
  // a box with a single OK button.
  scripted::ClearModalHook();
  // A null text is an empty one.
  EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK | 0x0200), IDOK);
  EXPECT_EQ(scripted::TakeUnexpectedModals().size(), 1u);  // nobody answered that one
}

// Answers are used up first in, first out, and the hook is asked only when the queue is empty: "a"
// takes IDCANCEL, "b" takes IDRETRY and "c" goes to the hook.
TEST_F(MessageBoxTest, QueuedAnswersComeBeforeTheHookInOrder) {
  int hookCalls = 0;
  scripted::SetModalHook([&hookCalls](const scripted::ModalWindow& modal) {
    ++hookCalls;
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  scripted::QueueMessageBoxAnswer(IDCANCEL);
  scripted::QueueMessageBoxAnswer(IDRETRY);
  EXPECT_EQ(MessageBoxW(owner, u"a", u"c", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBoxW(owner, u"b", u"c", MB_ABORTRETRYIGNORE), IDRETRY);
  EXPECT_EQ(hookCalls, 0);
  EXPECT_EQ(MessageBoxW(owner, u"c", u"c", MB_OKCANCEL), IDOK);
  EXPECT_EQ(hookCalls, 1);
  const std::vector<scripted::ModalWindow> log = scripted::TakeModalLog();
  // The log holds every box in opening order, whether the queue or the hook answered it.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].text, u"b");
}

// An OK/Cancel box has no Retry button, so the queued answer cannot be applied. The box ends like
// an unanswered one, with IDCANCEL and a report.
TEST_F(MessageBoxTest, QueuedAnswerWithoutItsButtonIsReported) {
  scripted::QueueMessageBoxAnswer(IDRETRY);
  EXPECT_EQ(MessageBoxW(owner, u"a", u"c", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(scripted::TakeUnexpectedModals().size(), 1u);
}

TEST_F(MessageBoxTest, UnansweredBoxIsClosedAndReported) {
  EXPECT_EQ(MessageBoxW(owner, u"Nobody reads this", u"Lonely", MB_OKCANCEL), IDCANCEL);
  const std::vector<std::u16string> unexpected = scripted::TakeUnexpectedModals();
  ASSERT_EQ(unexpected.size(), 1u);
  // Only the presence of the box's text is checked, so the rest of the report's wording is free to
  // change.
  EXPECT_NE(unexpected[0].find(u"Nobody reads this"), std::u16string::npos);
}

TEST_F(MessageBoxTest, NestedBoxesEachReachTheHook) {
  std::vector<std::u16string> texts;
  scripted::SetModalHook([&texts](const scripted::ModalWindow& modal) {
    texts.push_back(modal.text);
    // The inner call enters this same hook again. The test on the text keeps the inner box from
    // opening yet another, which would never end.
    if (modal.text == u"outer") {
      EXPECT_EQ(MessageBoxW(modal.window, u"inner", u"c", MB_OK), IDOK);
      // The inner box is gone, the outer one is still here.
      EXPECT_TRUE(IsWindow(modal.window));
    }
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  // Closing this box unanswered would give IDCANCEL, so IDOK proves that the outer box still
  // received its own answer after the inner one closed.
  EXPECT_EQ(MessageBoxW(owner, u"outer", u"c", MB_OKCANCEL), IDOK);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"outer", u"inner"}));
}

TEST_F(MessageBoxTest, VeryLongTextStaysOnTheScreen) {
  SetScreenSize(240, 320);
  // One run of 20000 letters without a space, so there is no word break at which the text could be
  // wrapped.
  std::u16string text(20000, u'x');
  RECT rect{};
  scripted::SetModalHook([&rect](const scripted::ModalWindow& modal) {
    // Measured inside the hook because the window no longer exists once MessageBoxW has returned.
    GetWindowRect(modal.window, &rect);
    // /dev/null is not a directory, so nothing can be written below it. The failed save has to be
    // reported as false, and the box must still take its answer afterwards.
    EXPECT_TRUE(scripted::SaveScreenshot("/dev/null/none.png") == false);
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  EXPECT_EQ(MessageBoxW(owner, text.c_str(), u"Long", MB_OK), IDOK);
  EXPECT_GE(rect.left, 0);
  EXPECT_GE(rect.top, 0);
  // A RECT's right and bottom lie just outside the window, so 240 and 320 themselves are still on
  // the screen.
  EXPECT_LE(rect.right, 240);
  EXPECT_LE(rect.bottom, 320);
}

}  // namespace
