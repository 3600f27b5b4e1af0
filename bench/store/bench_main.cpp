/*
 * Runs the benchmarks selected on the command line through RatioReporter; an unrecognized argument
 * ends with 1.
 */
#include <benchmark/benchmark.h>

#include "bench/store/ratio_reporter.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
