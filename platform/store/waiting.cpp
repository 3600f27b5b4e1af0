#include "platform/store/waiting.h"

#include <time.h>

#include <array>
#include <csignal>

#include "platform/registry_store.h"
#include "platform/store/store.h"

namespace {

const volatile std::sig_atomic_t* stopFlag = nullptr;

bool StopAsked() {
  return stopFlag != nullptr && *stopFlag != 0;
}

// Short waits first, as SQLite's own timeout does: most writes of another
// program end within milliseconds.
constexpr std::array<int, 12> kDelaysMs = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

int DelayBefore(int attempt) {
  const int last = static_cast<int>(kDelaysMs.size()) - 1;
  return kDelaysMs[static_cast<std::size_t>(attempt < last ? attempt : last)];
}

// How long the attempts before this one have waited in all.
int WaitedBefore(int attempt) {
  const int listed = static_cast<int>(kDelaysMs.size());
  int waited = 0;
  for (int i = 0; i < attempt && i < listed; ++i) waited += DelayBefore(i);
  if (attempt > listed) waited += (attempt - listed) * kDelaysMs.back();
  return waited;
}

// SQLite's busy handler: 1 to try again, 0 to give up with SQLITE_BUSY.
int WaitForOtherProgram(void*, int attempt) {
  if (StopAsked()) return 0;
  const int limit = WriteWaitMilliseconds();
  const int waited = WaitedBefore(attempt);
  if (waited >= limit) return 0;
  int delay = DelayBefore(attempt);
  if (waited + delay > limit) delay = limit - waited;
  // A signal cuts the sleep short; the flag is looked at again at once.
  timespec pause{delay / 1000, static_cast<long>(delay % 1000) * 1000000L};
  ::nanosleep(&pause, nullptr);
  return StopAsked() ? 0 : 1;
}

// Runs every few thousand steps of a statement: nonzero stops it with
// SQLITE_INTERRUPT.
int StopRunningStatement(void*) {
  return StopAsked() ? 1 : 0;
}

constexpr int kStepsBetweenLooks = 4096;

}  // namespace

int ConfigureWaiting(sqlite3* db) {
  sqlite3_progress_handler(db, stopFlag != nullptr ? kStepsBetweenLooks : 0,
                           stopFlag != nullptr ? StopRunningStatement : nullptr, nullptr);
  return sqlite3_busy_handler(db, WaitForOtherProgram, nullptr);
}

void RegistryStoreStopWhen(const volatile std::sig_atomic_t* flag) {
  stopFlag = flag;
  if (Store* store = ActiveStore()) ConfigureWaiting(store->db.Raw());
}
