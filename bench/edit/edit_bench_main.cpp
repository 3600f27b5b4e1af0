// Runs the rename and paste benchmarks on a headless device screen, and
// prints each beside its baseline in raw SQLite as a ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/store/ratio_reporter.h"
#include "platform/shell_api.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ShellOptions options;
  options.visible = false;
  options.scriptedUser = true;
  if (!ShellStartup(argc, argv, options)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ShellShutdown();
  return 0;
}
