// The synthetic registries and the ratio printing of the store benchmarks,
// built into this program too, so that both measure on the same shapes.
#include "bench/store/ratio_reporter.cpp"
#include "bench/store/synthetic_registry.cpp"
