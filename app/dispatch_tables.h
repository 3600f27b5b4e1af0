// The main window's three dispatch tables. CommandTable is writable only
// so that tests can put recording handlers into its rows; nothing in the
// program writes it.
#pragma once

#include "common/ui/handler_forms.h"

constexpr int kMessageRowCount = 8;
constexpr int kCommandRowCount = 24;
constexpr int kNotifyRowCount = 2;

extern const MessageRow MessageTable[kMessageRowCount];
extern CommandRow CommandTable[kCommandRowCount];
extern const NotifyRow NotifyTable[kNotifyRowCount];

// Commands that come in ranges of ids (one per favorite), looked up after
// CommandTable: the first row whose range holds the id wins.
struct CommandRangeRow {
  UINT firstId;
  UINT lastId;
  CommandHandler handler;
};
constexpr int kCommandRangeRowCount = 4;
extern const CommandRangeRow CommandRangeTable[kCommandRangeRowCount];
