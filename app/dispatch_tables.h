// The main window's three dispatch tables. CommandTable is writable only
// so that tests can put recording handlers into its rows; nothing in the
// program writes it.
#pragma once

#include "common/ui/handler_forms.h"

constexpr int kMessageRowCount = 6;
constexpr int kCommandRowCount = 22;
constexpr int kNotifyRowCount = 2;

extern const MessageRow MessageTable[kMessageRowCount];
extern CommandRow CommandTable[kCommandRowCount];
extern const NotifyRow NotifyTable[kNotifyRowCount];
