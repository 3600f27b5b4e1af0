// Undoing or redoing one step of the history (history.h).
#pragma once

#include <cstdint>

#include "platform/store/store.h"

// Applies the step's changes backwards, records their reverse in their
// place and flips the step between done and undone. Inside a WriteScope,
// with the transaction's recording mark set; any failure (a history that
// disagrees with the registry too) leaves the scope to be rolled back.
LONG InvertStep(Store& store, std::int64_t step);
