// Opening, creating and deleting keys; paths and their limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Checks how keys are opened, created and deleted through the registry calls, and which paths
// those calls refuse. Every test first calls OpenTestRegistry with the entries it needs, acts
// through a root or an opened key, then looks at the result by a separate lookup such as
// KeyExists, SubkeyNames or ReadValue. Expected results are exact error codes, since a malformed
// path, a missing key and a protected root each answer differently. Tests that loop over path
// cases open a new registry for each case, so that keys left by one cannot satisfy the next.
class StoreKeys : public RegistryTest {};

// Builds a path of nested keys that are all named k, so DeepPath(3) gives \k\k\k. Each level adds
// exactly one key, which lets the depth tests count levels by the argument alone.
std::u16string DeepPath(int levels) {
  std::u16string path;
  for (int i = 0; i < levels; ++i) path += u"\\k";
  return path;
}

TEST_F(StoreKeys, OpensAnExistingKeyAndRefusesAMissingOne) {
  // An entry with a null value name serves here to make the key and its parents; the first part of
  // the path picks the root.
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Software\\Zenvek", nullptr, REG_NONE, nullptr, 0}});
  ScopedKey found;
  EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek", &found), ERROR_SUCCESS);
  EXPECT_NE(found.key, nullptr);

  // Starts as a non-null junk handle, so the null check below proves that a failed open overwrites
  // the caller's variable instead of leaving it alone.
  HKEY missing = reinterpret_cast<HKEY>(std::uintptr_t{0x1234});
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Software\\Nobody", 0, 0, &missing),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  // The same path under another root is another key.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\Software\\Zenvek"));
}

TEST_F(StoreKeys, ALeadingBackslashIsIgnored) {
  OpenTestRegistry({{u"HKEY_CURRENT_USER\\ControlPanel\\Volume", nullptr, REG_NONE, nullptr, 0}});
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"\\ControlPanel\\Volume"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"ControlPanel\\Volume"));
  // The reverse direction: the key is made without the backslash and found with it.
  ASSERT_EQ(MakeKey(HKEY_CURRENT_USER, u"Settings"), ERROR_SUCCESS);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"\\Settings"));
}

TEST_F(StoreKeys, AnEmptyOrNullSubkeyOpensTheKeyItself) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", nullptr, REG_NONE, nullptr, 0},
                    {u"HKEY_LOCAL_MACHINE\\Comm", u"Marker", REG_DWORD, nullptr, 7}});
  // The cast gives the list one element type; a bare nullptr beside string literals would not let
  // it be deduced.
  for (const WCHAR* subKey : {static_cast<const WCHAR*>(nullptr), u"", u"\\"}) {
    HKEY root = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, 0, &root), ERROR_SUCCESS);
    WCHAR name[16];
    DWORD units = 16;
    // The handle is identified by what lies below it: Comm is the only subkey of this root. The
    // call takes units as the buffer's room, 16, and returns the name's length, 4, without the
    // terminator.
    EXPECT_EQ(RegEnumKeyExW(root, 0, name, &units, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, units), u"Comm");
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);

    ScopedKey comm;
    ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Comm", &comm), ERROR_SUCCESS);
    HKEY same = nullptr;
    ASSERT_EQ(RegOpenKeyExW(comm, subKey, 0, 0, &same), ERROR_SUCCESS);
    // Opening a key through itself must give a handle of its own, because it is closed separately
    // from comm at the end of the pass.
    EXPECT_NE(same, comm.key);
    DWORD type = 0;
    // Finding Marker shows that the new handle stands on Comm, not on the root. With no data
    // buffer or size passed, only the value's presence is asked for.
    EXPECT_EQ(RegQueryValueExW(same, u"Marker", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
  }
  // The root keeps working after the handles to it were closed.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip"));
}

TEST_F(StoreKeys, CreateMakesEveryMissingKeyAndTellsWhetherItWasNew) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Software", nullptr, REG_NONE, nullptr, 0}});
  DWORD disposition = 0;
  {
    ScopedKey key;
    // Only Software exists beforehand, so this one call has to make three keys: Zenvek, Hivepad
    // and Options.
    ASSERT_EQ(
        CreateKey(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek\\Hivepad\\Options", &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(RegSetValueExW(key, u"Shown", 0, REG_DWORD, DwordValue(1).data.data(), 4),
              ERROR_SUCCESS);
  }
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), std::vector<std::u16string>{u"Zenvek"});
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek\\Hivepad"));
  {
    ScopedKey key;
    ASSERT_EQ(
        CreateKey(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek\\Hivepad\\Options", &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // An existing key is opened, not emptied.
    EXPECT_EQ(RegQueryValueExW(key, u"Shown", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  }
  {
    ScopedKey key;
    // An empty path names the root itself, which always exists, so create can only open it.
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"", &key, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  }
  // No disposition asked for.
  ScopedKey key;
  EXPECT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"\\Init", 0, nullptr, 0, 0, nullptr, &key.key, nullptr),
      ERROR_SUCCESS);
  // The place for the resulting handle is required, unlike the disposition. Init was made by the
  // call above, so the refusal comes from the null pointer and not from the path.
  EXPECT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"\\Init", 0, nullptr, 0, 0, nullptr, nullptr, nullptr),
      ERROR_INVALID_PARAMETER);
}

TEST_F(StoreKeys, CreatesBelowAnOpenedKey) {
  OpenTestRegistry({{u"HKEY_CLASSES_ROOT\\regfile", nullptr, REG_NONE, nullptr, 0}});
  ScopedKey regfile;
  ASSERT_EQ(OpenKey(HKEY_CLASSES_ROOT, u"\\regfile", &regfile), ERROR_SUCCESS);
  ScopedKey command;
  // The path is taken relative to the opened key and makes three levels at once; the check then
  // reads them by the full path from the root.
  ASSERT_EQ(CreateKey(regfile, u"Shell\\Open\\Command", &command), ERROR_SUCCESS);
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, u"\\regfile\\Shell\\Open\\Command"));
}

TEST_F(StoreKeys, NamesCompareCaseInsensitivelyAndKeepTheirCase) {
  OpenTestRegistry();
  // The same name in two spellings: the first is stored, the second differs from it only in letter
  // case.
  struct Case {
    std::u16string created;
    std::u16string lookedUp;
  };
  const std::vector<Case> cases = {
      {u"Software", u"SOFTWARE"},
      {u"Software", u"software"},
      {u"\u00C4rger", u"\u00E4RGER"},                                          // Latin-1
      {u"\u0141\u00F3d\u017A", u"\u0142\u00D3D\u0179"},                        // Latin Extended-A
      {u"\u03A3\u03BF\u03C6\u03B9\u03B1", u"\u03C3\u039F\u03A6\u0399\u0391"},  // Greek
      {u"\u041C\u043E\u0441\u043A\u0432\u0430", u"\u043C\u041E\u0421\u041A\u0412\u0410"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.created));
    // Each case needs an empty registry, since the list of subkeys below must hold exactly one
    // name, and Software is used by two cases.
    OpenTestRegistry();
    ASSERT_EQ(MakeKey(HKEY_USERS, u"\\" + c.created), ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists(HKEY_USERS, u"\\" + c.lookedUp));
    ScopedKey again;
    DWORD disposition = 0;
    // Creating by the other spelling must neither add a second key nor rename the first, so the
    // list still shows the name as it was first written.
    ASSERT_EQ(CreateKey(HKEY_USERS, u"\\" + c.lookedUp, &again, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(SubkeyNames(HKEY_USERS, u""), std::vector<std::u16string>{c.created});
  }
  // Letters outside the folded alphabets are distinct in either case.
  OpenTestRegistry();
  ASSERT_EQ(MakeKey(HKEY_USERS, u"\\\u0531"), ERROR_SUCCESS);  // Armenian capital
  EXPECT_FALSE(KeyExists(HKEY_USERS, u"\\\u0561"));
}

TEST_F(StoreKeys, PathsOutsideTheLimitsAreRefusedAndNothingIsStored) {
  // The two names lie on either side of the limit: 255 units is the longest name accepted.
  const std::u16string name255(255, u'n');
  const std::u16string name256(256, u'n');
  struct Case {
    const char* what;
    std::u16string path;
    LONG expected;
  };
  // One leading backslash is dropped and every name after it must be non-empty. So \Half\\X has an
  // empty name in the middle, and \\Half still begins with one after the drop. A lone backslash is
  // different: it names the root.
  const std::vector<Case> cases = {
      {"doubled backslash", u"\\Half\\\\X", ERROR_BAD_PATHNAME},
      {"trailing backslash", u"\\Half\\", ERROR_BAD_PATHNAME},
      {"doubled leading backslash", u"\\\\Half", ERROR_BAD_PATHNAME},
      {"only backslashes", u"\\\\", ERROR_BAD_PATHNAME},
      {"name of 255 units", u"\\Half\\" + name255, ERROR_SUCCESS},
      {"name of 256 units", u"\\Half\\" + name256, ERROR_BAD_PATHNAME},
      {"512 levels", DeepPath(512), ERROR_SUCCESS},
      {"513 levels", DeepPath(513), ERROR_BAD_PATHNAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTestRegistry();
    ScopedKey key;
    EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, c.path, &key), c.expected);
    // The list is empty exactly when the path was refused. For \Half\\X this means that not even
    // the valid first part, Half, may be left behind.
    EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"").empty(), c.expected != ERROR_SUCCESS);
    ScopedKey opened;
    // Open applies the same limits as create: a bad path answers ERROR_BAD_PATHNAME, not
    // ERROR_FILE_NOT_FOUND, although no such key exists.
    EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, c.path, &opened), c.expected);
  }
}

TEST_F(StoreKeys, DepthCountsFromTheRootWhenCreatingBelowAnOpenedKey) {
  OpenTestRegistry();
  ScopedKey deep;
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, DeepPath(510), &deep), ERROR_SUCCESS);
  ScopedKey tooDeep;
  // The path itself has only three levels, but 510 + 3 = 513 exceeds the limit of 512. The next
  // create, with two levels, lands exactly on 512 and succeeds.
  EXPECT_EQ(CreateKey(deep, u"a\\b\\c", &tooDeep), ERROR_BAD_PATHNAME);
  ScopedKey deepest;
  EXPECT_EQ(CreateKey(deep, u"a\\b", &deepest), ERROR_SUCCESS);
  ScopedKey reopened;
  // A handle opened through an empty path must carry the depth of its key along: one more level
  // below it is 513 and is refused.
  EXPECT_EQ(OpenKey(deepest, u"", &reopened), ERROR_SUCCESS);
  ScopedKey below;
  EXPECT_EQ(CreateKey(reopened, u"c", &below), ERROR_BAD_PATHNAME);
}

TEST_F(StoreKeys, DeleteRemovesTheKeyWithEverythingBelowIt) {
  OpenTestRegistry({
      {u"HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Serial", u"Dll", REG_SZ, u"serial.dll", 0},
      {u"HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Serial\\Port1", u"Index", REG_DWORD, nullptr, 1},
      {u"HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Serial\\Port1\\Deep\\Deeper", nullptr, 0, nullptr,
       0},
      {u"HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Audio", u"Dll", REG_SZ, u"audio.dll", 0},
  });
  // Deletes by a spelling in other case than the stored one. Serial has a value, a child with a
  // value and a deeper chain, so a delete that handled only the key or its direct children would
  // not do.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn\\SERIAL"), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn\\Serial"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn\\Serial\\Port1"));
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn"),
            std::vector<std::u16string>{u"Audio"});
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn\\Audio", u"Dll"),
            SzValue(u"audio.dll"));
  // Re-created, the key is empty: nothing of the old one came back.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn\\Serial"), ERROR_SUCCESS);
  EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn\\Serial").empty());
  EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn\\Serial").empty());

  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Drivers\\Missing"), ERROR_FILE_NOT_FOUND);
  // BuiltIn exists at this point, so the code returned shows that the malformed path is refused as
  // such and not read leniently.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Drivers\\\\BuiltIn"), ERROR_BAD_PATHNAME);
}

TEST_F(StoreKeys, DeletesADeepChainInOneStep) {
  OpenTestRegistry();
  // Makes all 512 levels in one call and puts a value on the last, so deleting the topmost k has
  // to reach through the greatest depth allowed.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, DeepPath(512), u"Bottom", DwordValue(1)), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\k"), ERROR_SUCCESS);
  EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"").empty());
}

TEST_F(StoreKeys, DeleteBelowAnOpenedKeyAndOfTheOpenedKeyItself) {
  OpenTestRegistry({{u"HKEY_CURRENT_USER\\Settings\\A\\X", nullptr, 0, nullptr, 0},
                    {u"HKEY_CURRENT_USER\\Settings\\B", nullptr, 0, nullptr, 0}});
  ScopedKey settings;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, u"\\Settings", &settings), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(settings, u"A"), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER, u"\\Settings"), std::vector<std::u16string>{u"B"});

  ScopedKey b;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, u"\\Settings\\B", &b), ERROR_SUCCESS);
  // An empty path deletes the key that the handle stands on. This works for B because it is an
  // ordinary key; the same call on a root is refused.
  EXPECT_EQ(RegDeleteKeyW(b, u""), ERROR_SUCCESS);
  EXPECT_TRUE(SubkeyNames(HKEY_CURRENT_USER, u"\\Settings").empty());
}

TEST_F(StoreKeys, ARootIsNeverDeleted) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Software\\Zenvek", u"Kept", REG_DWORD, nullptr, 1},
                    {u"HKEY_LOCAL_MACHINE", u"RootValue", REG_DWORD, nullptr, 2}});
  const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
  for (const HKEY root : roots) {
    // All three spellings name the root itself, so each of the four roots is tried three times.
    for (const WCHAR* path : {static_cast<const WCHAR*>(nullptr), u"", u"\\"}) {
      EXPECT_EQ(RegDeleteKeyW(root, path), ERROR_ACCESS_DENIED);
    }
  }
  // The refusal must come before anything is removed: both the value in a key below the root and
  // the one on the root itself are still there.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek", u"Kept"), DwordValue(1));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"", u"RootValue"), DwordValue(2));
  // An opened handle to a root is a root as well.
  ScopedKey root;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"", &root), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(root, u""), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek"));
}

TEST_F(StoreKeys, ClosingARootIsHarmless) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Ident", nullptr, 0, nullptr, 0}});
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  // The second close succeeds like the first, because closing does not use up a predefined root
  // handle, and the lookup after it still works through the same root.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Ident"));
}

}  // namespace
