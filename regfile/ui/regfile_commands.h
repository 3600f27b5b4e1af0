// File > Export and File > Import: the commands, the file dialog they share,
// and the messages they show. The text format itself is in
// reg_text_writer.h and reg_import.h.
#pragma once

#include "platform/win_types.h"

// Room for the chosen file name, terminator included.
constexpr int kRegFileNameUnits = 1024;

// Command 40007: exports the selected key, or the whole registry.
LRESULT ExportCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
// Command 40006: reads a registry text file into the registry.
LRESULT ImportCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);

// Runs the save dialog (saving nonzero) or the open dialog for a .reg file.
// Empties name first; returns the chosen name's length, or 0 when the
// dialog was cancelled. A name typed without an extension gets ".reg".
int ChooseRegistryFile(HWND owner, WCHAR* name, int capacity, int saving);

// The formats an export can write: the device's (8-bit) and the desktop's
// (UTF-16, every character kept).
enum class RegFileFormat { Device, Desktop };

// The save dialog of Export, whose type box offers both formats (the one
// chosen last shown first); *format is the type chosen.
int ChooseExportFile(HWND owner, WCHAR* name, int capacity, RegFileFormat* format);
