// Internal to the shell: the table behind every HWND.
#pragma once

#include <vector>

#include "platform/shell/window_record.h"

namespace shell {

// A new record with a fresh handle; handles are never reused during a run.
WindowRecord& AddRecord();

// Takes the record out of the handle table. It stays readable until the
// outermost message being handled returns, because callers further up the
// stack may still hold it.
void RetireRecord(HWND window);

// Lets RecordOfWidget find the window behind widget.
void TagWidget(QWidget* widget, HWND window);

// Every live record, in creation order.
std::vector<WindowRecord*> AllRecords();
// Top-level windows (not WS_CHILD) whose owner is owner, in creation order.
std::vector<WindowRecord*> OwnedRecords(HWND owner);

inline bool IsChildRecord(const WindowRecord& record) { return (record.style & WS_CHILD) != 0; }

// Marks the span of one message being handled (SendMessageW, dispatch).
class HandlingScope {
 public:
  HandlingScope();
  ~HandlingScope();
  HandlingScope(const HandlingScope&) = delete;
  HandlingScope& operator=(const HandlingScope&) = delete;
};

}  // namespace shell
