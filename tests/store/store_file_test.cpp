// The registry file: creation, persistence, and files that are not ours.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "resources/resources.h"
#include "tests/store/store_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/registry_fixture.h"

namespace {

class StoreFile : public RegistryTest {};

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

TEST_F(StoreFile, ANewFileGetsTheSeedAndKeepsChangesAcrossReopening) {
  TempFolder folder;
  // Neither of the two folders exists yet, so opening the registry has to make them.
  const std::string path = folder.File("deep/er/registry.db");
  StoreOpenResult opened = RegistryStoreOpen(path, DefaultRegistry, DefaultRegistrySize);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
  EXPECT_TRUE(opened.created);
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, u"\\regfile\\Shell\\Open\\Command"));
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek\\Hivepad", u"Alone", DwordValue(1)),
            0);
  // One write is made before the group and two inside it, so that both ways of saving are checked
  // after reopening.
  RegistryStoreBeginGroup();
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, u"\\Grouped\\Key", u"InGroup", SzValue(u"kept")), 0);
  // The key still has subkeys, and one call removes it with everything below it.
  ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"\\regfile"), ERROR_SUCCESS);
  RegistryStoreClose();  // commits the open group

  // The mark by which the file is known as a registry. It equals the decimal 1212765776 that
  // BadFiles puts into a database of its own.
  EXPECT_EQ(QueryFileInteger(path, "PRAGMA application_id"), 0x48495650);
  // The seed is passed again on purpose: with an existing file it must have no effect, or the
  // deleted regfile key would be back.
  opened = RegistryStoreOpen(path, DefaultRegistry, DefaultRegistrySize);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
  EXPECT_FALSE(opened.created);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek\\Hivepad", u"Alone"), DwordValue(1));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Grouped\\Key", u"InGroup"), SzValue(u"kept"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, u"\\regfile"));
  // The seed is not applied again to an existing registry.
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, u"\\regfile\\Shell"));
  RegistryStoreClose();
  // No file under this name, which ends in the process id, may be left next to the registry.
  EXPECT_FALSE(Exists(path + ".new-" + std::to_string(::getpid())));
}

TEST_F(StoreFile, WithoutASeedANewFileHoldsOnlyTheRoots) {
  TempFolder folder;
  const std::string path = folder.File("empty.db");
  const StoreOpenResult opened = RegistryStoreOpen(path, nullptr, 0);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
  EXPECT_TRUE(opened.created);
  // The roots exist without a seed and can be listed at once, with neither subkeys nor values.
  for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
    EXPECT_TRUE(SubkeyNames(root, u"").empty());
    EXPECT_TRUE(ValueNames(root, u"").empty());
  }
}

// One way to put something at path that must not open as a registry, and the words its message
// must contain.
struct BadFile {
  const char* what;
  std::function<void(const std::string& path)> make;
  const char* words;  // what the message says about the file
};

// The store is closed again before returning, so that the callers can read, cut or change the file
// while no registry is open. A failed assertion in here ends only this function and not the
// calling test.
void MakeRegistry(const std::string& path) {
  ASSERT_EQ(RegistryStoreOpen(path, DefaultRegistry, DefaultRegistrySize).status,
            StoreOpenStatus::Ok);
  RegistryStoreClose();
}

std::vector<BadFile> BadFiles() {
  return {
      {"another program's SQLite database",
       [](const std::string& path) {
         ASSERT_EQ(ExecuteOnFile(path,
                                 "CREATE TABLE contacts(name TEXT, phone TEXT);"
                                 "INSERT INTO contacts VALUES('Ann', '555-0100');"),
                   0);
       },
       "another program"},
      {"another program's database in WAL mode",
       [](const std::string& path) {
         // This file is already in WAL mode, so the refusal must also leave alone a database that
         // needs no change of journal.
         ASSERT_EQ(ExecuteOnFile(path,
                                 "PRAGMA journal_mode = WAL; CREATE TABLE t(x);"
                                 "INSERT INTO t VALUES(1);"),
                   0);
       },
       "another program"},
      {"a text file",
       [](const std::string& path) { WriteWholeFile(path, "[HKEY_LOCAL_MACHINE\\Comm]\n"); },
       "not a database"},
      {"an empty file", [](const std::string& path) { WriteWholeFile(path, ""); }, "empty"},
      {"SQLite's magic and then garbage",
       [](const std::string& path) {
         // The explicit length keeps the zero byte that ends the magic: 16 bytes and 4080 of
         // filler make 4096.
         WriteWholeFile(path, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5A'));
       },
       "not a database"},
      {"a registry cut in half",
       [](const std::string& path) {
         MakeRegistry(path);
         const std::string bytes = ReadWholeFile(path);
         // The header survives intact, so only the size of the file shows that something is
         // missing.
         WriteWholeFile(path, bytes.substr(0, bytes.size() / 2));
       },
       "truncated"},
      {"a registry cut inside its header",
       [](const std::string& path) {
         MakeRegistry(path);
         // An SQLite header is 100 bytes long, so here not even that is complete.
         WriteWholeFile(path, ReadWholeFile(path).substr(0, 60));
       },
       "truncated"},
      {"a registry of a later layout",
       [](const std::string& path) {
         MakeRegistry(path);
         // Only the layout number changes. Everything else is still a good registry, and the
         // message must say newer and not damaged.
         ASSERT_EQ(ExecuteOnFile(path, "PRAGMA user_version = 99"), 0);
       },
       "newer"},
      {"a registry without its tables",
       [](const std::string& path) {
         MakeRegistry(path);
         // The mark and the layout number stay right, so this is found only by looking at the
         // tables.
         ASSERT_EQ(ExecuteOnFile(path, "DROP TABLE registry_values"), 0);
       },
       "damaged"},
      // Neither of these is in the WAL journal: opening must not switch it.
      {"a database with the registry's mark but none of its tables",
       [](const std::string& path) {
         ASSERT_EQ(ExecuteOnFile(path,
                                 "PRAGMA application_id = 1212765776;"
                                 "CREATE TABLE notes(text TEXT);"
                                 "INSERT INTO notes VALUES('hello');"),
                   0);
       },
       "damaged"},
      {"a registry in the rollback journal with one root row deleted",
       [](const std::string& path) {
         MakeRegistry(path);
         // Switching the journal first takes the registry out of WAL mode. Then one of the four
         // root rows goes, while all tables stay in place.
         ASSERT_EQ(ExecuteOnFile(path,
                                 "PRAGMA journal_mode = DELETE;"
                                 "DELETE FROM registry_keys WHERE id = 4"),
                   0);
         // SQLite answers a journal switch it cannot make with the old mode and no error, so the
         // result is checked. Otherwise the case might test a WAL file unnoticed.
         ASSERT_EQ(QueryFileText(path, "PRAGMA journal_mode"), "delete");
       },
       "damaged"},
  };
}

// Each case gets a folder of its own. The file's bytes are taken before the attempt and compared
// after it, so even a change in the header, such as another journal mode, would be found.
TEST_F(StoreFile, AFileThatIsNotARegistryIsLeftExactlyAsItWas) {
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.what);
    TempFolder folder;
    const std::string path = folder.File("registry.db");
    bad.make(path);
    const std::string before = ReadWholeFile(path);
    const StoreOpenResult opened = RegistryStoreOpen(path, DefaultRegistry, DefaultRegistrySize);
    EXPECT_EQ(opened.status, StoreOpenStatus::NotARegistry);
    // The message must name the file as well as the reason, since the user has to know which file
    // was refused.
    EXPECT_NE(opened.message.find(path), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find(bad.words), std::string::npos) << opened.message;
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_FALSE(Exists(path + "-journal"));
    // A file in the rollback journal gets no write-ahead log either.
    const bool rollbackJournal = before.size() > 18 && before.compare(0, 6, "SQLite") == 0 &&
                                 before[18] == 1;
    if (rollbackJournal) {
      EXPECT_FALSE(Exists(path + "-wal"));
    }
    // No registry is open afterwards.
    EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\X"), ERROR_INVALID_HANDLE);
  }
}

TEST_F(StoreFile, AFolderInPlaceOfTheFileIsRefused) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_TRUE(std::filesystem::create_directory(path));
  const StoreOpenResult opened = RegistryStoreOpen(path, nullptr, 0);
  EXPECT_EQ(opened.status, StoreOpenStatus::NotARegistry);
  EXPECT_NE(opened.message.find("folder"), std::string::npos) << opened.message;
  // Nothing may have been created inside the folder either.
  EXPECT_TRUE(std::filesystem::is_empty(path));
}

TEST_F(StoreFile, AFileInPlaceOfAFolderCannotBeOpened) {
  TempFolder folder;
  WriteWholeFile(folder.File("plain"), "text");
  // The path leads through a plain file, so the folder for the registry cannot be made. That is
  // CannotOpen and not NotARegistry, because there is no file at the path to judge.
  const StoreOpenResult opened = RegistryStoreOpen(folder.File("plain/registry.db"), nullptr, 0);
  EXPECT_EQ(opened.status, StoreOpenStatus::CannotOpen);
  EXPECT_FALSE(opened.message.empty());
  EXPECT_EQ(ReadWholeFile(folder.File("plain")), "text");
}

// Opens the registry in a child without root's rights, since root may write in spite of the
// permission bits. The exit code carries two answers: the status, plus 10 if the message names the
// path.
int OpenStatusInChild(const std::string& path) {
  return RunAsOrdinaryUser([&path] {
    const StoreOpenResult opened = RegistryStoreOpen(path, nullptr, 0);
    const bool named = opened.message.find(path) != std::string::npos;
    return static_cast<int>(opened.status) + (named ? 10 : 0);
  });
}

constexpr int kReadOnlyAndNamed = static_cast<int>(StoreOpenStatus::ReadOnly) + 10;

TEST_F(StoreFile, AReadOnlyFileOrFolderIsReportedAndLeftAlone) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  MakeRegistry(path);
  const std::string before = ReadWholeFile(path);
  const bool root = ::geteuid() == 0;
  // Read-only file in a read-only folder.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // Run by root, the folder belongs to root, and 0755 already keeps the ordinary user from
  // writing. Run by anyone else, the folder is the user's own, so the write bit has to go for the
  // owner as well.
  ASSERT_EQ(::chmod(folder.Path().c_str(), root ? 0755 : 0555), 0);
  EXPECT_EQ(OpenStatusInChild(path), kReadOnlyAndNamed);
  // A writable file in a folder where its journal cannot be made.
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  EXPECT_EQ(OpenStatusInChild(path), kReadOnlyAndNamed);
  // A new file in a read-only folder.
  EXPECT_EQ(OpenStatusInChild(folder.File("new.db")), kReadOnlyAndNamed);
  EXPECT_FALSE(Exists(folder.File("new.db")));
  // Compared once at the end, this covers both attempts on the existing file.
  EXPECT_EQ(ReadWholeFile(path), before);
}

}  // namespace
