// Writing seed entries into a store.
#pragma once

#include <cstddef>

#include "platform/registry_store.h"
#include "platform/store/store.h"

// Checks every entry first, then writes them all in one atomic step; false
// (and nothing written) when an entry is malformed or a write fails. A
// null seed adds nothing.
bool SeedStore(Store& store, const RegistrySeed* seed, std::size_t count);
