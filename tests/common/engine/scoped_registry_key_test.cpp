// The owner of an open key: every key it held is closed exactly once, when
// it lets go, and a key handed on stays open with its new owner.
#include "common/engine/scoped_registry_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "tests/support/registry_fixture.h"

namespace {

class ScopedRegistryKeyTest : public RegistryTest {
 protected:
  void SetUp() override {
    OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Comm\\Sub", u"V", REG_DWORD, nullptr, 5},
                      {u"HKEY_LOCAL_MACHINE\\Comm", u"W", REG_DWORD, nullptr, 7}});
  }
};

// Whether the handle still names an open key. Handles of closed keys are
// never given out again, so a closed one stays closed here.
bool IsLive(HKEY key) {
  DWORD values = 0;
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

HKEY OpenComm() {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm", 0, KEY_READ, &key), ERROR_SUCCESS);
  return key;
}

TEST_F(ScopedRegistryKeyTest, OpensThePathBelowTheParentOrHoldsNothing) {
  struct Case {
    const WCHAR* path;
    bool opens;
  };
  const Case cases[] = {{u"\\Comm\\Sub", true},
                        {u"Comm\\Sub", true},
                        {u"", true},  // the parent itself
                        {u"\\Comm\\Missing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.path));
    const ScopedRegistryKey key(HKEY_LOCAL_MACHINE, c.path);
    EXPECT_EQ(key.IsOpen(), c.opens);
    EXPECT_EQ(key.Get() != nullptr, c.opens);
    EXPECT_EQ(IsLive(key.Get()), c.opens);
  }
  const ScopedRegistryKey sub(HKEY_LOCAL_MACHINE, u"\\Comm\\Sub");
  DWORD data = 0;
  DWORD bytes = sizeof data;
  ASSERT_EQ(RegQueryValueExW(sub.Get(), u"V", nullptr, nullptr, reinterpret_cast<BYTE*>(&data),
                             &bytes),
            ERROR_SUCCESS);
  EXPECT_EQ(data, 5u);
  const ScopedRegistryKey bad(reinterpret_cast<HKEY>(std::uintptr_t{0x1234}), u"Comm");
  EXPECT_FALSE(bad.IsOpen());
}

TEST_F(ScopedRegistryKeyTest, ClosesTheKeyWhenItGoesOutOfScope) {
  HKEY opened = nullptr;
  HKEY taken = OpenComm();
  {
    const ScopedRegistryKey key(HKEY_LOCAL_MACHINE, u"\\Comm");
    const ScopedRegistryKey owner(taken);
    opened = key.Get();
    ASSERT_TRUE(IsLive(opened));
    ASSERT_TRUE(IsLive(taken));
  }
  EXPECT_FALSE(IsLive(opened));
  EXPECT_FALSE(IsLive(taken));
  EXPECT_EQ(RegCloseKey(opened), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(taken), ERROR_INVALID_HANDLE);
}

TEST_F(ScopedRegistryKeyTest, OutAndResetCloseTheKeyHeldFirst) {
  ScopedRegistryKey key;
  EXPECT_FALSE(key.IsOpen());
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
  const HKEY first = key.Get();
  ASSERT_TRUE(IsLive(first));

  // Reopening through Out does not leak the first key.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm\\Sub", 0, KEY_READ, key.Out()),
            ERROR_SUCCESS);
  const HKEY second = key.Get();
  EXPECT_FALSE(IsLive(first));
  EXPECT_TRUE(IsLive(second));

  // A failed open leaves it holding nothing, and the old key closed.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Missing", 0, KEY_READ, key.Out()),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key.IsOpen());
  EXPECT_FALSE(IsLive(second));

  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Comm", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
  const HKEY third = key.Get();
  key.Reset();
  EXPECT_FALSE(key.IsOpen());
  EXPECT_FALSE(IsLive(third));
  key.Reset();  // nothing held: nothing to close
  EXPECT_FALSE(key.IsOpen());
}

TEST_F(ScopedRegistryKeyTest, AMovedKeyIsClosedOnceByItsNewOwner) {
  ScopedRegistryKey from(OpenComm());
  const HKEY comm = from.Get();
  {
    const ScopedRegistryKey to(std::move(from));
    EXPECT_FALSE(from.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(to.Get(), comm);
    EXPECT_TRUE(IsLive(comm));
  }
  EXPECT_FALSE(IsLive(comm));

  // Assignment closes what the target held and takes the other's key.
  ScopedRegistryKey target(OpenComm());
  const HKEY replaced = target.Get();
  ScopedRegistryKey source(HKEY_LOCAL_MACHINE, u"\\Comm\\Sub");
  const HKEY sub = source.Get();
  target = std::move(source);
  EXPECT_FALSE(IsLive(replaced));
  EXPECT_EQ(target.Get(), sub);
  EXPECT_FALSE(source.IsOpen());  // NOLINT(bugprone-use-after-move): as above
  EXPECT_TRUE(IsLive(sub));

  // A key kept in a growing vector stays open while the vector moves it.
  std::vector<ScopedRegistryKey> held;
  for (int i = 0; i < 20; ++i) held.emplace_back(OpenComm());
  for (const ScopedRegistryKey& key : held) EXPECT_TRUE(IsLive(key.Get()));
  std::vector<HKEY> handles;
  for (const ScopedRegistryKey& key : held) handles.push_back(key.Get());
  held.clear();
  for (const HKEY handle : handles) EXPECT_FALSE(IsLive(handle));
}

}  // namespace
