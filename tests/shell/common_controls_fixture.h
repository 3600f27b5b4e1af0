// A parent window for the tree and list view tests: it records every
// notification (with a copy of the record's fields, since the record dies
// with the call) and every context request, and lets a test answer or act
// inside a notification, as the application does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/window_api.h"
#include "tests/support/shell_fixture.h"

namespace controls_test {

struct Notice {
  UINT code = 0;
  HWND from = nullptr;
  UINT_PTR id = 0;
  // Tree selection and expansion.
  UINT action = 0;
  HTREEITEM oldItem = nullptr;
  HTREEITEM newItem = nullptr;
  LPARAM oldParam = 0;
  LPARAM newParam = 0;
  UINT newState = 0;
  // Label edits (tree and list).
  bool hasText = false;
  std::u16string text;
  LPARAM editParam = 0;
  // List rows and columns.
  int item = 0;
  int subItem = 0;
  UINT rowNewState = 0;
  UINT rowOldState = 0;
};

class ControlsTest : public shell_test::ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND MakeTree(DWORD extraStyle = 0, int width = 300, int height = 400);
  HWND MakeList(DWORD extraStyle = 0, int width = 420, int height = 300);

  // Notices with this code, in order.
  std::vector<Notice> Of(UINT code) const;
  std::vector<UINT> Codes() const;

  HWND parent_ = nullptr;

  static std::vector<Notice> notices;
  static std::vector<LPARAM> contextRequests;
  // Runs inside every notification; its result is the notification's.
  static std::function<LRESULT(const NMHDR&)> onNotify;

 private:
  static LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace controls_test
