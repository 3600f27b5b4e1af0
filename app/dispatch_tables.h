// The main window's three dispatch tables. CommandTable is writable so
// that the subsystems' commands can be plugged into their rows.
#pragma once

#include "common/ui/handler_forms.h"

constexpr int kMessageRowCount = 6;
constexpr int kCommandRowCount = 21;
constexpr int kNotifyRowCount = 2;

extern const MessageRow MessageTable[kMessageRowCount];
extern CommandRow CommandTable[kCommandRowCount];
extern const NotifyRow NotifyTable[kNotifyRowCount];
