// Runs the rename and paste benchmarks on a headless device screen, and
// prints each beside its baseline in raw SQLite as a ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/store/ratio_reporter.h"
#include "platform/shell_api.h"
#include "platform/testing.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ShellOptions options;
  options.visible = false;
  if (!ShellStartup(argc, argv, options)) return 1;
  scripted::InstallScriptedUser();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ShellShutdown();
  return 0;
}
