// Closed, unknown and deleted handles fail cleanly on every call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Runs one list of registry calls against handles that must not work, and checks which error comes
// back. EveryCall supplies the calls and kSeed the small tree they aim at, so a call that wrongly
// got through would find real keys and values to read, change or delete. Two errors are kept
// apart: ERROR_INVALID_HANDLE for a handle that names nothing open, ERROR_KEY_DELETED for one
// still open on a key that is gone. Tests that sweep the whole list check RegCloseKey separately,
// because closing succeeds on a deleted key's handle. OpenTestRegistry must run before the first
// registry call of a test.
class StoreHandles : public RegistryTest {};

// The name goes into SCOPED_TRACE, since the expectation in the loop is the same source line for
// the whole list.
struct Call {
  const char* name;
  std::function<LONG(HKEY)> run;
};

// Every registry function but close, each called the way callers do.
std::vector<Call> EveryCall() {
  // Each entry returns the bare result code and keeps its buffers local, so the list can be run
  // again on handle after handle.
  return {
      {"RegOpenKeyExW",
       [](HKEY key) {
         HKEY out = nullptr;
         const LONG result = RegOpenKeyExW(key, u"", 0, KEY_READ, &out);
         // The call is expected to fail, but if it succeeds the new handle is closed here and does
         // not leak into later checks.
         if (out != nullptr) RegCloseKey(out);
         return result;
       }},
      {"RegCreateKeyExW",
       [](HKEY key) {
         HKEY out = nullptr;
         const LONG result = RegCreateKeyExW(key, u"New", 0, u"", 0, 0, nullptr, &out, nullptr);
         if (out != nullptr) RegCloseKey(out);
         return result;
       }},
      {"RegEnumKeyExW",
       [](HKEY key) {
         WCHAR name[260];
         DWORD units = 260;
         return RegEnumKeyExW(key, 0, name, &units, nullptr, nullptr, nullptr, nullptr);
       }},
      {"RegEnumValueW",
       [](HKEY key) {
         WCHAR name[260];
         DWORD units = 260;
         BYTE data[64];
         DWORD bytes = sizeof data;
         DWORD type = 0;
         return RegEnumValueW(key, 0, name, &units, nullptr, &type, data, &bytes);
       }},
      {"RegQueryInfoKeyW",
       [](HKEY key) {
         DWORD subKeys = 0;
         return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr);
       }},
      {"RegQueryValueExW",
       [](HKEY key) { return RegQueryValueExW(key, u"V", nullptr, nullptr, nullptr, nullptr); }},
      {"RegSetValueExW",
       [](HKEY key) {
         const BYTE data[4] = {1, 2, 3, 4};
         return RegSetValueExW(key, u"W", 0, REG_BINARY, data, 4);
       }},
      {"RegDeleteValueW", [](HKEY key) { return RegDeleteValueW(key, u"V"); }},
      {"RegDeleteKeyW", [](HKEY key) { return RegDeleteKeyW(key, u"Sub"); }},
  };
}

// The names match what EveryCall uses: V can be read and deleted, Sub can be deleted. With these
// present, a failure comes from the handle and not from a missing name.
const std::initializer_list<RegistrySeed> kSeed = {
    {u"HKEY_LOCAL_MACHINE\\Comm\\Sub", u"V", REG_DWORD, nullptr, 5},
    {u"HKEY_LOCAL_MACHINE\\Comm", u"V", REG_DWORD, nullptr, 5},
};

TEST_F(StoreHandles, ClosedAndUnknownHandlesGiveInvalidHandleEverywhere) {
  OpenTestRegistry(kSeed);
  HKEY closed = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm", 0, 0, &closed), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // One handle that was valid until its close, then null and fixed bit patterns that no open call
  // in this test returned.
  const HKEY bad[] = {closed,
                      nullptr,
                      reinterpret_cast<HKEY>(std::uintptr_t{0x1234}),
                      reinterpret_cast<HKEY>(std::uintptr_t{0x80000004u}),
                      reinterpret_cast<HKEY>(std::uintptr_t{0x7FFFFFFFu}),
                      reinterpret_cast<HKEY>(~std::uintptr_t{0})};
  for (const HKEY handle : bad) {
    for (const Call& call : EveryCall()) {
      SCOPED_TRACE(call.name);
      EXPECT_EQ(call.run(handle), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(RegCloseKey(handle), ERROR_INVALID_HANDLE);
  }
  // Nothing was changed through them.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"V"), DwordValue(5));
  // The RegDeleteKeyW entry would have removed this key had one of the bad handles reached Comm.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Comm\\Sub"));
}

// Deleting Comm takes Sub with it, so both handles must report the deletion although only Comm was
// named. The second pass deletes through another handle to the same key, with an empty subkey name
// meaning the key itself.
TEST_F(StoreHandles, AHandleWhoseKeyWasDeletedFailsEverywhereButClose) {
  for (const bool deletedThroughAnotherHandle : {false, true}) {
    SCOPED_TRACE(deletedThroughAnotherHandle ? "deleted through another handle"
                                             : "deleted through the root");
    // Opened anew for each pass, because the first pass leaves the tree deleted.
    OpenTestRegistry(kSeed);
    HKEY comm = nullptr;
    HKEY sub = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm", 0, 0, &comm), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm\\Sub", 0, 0, &sub), ERROR_SUCCESS);
    if (deletedThroughAnotherHandle) {
      ScopedKey other;
      ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Comm", &other), ERROR_SUCCESS);
      ASSERT_EQ(RegDeleteKeyW(other, u""), ERROR_SUCCESS);
    } else {
      ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Comm"), ERROR_SUCCESS);
    }
    for (const HKEY handle : {comm, sub}) {
      for (const Call& call : EveryCall()) {
        SCOPED_TRACE(call.name);
        // Not ERROR_INVALID_HANDLE: the handle is still open and only its key is gone. The create
        // call must fail too, or it would bring a key back below a deleted one.
        EXPECT_EQ(call.run(handle), ERROR_KEY_DELETED);
      }
    }
    // Nothing came back through the dead handles.
    EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"").empty());
    EXPECT_EQ(RegCloseKey(comm), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
    // The first close released the handle, so from here on it is invalid like any closed one.
    EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
  }
}

// A handle belongs to the key it was opened on, not to the path. If it were looked up again by
// name, the old handle would find the new Comm and read 9 instead of failing.
TEST_F(StoreHandles, AKeyMadeAgainUnderTheSameNameIsNotReachedByOldHandles) {
  OpenTestRegistry(kSeed);
  ScopedKey old;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Comm", &old), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Comm"), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"V", DwordValue(9)), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(old, u"V", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"V"), DwordValue(9));
}

// The predefined root is in the loop as well: without an open store even HKEY_LOCAL_MACHINE leads
// nowhere.
TEST_F(StoreHandles, WithoutAnOpenStoreEveryHandleIsInvalid) {
  OpenTestRegistry(kSeed);
  HKEY comm = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm", 0, 0, &comm), ERROR_SUCCESS);
  RegistryStoreClose();
  for (const HKEY handle : {comm, HKEY_LOCAL_MACHINE}) {
    for (const Call& call : EveryCall()) {
      SCOPED_TRACE(call.name);
      EXPECT_EQ(call.run(handle), ERROR_INVALID_HANDLE);
    }
  }
  EXPECT_EQ(RegCloseKey(comm), ERROR_INVALID_HANDLE);
  // A handle of a closed store means nothing in the next one.
  OpenTestRegistry(kSeed);
  EXPECT_EQ(RegCloseKey(comm), ERROR_INVALID_HANDLE);
}

TEST_F(StoreHandles, AHandleKeptFromAClosedStoreNamesNothingInTheNext) {
  OpenTestRegistry(kSeed);
  std::vector<HKEY> kept;  // each left open when the store closes
  for (int i = 0; i < 3; ++i) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm", 0, 0, &key), ERROR_SUCCESS);
    kept.push_back(key);
  }
  RegistryStoreClose();
  OpenTestRegistry(kSeed);
  // The new store's handles take the same places in its table.
  std::vector<ScopedKey> fresh(kept.size());
  for (ScopedKey& key : fresh) ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Comm", &key), 0);
  for (const HKEY old : kept) {
    for (const Call& call : EveryCall()) {
      SCOPED_TRACE(call.name);
      EXPECT_EQ(call.run(old), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(RegCloseKey(old), ERROR_INVALID_HANDLE);
  }
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Comm\\Sub"));
  // An old handle that got through would show here: the set call adds W and the delete call
  // removes V.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Comm"), std::vector<std::u16string>{u"V"});
}

// Each handle is closed before the next is opened, which invites reuse of one place. The value
// handed out must still differ from all the earlier ones, or a stale handle would work again.
TEST_F(StoreHandles, AClosedHandleStaysInvalidWhenItsPlaceIsReused) {
  OpenTestRegistry(kSeed);
  std::vector<HKEY> closed;
  for (int i = 0; i < 50; ++i) {
    HKEY key = nullptr;
    const WCHAR* path = i % 2 == 0 ? u"Comm" : u"Comm\\Sub";
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, 0, &key), ERROR_SUCCESS);
    for (const HKEY old : closed) ASSERT_NE(key, old);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    closed.push_back(key);
  }
  ScopedKey open;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Comm\\Sub", &open), ERROR_SUCCESS);
  for (const HKEY old : closed) {
    EXPECT_EQ(RegQueryValueExW(old, u"V", nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(old), ERROR_INVALID_HANDLE);
  }
  // The fifty failed closes must not have closed the live handle by mistake.
  EXPECT_EQ(RegQueryValueExW(open, u"V", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(StoreHandles, HandlesAreIndependent) {
  OpenTestRegistry(kSeed);
  std::vector<HKEY> handles;
  for (int i = 0; i < 100; ++i) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm", 0, 0, &key), ERROR_SUCCESS);
    for (const HKEY earlier : handles) ASSERT_NE(key, earlier);
    handles.push_back(key);
  }
  // Closes 0, 2, 4 and so on, leaving a gap beside each handle still open. The fifty odd ones must
  // still read V, although they were opened on the same key as the closed ones.
  for (std::size_t i = 0; i < handles.size(); i += 2) ASSERT_EQ(RegCloseKey(handles[i]), 0);
  for (std::size_t i = 1; i < handles.size(); i += 2) {
    EXPECT_EQ(RegQueryValueExW(handles[i], u"V", nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(handles[i]), ERROR_SUCCESS);
  }
}

}  // namespace
