// The editor's main window on a synthetic in-memory registry, for the
// benchmarks.
#pragma once

#include <string>

#include "platform/win_types.h"

// Opens a fresh in-memory registry and starts the main window on a
// 240x320 screen; false when it cannot.
bool StartBenchApp();
void StopBenchApp();

// The tree item of a path such as u"HKEY_LOCAL_MACHINE\\Big", expanding the
// items on the way; null when absent.
HTREEITEM BenchItemAt(const std::u16string& path);
HWND BenchTree();
HWND BenchList();
