// The registries the store's benchmarks run on.
#pragma once

#include "bench/store/synthetic_registry.h"

// One key with 50,000 subkeys, each with two subkeys of its own.
inline const RegistryShape kWideShape{"Wide", {50000, 2}, 150000, 0, 0, 0};
// One key with 512 values of up to 1,024 bytes.
inline const RegistryShape kValuesShape{"Values", {}, 0, 0, 512, 1024};
// 1,000,000 keys ten to a parent, six levels deep, three values each.
inline const RegistryShape kMillionShape{"Million", {10, 10, 10, 10, 10, 10}, 1000000, 3, 0, 24};
