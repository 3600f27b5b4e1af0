// Runs the browser benchmarks on a headless device screen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/shell_api.h"
#include "platform/testing.h"

int main(int argc, char** argv) {
  // The last argument, 0, keeps a platform already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Initialize takes its own flags out of argv, so whatever is left counts as unrecognized below.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ShellOptions options;
  options.visible = false;
  if (!ShellStartup(argc, argv, options)) return 1;
  scripted::InstallScriptedUser();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ShellShutdown();
  return 0;
}
