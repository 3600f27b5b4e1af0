// Runs the browser benchmarks on a headless device screen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/shell_api.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ShellOptions options;
  options.visible = false;
  options.scriptedUser = true;
  if (!ShellStartup(argc, argv, options)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ShellShutdown();
  return 0;
}
