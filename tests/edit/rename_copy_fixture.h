// Shared by the rename, copy and paste tests: the editor on a small seeded
// registry, with a whole-key picture to compare keys by and a count of the
// ends of label edits.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "browser/ui/browser_hooks.h"
#include "common/ui/app_state.h"
#include "edit/ui/copy_paste_commands.h"
#include "edit/ui/rename_command.h"
#include "edit/ui/rename_key.h"
#include "edit/ui/rename_value.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/registry_fixture.h"

using Texts = std::vector<std::u16string>;

// Everything below a key: each key by its path below it ("" the key
// itself), with its values by name.
using KeyPicture = std::map<std::u16string, std::map<std::u16string, StoredValue>>;

inline void AddToPicture(HKEY root, const std::u16string& path, const std::u16string& below,
                         KeyPicture* picture) {
  auto& values = (*picture)[below];
  for (const std::u16string& name : ValueNames(root, path)) {
    values[name] = ReadValue(root, path, name).value_or(StoredValue{});
  }
  for (const std::u16string& name : SubkeyNames(root, path)) {
    AddToPicture(root, path + u"\\" + name, below + u"\\" + name, picture);
  }
}

// Empty when the key is missing.
inline KeyPicture PictureOf(HKEY root, const std::u16string& path) {
  KeyPicture picture;
  if (KeyExists(root, path)) AddToPicture(root, path, u"", &picture);
  return picture;
}

class RenameCopyTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ends = 0;
  }

  // The message boxes shown since the last look.
  std::vector<scripted::ModalWindow> Boxes() { return scripted::TakeModalLog(); }
  void Choose(int commandId) { EXPECT_TRUE(scripted::ChooseMenuCommand(Main(), commandId)); }

  // Whether the tree has a label edit open; ends it, cancelled.
  bool TreeEditWasOpen() {
    return SendMessageW(Tree(), TVM_ENDEDITLABELNOW, TRUE, 0) != FALSE;
  }
  // Whether the list has a label edit open; ends it, cancelled.
  bool ListEditWasOpen() {
    BrowserHooks.RenameValue = CountEnd;
    const int before = ends;
    SendMessageW(List(), LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
    BrowserHooks.RenameValue = RenameValue;
    return ends > before;
  }

  static LRESULT CountEnd(NMLVDISPINFOW* record) {
    ++ends;
    return RenameValue(record);
  }
  static inline int ends = 0;
};

// A key path of `levels` components below the given one, each named z.
inline std::u16string ChainBelow(const std::u16string& key, int levels) {
  std::u16string path = key;
  for (int level = 0; level < levels; ++level) path += u"\\z";
  return path;
}
