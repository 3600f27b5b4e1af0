// Registry text files at scale: export and import of a synthetic registry
// of about 100 MB of text, each beside its floor, and the peak resident
// size. Run it once per size:
//   build-tests/bench/regfile_bench --mb 100
//   build-tests/bench/regfile_bench --mb 10
// --keep leaves the text, the registries and the exported file in the
// folder (--dir, default $TMPDIR/hivepad-regfile-bench) for a closer look.
// The same keys go out and back in the desktop's format too: an export of
// them, and an import of that file into a fresh registry file in one
// transaction, each beside the same floors.
// Each import, export and floor runs --runs times (default 3), and the
// fastest run of each counts: on a shared machine, the slower runs measure
// the neighbours.
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/regfile/registry_text_generator.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/store/name_codec.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/reg_import.h"
#include "regfile/engine/reg_text_writer.h"

namespace {

// The machine may be shared: beside the wall-clock time, the processor time
// of this process tells what the work itself costs.
struct Timer {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  double cpu = ProcessorSeconds();

  static double ProcessorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
};

struct Elapsed {
  double wall = 0;
  double cpu = 0;
};

Elapsed Since(const Timer& timer) {
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - timer.wall).count(),
          Timer::ProcessorSeconds() - timer.cpu};
}

long PeakResidentKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The resident size now, split into anonymous memory (the heap) and file
// pages (the registry file that SQLite maps), from /proc/self/status.
std::string ResidentSplit() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return "?";
  std::string split;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "RssAnon:", 8) == 0 || std::strncmp(line, "RssFile:", 8) == 0) {
      line[std::strcspn(line, "\n")] = 0;
      if (!split.empty()) split += ", ";
      split += line;
    }
  }
  std::fclose(status);
  return split;
}

std::u16string Units(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The rows an import of the generated text stores, ready to insert: the
// names stored and folded as the store keeps them, texts with at least the
// 256 bytes an import gives them.
struct BaselineRows {
  struct Row {
    std::int64_t key;     // a value's key; for a key, its parent
    std::int64_t id;      // a key's id; for a value, its place
    DWORD type;           // 0 for a key
    std::size_t folded, stored, data;  // offsets into bytes
    std::size_t foldedSize, storedSize, dataSize;
  };
  std::vector<Row> keys;
  std::vector<Row> values;
  std::vector<std::uint8_t> bytes;

  std::size_t Add(const std::vector<std::uint8_t>& part) {
    const std::size_t at = bytes.size();
    bytes.insert(bytes.end(), part.begin(), part.end());
    return at;
  }
};

BaselineRows MakeBaselineRows(std::int64_t textBytes) {
  BaselineRows rows;
  std::vector<std::int64_t> idAtDepth{10};  // the top key
  std::int64_t nextId = 11;
  GenerateRegistry(textBytes, [&](const GeneratedKey& key) {
    const std::int64_t id = nextId++;
    idAtDepth.resize(key.depth);
    const auto folded = FoldedName(key.name);
    const auto stored = StoredName(key.name);
    rows.keys.push_back({idAtDepth[key.depth - 1], id, 0, rows.Add(folded), rows.Add(stored), 0,
                         folded.size(), stored.size(), 0});
    idAtDepth.push_back(id);
    std::int64_t seq = 0;
    for (const GeneratedValue& value : key.values) {
      std::vector<std::uint8_t> data = value.data;
      const bool text = value.type == REG_SZ || value.type == REG_EXPAND_SZ ||
                        value.type == REG_MULTI_SZ;
      if (text && data.size() < 256) data.resize(256, 0);
      const auto valueFolded = FoldedName(value.name);
      const auto valueStored = StoredName(value.name);
      rows.values.push_back({id, ++seq, value.type, rows.Add(valueFolded), rows.Add(valueStored),
                             rows.Add(data), valueFolded.size(), valueStored.size(),
                             data.size()});
    }
  });
  return rows;
}

// The store's tables, filled straight with prepared statements in one
// transaction, with the store's settings: the least an import into SQLite
// can cost. The rows are made before the clock starts.
Elapsed BaselineImport(const std::string& path, std::int64_t textBytes, std::int64_t* rowCount) {
  std::filesystem::remove(path);
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  const BaselineRows rows = MakeBaselineRows(textBytes);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return {-1, -1};
  sqlite3_exec(db,
               "PRAGMA cache_size = -32768; PRAGMA temp_store = MEMORY;"
               "PRAGMA mmap_size = 1073741824; PRAGMA journal_mode = WAL;"
               "PRAGMA synchronous = FULL;"
               "CREATE TABLE registry_keys(parent INTEGER NOT NULL, folded BLOB NOT NULL,"
               " name BLOB NOT NULL, id INTEGER NOT NULL UNIQUE, PRIMARY KEY(parent, folded))"
               " WITHOUT ROWID;"
               "CREATE TABLE registry_values(key INTEGER NOT NULL, seq INTEGER NOT NULL,"
               " folded BLOB NOT NULL, name BLOB NOT NULL, type INTEGER NOT NULL,"
               " data BLOB NOT NULL, PRIMARY KEY(key, seq), UNIQUE(key, folded)) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insertKey = nullptr;
  sqlite3_stmt* insertValue = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO registry_keys(parent, folded, name, id) VALUES(?1,?2,?3,?4)",
                     -1, &insertKey, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO registry_values(key, seq, folded, name, type, data)"
                     " VALUES(?1,?2,?3,?4,?5,?6)",
                     -1, &insertValue, nullptr);
  const auto blob = [&rows](sqlite3_stmt* statement, int index, std::size_t at, std::size_t size) {
    sqlite3_bind_blob(statement, index, rows.bytes.data() + at, static_cast<int>(size),
                      SQLITE_STATIC);
  };
  const Timer started;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::size_t nextValue = 0;
  for (const BaselineRows::Row& key : rows.keys) {
    sqlite3_bind_int64(insertKey, 1, key.key);
    blob(insertKey, 2, key.folded, key.foldedSize);
    blob(insertKey, 3, key.stored, key.storedSize);
    sqlite3_bind_int64(insertKey, 4, key.id);
    sqlite3_step(insertKey);
    sqlite3_reset(insertKey);
    for (; nextValue < rows.values.size() && rows.values[nextValue].key == key.id; ++nextValue) {
      const BaselineRows::Row& value = rows.values[nextValue];
      sqlite3_bind_int64(insertValue, 1, value.key);
      sqlite3_bind_int64(insertValue, 2, value.id);
      blob(insertValue, 3, value.folded, value.foldedSize);
      blob(insertValue, 4, value.stored, value.storedSize);
      sqlite3_bind_int64(insertValue, 5, value.type);
      blob(insertValue, 6, value.data, value.dataSize);
      sqlite3_step(insertValue);
      sqlite3_reset(insertValue);
    }
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const Elapsed seconds = Since(started);
  *rowCount = static_cast<std::int64_t>(rows.keys.size() + rows.values.size());
  sqlite3_finalize(insertKey);
  sqlite3_finalize(insertValue);
  sqlite3_close(db);
  return seconds;
}

// Writing the export's bytes line by line through a buffered file, made
// durable as the export is: the least an export can cost.
Elapsed WritingFloor(const std::string& source, const std::string& target) {
  const int in = ::open(source.c_str(), O_RDONLY);
  if (in < 0) return {-1, -1};
  const std::size_t size = std::filesystem::file_size(source);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, in, 0);
  ::close(in);
  if (mapped == MAP_FAILED) return {-1, -1};
  const char* bytes = static_cast<const char*>(mapped);
  ::madvise(mapped, size, MADV_WILLNEED);
  volatile char touch = 0;
  for (std::size_t i = 0; i < size; i += 4096) touch = touch + bytes[i];
  const Timer started;
  std::FILE* out = std::fopen(target.c_str(), "wb");
  for (std::size_t at = 0; at < size;) {
    const void* end = std::memchr(bytes + at, '\n', size - at);
    const std::size_t line =
        end == nullptr ? size - at : static_cast<std::size_t>(static_cast<const char*>(end) - (bytes + at)) + 1;
    std::fwrite(bytes + at, 1, line, out);
    at += line;
  }
  std::fflush(out);
  ::fsync(::fileno(out));
  std::fclose(out);
  const Elapsed seconds = Since(started);
  ::munmap(mapped, size);
  return seconds;
}

// The fastest of the runs, by wall clock and by processor time apart: the
// machine may be shared, and the least a run took is what the work costs.
struct Best {
  Elapsed best{1e300, 1e300};
  void Add(Elapsed run) {
    best.wall = std::min(best.wall, run.wall);
    best.cpu = std::min(best.cpu, run.cpu);
  }
};

// An import of the text into a fresh registry file, which stays closed.
bool ImportOnce(const std::string& registry, const std::u16string& textName, Best* time,
                ImportOutcome* imported) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(registry + suffix);
  if (RegistryStoreOpen(registry, nullptr, 0).status != StoreOpenStatus::Ok) return false;
  const Timer started;
  *imported = ImportRegistryFile(textName.c_str());
  time->Add(Since(started));
  RegistryStoreClose();
  if (imported->status == ImportStatus::Ok) return true;
  std::fprintf(stderr, "regfile_bench: the import failed (%d)\n", imported->error);
  return false;
}

// The history's size in bytes (every step's record).
std::uint64_t HistoryBytes() {
  std::vector<RegistryHistoryStep> steps;
  if (RegistryStoreHistory(&steps) != ERROR_SUCCESS) return 0;
  std::uint64_t bytes = 0;
  for (const RegistryHistoryStep& step : steps) bytes += step.bytes;
  return bytes;
}

// The import undone and redone in the registry it was made in: the time of
// each, and the history's size after the import and after its undo.
struct HistoryFigures {
  Elapsed undo;
  Elapsed redo;
  std::uint64_t afterImport = 0;
  std::uint64_t afterUndo = 0;
};

bool UndoAndRedoImport(const std::string& registry, HistoryFigures* figures) {
  if (RegistryStoreOpen(registry, nullptr, 0).status != StoreOpenStatus::Ok) return false;
  figures->afterImport = HistoryBytes();
  Timer started;
  const bool undone = RegistryStoreUndo(1, nullptr) == ERROR_SUCCESS;
  figures->undo = Since(started);
  figures->afterUndo = HistoryBytes();
  started = Timer();
  const bool redone = undone && RegistryStoreRedo(1, nullptr) == ERROR_SUCCESS;
  figures->redo = Since(started);
  RegistryStoreClose();
  if (!redone) std::fprintf(stderr, "regfile_bench: the undo or redo of the import failed\n");
  return redone;
}

// An export of the imported keys, from the registry opened afresh.
bool ExportOnce(const std::string& registry, const std::u16string& fileName, Best* time,
                std::string* resident) {
  if (RegistryStoreOpen(registry, nullptr, 0).status != StoreOpenStatus::Ok) return false;
  const Timer started;
  const ExportOutcome outcome = ExportSubtree(u"HKEY_LOCAL_MACHINE", u"\\Bench", fileName.c_str());
  time->Add(Since(started));
  *resident = ResidentSplit();
  RegistryStoreClose();
  if (outcome.status == ExportStatus::Ok) return true;
  std::fprintf(stderr, "regfile_bench: the export failed\n");
  return false;
}

// The desktop format's export of the same keys, and its import into a
// fresh registry file in one transaction, as hivepad-reg makes them.
bool DesktopOnce(const std::string& registry, const std::string& desktopRegistry,
                 const std::string& file, Best* exportTime, Best* importTime) {
  if (RegistryStoreOpen(registry, nullptr, 0).status != StoreOpenStatus::Ok) return false;
  Timer started;
  RegistryStoreBeginGroup();
  const DesktopFileResult written =
      ExportDesktopRegistryFile(file, {{HKEY_LOCAL_MACHINE, u"\\Bench"}});
  RegistryStoreCommitGroup();
  exportTime->Add(Since(started));
  RegistryStoreClose();
  if (!written.ok) {
    std::fprintf(stderr, "regfile_bench: the desktop export failed: %s\n",
                 written.message.c_str());
    return false;
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(desktopRegistry + suffix);
  if (RegistryStoreOpen(desktopRegistry, nullptr, 0).status != StoreOpenStatus::Ok) return false;
  started = Timer();
  RegistryStoreBeginGroup();
  const DesktopFileResult read = ImportDesktopRegistryFile(file);
  const bool saved = RegistryStoreCommitGroup().saved;
  importTime->Add(Since(started));
  RegistryStoreClose();
  if (read.ok && saved && read.skipped == 0) return true;
  std::fprintf(stderr, "regfile_bench: the desktop import failed: %s\n", read.message.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t megabytes = 100;
  int runs = 3;
  std::string dir = (std::filesystem::temp_directory_path() / "hivepad-regfile-bench").string();
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0) keep = true;
    if (i + 1 >= argc) break;
    if (std::strcmp(argv[i], "--mb") == 0) megabytes = std::atoll(argv[++i]);
    else if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--dir") == 0) dir = argv[++i];
  }
  std::filesystem::create_directories(dir);
  const std::string text = dir + "/bench.reg";
  const std::string registry = dir + "/import.db";
  const std::string exported = dir + "/export.reg";
  const std::int64_t textBytes = WriteRegistryTextFile(text, megabytes << 20);
  if (textBytes < 0) {
    std::fprintf(stderr, "regfile_bench: cannot write %s\n", text.c_str());
    return 1;
  }
  const double mb = static_cast<double>(textBytes) / (1 << 20);
  std::printf("synthetic registry: %.1f MB of text in %s; best of %d runs\n", mb, text.c_str(),
              runs);
  const long generatorKb = PeakResidentKb();

  // Imports into an empty registry file; the last one stays for the exports.
  const std::u16string textName = Units(text);
  Best importSeconds;
  ImportOutcome imported;
  for (int run = 0; run < runs; ++run) {
    if (!ImportOnce(registry, textName, &importSeconds, &imported)) return 1;
  }
  const long importKb = PeakResidentKb();

  // Exports of the same keys from that registry.
  const std::u16string exportName = Units(exported);
  Best exportSeconds;
  std::string exportResident;
  for (int run = 0; run < runs; ++run) {
    if (!ExportOnce(registry, exportName, &exportSeconds, &exportResident)) return 1;
  }
  const long exportKb = PeakResidentKb();
  const double exportMb = static_cast<double>(std::filesystem::file_size(exported)) / (1 << 20);

  std::int64_t rows = 0;
  Best baselineSeconds;
  Best floorSeconds;
  for (int run = 0; run < runs; ++run) {
    baselineSeconds.Add(BaselineImport(dir + "/baseline.db", megabytes << 20, &rows));
    floorSeconds.Add(WritingFloor(exported, dir + "/floor.reg"));
  }

  const std::string desktopFile = dir + "/desktop.reg";
  const std::string desktopRegistry = dir + "/desktop.db";
  Best desktopExportSeconds;
  Best desktopImportSeconds;
  for (int run = 0; run < runs; ++run) {
    if (!DesktopOnce(registry, desktopRegistry, desktopFile, &desktopExportSeconds,
                     &desktopImportSeconds)) {
      return 1;
    }
  }
  const double desktopMb = static_cast<double>(std::filesystem::file_size(desktopFile)) / (1 << 20);
  HistoryFigures history;
  if (!UndoAndRedoImport(registry, &history)) return 1;

  std::printf("keys %ld, values set %ld (baseline rows %lld)\n", imported.keys, imported.set,
              static_cast<long long>(rows));
  const auto report = [](const char* what, double size, const Best& took, const char* floorName,
                          const Best& floor) {
    const Elapsed t = took.best;
    const Elapsed f = floor.best;
    std::printf("%s  wall %7.2f s %7.1f MB/s, %s %6.2f s, ratio %5.2f | processor %7.2f s "
                "%7.1f MB/s, %s %6.2f s, ratio %5.2f\n",
                what, t.wall, size / t.wall, floorName, f.wall, t.wall / f.wall, t.cpu,
                size / t.cpu, floorName, f.cpu, t.cpu / f.cpu);
  };
  report("export", exportMb, exportSeconds, "buffered writes", floorSeconds);
  report("import", mb, importSeconds, "raw SQLite", baselineSeconds);
  report("desktop export", desktopMb, desktopExportSeconds, "buffered writes", floorSeconds);
  report("desktop import", desktopMb, desktopImportSeconds, "raw SQLite", baselineSeconds);
  std::printf("undo of the import  wall %7.2f s (import %.2f s, ratio %.2f); redo wall %7.2f s "
              "(ratio %.2f)\n",
              history.undo.wall, importSeconds.best.wall, history.undo.wall / importSeconds.best.wall,
              history.redo.wall, history.redo.wall / importSeconds.best.wall);
  std::printf("history: %.1f MB after the import, %.1f MB after its undo\n",
              static_cast<double>(history.afterImport) / (1 << 20),
              static_cast<double>(history.afterUndo) / (1 << 20));
  std::printf("peak resident: %ld KB after generating, %ld KB after import, %ld KB after export\n",
              generatorKb, importKb, exportKb);
  std::printf("resident at the end of the export: %s\n", exportResident.c_str());
  if (keep) return 0;
  for (const std::string& name : {text, exported, dir + "/floor.reg", registry, dir + "/baseline.db",
                                  desktopFile, desktopRegistry}) {
    std::filesystem::remove(name);
  }
  return 0;
}
