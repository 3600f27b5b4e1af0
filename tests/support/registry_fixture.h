// Registries for tests: a fresh in-memory store seeded from a few lines,
// and helpers that read and write it through the registry functions.
//
//   TEST_F(MyTest, ...) {   // class MyTest : public RegistryTest {};
//     OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Software", u"Name", REG_SZ, u"text", 0}});
//     EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software", u"Name"), SzValue(u"text"));
//   }
//
// Paths are below a root, in the program's form (u"\\Software\\Zenvek"; u""
// for the root itself).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_store.h"

// Opens a fresh in-memory registry holding the entries, closing any open
// one; fails the running test when the store or the seed is refused.
void OpenTestRegistry(std::initializer_list<RegistrySeed> seed = {});

// Closes the registry after each test.
class RegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { RegistryStoreClose(); }
};

struct StoredValue {
  DWORD type = 0;
  std::vector<BYTE> data;
  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};
void PrintTo(const StoredValue& value, std::ostream* out);

// The bytes of a string with its terminator, as REG_SZ stores it.
std::vector<BYTE> TextBytes(std::u16string_view text);
StoredValue SzValue(std::u16string_view text);
StoredValue DwordValue(DWORD number);

bool KeyExists(HKEY root, std::u16string_view path);
// nullopt when the key or the value is missing.
std::optional<StoredValue> ReadValue(HKEY root, std::u16string_view path, std::u16string_view name);
// In enumeration order; empty when the key is missing.
std::vector<std::u16string> SubkeyNames(HKEY root, std::u16string_view path);
std::vector<std::u16string> ValueNames(HKEY root, std::u16string_view path);

// Creates the key (and what is missing above it); returns the result.
LONG MakeKey(HKEY root, std::u16string_view path);
// Creates the key if needed and sets the value; returns the result.
LONG PutValue(HKEY root, std::u16string_view path, std::u16string_view name,
              const StoredValue& value);

// For messages: UTF-16 to UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf8(std::u16string_view text);
