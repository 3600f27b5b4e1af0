// A fixture for tests that use the shell: after each test no window, hook
// or queued answer is left, and a modal window that nobody expected fails
// the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/text/utf_text.h"

namespace shell_test {

// UTF-16 text for test messages.
inline std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }

class ShellTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const std::vector<std::u16string> unexpected = scripted::TakeUnexpectedModals();
    scripted::ResetShell();
    for (const std::u16string& modal : unexpected) {
      ADD_FAILURE() << "unexpected modal window: " << Utf8(modal);
    }
  }
};

}  // namespace shell_test
