// Pictures of the five New dialogs and the Modify dialog, filled in, on the
// portrait, landscape and square screens, for a person to look at; and the
// data fields checked to lie wholly inside the dialog with room to type.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "platform/shell_api.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// An id of 0 means nothing is typed there: the key dialog has no data field, and the Modify row
// leaves the name alone. Each row needs at least one nonzero id, since the field that is measured
// is dataField or, when that is 0, nameField.
struct Filled {
  const char* label;
  int command;  // 0: the Modify dialog, by a double tap
  int nameField;
  std::u16string name;
  int dataField;
  std::u16string data;
};

const Filled kDialogs[] = {
    {"new_key", IDC_NEW_KEY, IDE_KEY_NAME, u"Applications\\Notes", 0, u""},
    {"new_string", IDC_NEW_STRING, IDE_STRING_NAME, u"InstallDir", IDE_STRING_DATA,
     u"\\Program Files\\Zenvek\\Hivepad\\Data"},
    {"new_multi_line", IDC_NEW_MULTI_STRING, IDE_MULTI_NAME, u"Languages", IDE_MULTI_DATA,
     u"English\r\nDeutsch\r\nFrancais\r\nEspanol"},
    {"new_binary", IDC_NEW_BINARY, IDE_BINARY_NAME, u"Key", IDE_BINARY_DATA,
     u"01AB00FF10203040506070"},
    {"new_dword", IDC_NEW_DWORD, IDE_DWORD_NAME, u"Build", IDE_DWORD_DATA, u"466"},
    {"modify", 0, 0, u"", IDE_MODIFY_DATA, u"\\Windows\\Hivepad\\Help"},
};

class DialogScreenshotTest : public EditFixture,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(DialogScreenshotTest, FilledDialogsFitTheScreen) {
  int width = 0;
  int height = 0;
  ASSERT_TRUE(ParseScreenSize(GetParam(), &width, &height));
  // The key's only value, so row 0 of the list is the one the Modify row double taps.
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Zenvek", u"InstallDir", REG_SZ, u"\\Windows\\Hivepad", 0}});
  StartApp(width, height);
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Zenvek");

  for (const Filled& dialog : kDialogs) {
    SCOPED_TRACE(dialog.label);
    // Starts false, so a dialog that never opens fails the check instead of passing unseen.
    bool fits = false;
    // Cancelling keeps the typed names out of the registry, so the list still has just the seeded
    // row when Modify comes last.
    ActOnDialogs(DialogAction{{}, Press::MenuCancel, false});
    // The step holds references to this pass's locals. The next pass replaces it before another
    // dialog opens.
    BeforePress([&](HWND window) {
      if (dialog.nameField != 0) scripted::TypeText(window, dialog.nameField, dialog.name);
      const int field = dialog.dataField != 0 ? dialog.dataField : dialog.nameField;
      if (dialog.dataField != 0) scripted::TypeText(window, field, dialog.data);
      RECT client = {};
      GetClientRect(window, &client);
      // Measured against the client rectangle, whose left and top are 0. A box from 10 to 89 is 79
      // wide and fails the width test.
      const RECT box = scripted::WindowRectInParent(GetDlgItem(window, field));
      fits = box.left >= 0 && box.top >= 0 && box.right <= client.right &&
             box.bottom <= client.bottom && box.right - box.left >= 80 && box.bottom - box.top >= 12;
      scripted::ProcessEvents();
      const std::string path =
          TestOutputDir() + "/edit_" + dialog.label + "_" + GetParam() + ".png";
      EXPECT_TRUE(scripted::SaveScreenshot(path)) << path;
    });
    if (dialog.command != 0) {
      ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), dialog.command));
    } else {
      // Replaces the action set above and restarts the count; the step given to BeforePress stays
      // in force.
      ActOnDialogs(DialogAction{{}, Press::CancelButton, false});
      scripted::DoubleTapListRow(List(), 0);
    }
    EXPECT_EQ(DialogsOpened(), 1);
    EXPECT_TRUE(fits);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogScreenshotTest,
                         ::testing::Values("240x320", "320x240", "240x240"));

}  // namespace
