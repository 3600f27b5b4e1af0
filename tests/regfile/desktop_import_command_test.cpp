// File > Import with a desktop registry file: recognised by its first
// bytes, read whole, and refused with its line and nothing changed.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/regfile/engine/regfile_test_support.h"
#include "tests/support/app_fixture.h"
#include "tests/support/registry_fixture.h"

namespace {

using scripted::ModalKind;
using scripted::ModalWindow;

std::string Version5(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

class DesktopImportCommand : public AppFixture {
 protected:
  ScratchFolder folder_;
};

TEST_F(DesktopImportCommand, ImportReadsADesktopFile) {
  Seed({{u"HKEY_CURRENT_USER\\Old", u"v", REG_SZ, u"x", 0}});
  StartApp();
  WriteFileBytes(folder_.File("desktop.reg"),
                 Version5(u"Windows Registry Editor Version 5.00\r\n\r\n"
                          u"[-HKEY_CURRENT_USER\\Old]\r\n"
                          u"[HKEY_CURRENT_USER\\Desk \u4e2d]\r\n"
                          u"@=\"caf\u00e9 \u4e2d\"\r\n"
                          u"\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"));
  scripted::QueueFileDialogAnswer(folder_.Name(u"desktop.reg"));
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_IMPORT));
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, ModalKind::OpenFile);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\Old"));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Desk \u4e2d", u""), SzValue(u"caf\u00e9 \u4e2d"));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Desk \u4e2d", u"Path"),
            (StoredValue{REG_EXPAND_SZ, TextBytes(u"%A%")}));
  EXPECT_FALSE(scripted::IsWaitCursorShown());
}

TEST_F(DesktopImportCommand, AMalformedDesktopFileIsRefusedWholeWithItsLine) {
  Seed({{u"HKEY_CURRENT_USER\\Old", u"v", REG_SZ, u"x", 0}});
  StartApp();
  WriteFileBytes(folder_.File("bad.reg"),
                 "REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Old]\r\n[HKEY_CURRENT_USER\\New]\r\n"
                 "\"n\"=dword:12345678\r\n\"b\"=hex:1\r\n");
  scripted::QueueFileDialogAnswer(folder_.Name(u"bad.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_IMPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].kind, ModalKind::MessageBox);
  EXPECT_EQ(log[1].caption, u"Registry import");
  EXPECT_EQ(log[1].text,
            u"The file was not imported; the registry is unchanged. line 6: bytes are written as "
            u"two hexadecimal digits each");
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Old", u"v"), SzValue(u"x"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\New"));
}

}  // namespace
