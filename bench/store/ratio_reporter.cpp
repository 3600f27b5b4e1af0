/*
 * Stores each run's time in seconds under its benchmark name as results come in, and at the end
 * looks up, for each name holding the baseline suffix, the same name without it and prints both
 * times and their quotient.
 */
#include "bench/store/ratio_reporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Spreads divided by spreads mean nothing.
    if (run.error_occurred || run.iterations == 0 || run.aggregate_name == "stddev" ||
        run.aggregate_name == "cv") {
      continue;
    }
    // Seconds make runs in different units comparable: 250 ms is stored as 0.25.
    seconds_[run.benchmark_name()] =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  const std::string suffix = "_Baseline";
  for (const auto& [name, seconds] : seconds_) {
    const std::size_t at = name.find(suffix);
    if (at == std::string::npos) continue;
    // BM_X_Baseline/1000/1 becomes BM_X/1000/1.
    const std::string measured = name.substr(0, at) + name.substr(at + suffix.size());
    const auto found = seconds_.find(measured);
    if (found == seconds_.end()) continue;
    std::printf("%-40s %10.3f ms  baseline %10.3f ms  ratio %.2f\n", measured.c_str(),
                found->second * 1e3, seconds * 1e3, found->second / seconds);
  }
}
