/*
 * Owns every window record and maps handles to them. Handles only rise and the map is sorted by
 * them, so walking it yields creation order. A retired record can no longer be found, but while a
 * HandlingScope is open it is kept in a second list, which the outermost scope empties. The state
 * is global and has no lock, so it must be used from one thread.
 */
#include "platform/shell/window_table.h"

#include <QWidget>
#include <cstdint>
#include <map>

namespace shell {
namespace {

// Handle values: far above the small constants (HWND_BROADCAST) and with
// the low bits clear, since callers may set the lowest bit.
constexpr std::uintptr_t kFirstHandle = 0x100000;
constexpr std::uintptr_t kHandleStep = 0x10;

std::uintptr_t nextHandle = kFirstHandle;
std::map<std::uintptr_t, std::unique_ptr<WindowRecord>> liveRecords;
std::vector<std::unique_ptr<WindowRecord>> retiredRecords;
int handlingDepth = 0;

const char kHandleProperty[] = "hivepadHwnd";

}  // namespace

WindowRecord& AddRecord() {
  auto record = std::make_unique<WindowRecord>();
  const std::uintptr_t value = nextHandle;
  nextHandle += kHandleStep;
  record->handle = reinterpret_cast<HWND>(value);
  // The record sits on the heap, so this reference stays valid while other records come and go.
  WindowRecord& added = *record;
  liveRecords.emplace(value, std::move(record));
  return added;
}

void RetireRecord(HWND window) {
  auto found = liveRecords.find(reinterpret_cast<std::uintptr_t>(window));
  if (found == liveRecords.end()) return;
  std::unique_ptr<WindowRecord> record = std::move(found->second);
  liveRecords.erase(found);
  // The widget can outlive its record until Qt deletes it. Without the tag, RecordOfWidget passes
  // over it and goes on to the parent's window.
  if (record->widget != nullptr) record->widget->setProperty(kHandleProperty, QVariant());
  // With no scope open, the record is freed when this function returns.
  if (handlingDepth > 0) retiredRecords.push_back(std::move(record));
}

WindowRecord* FindRecord(HWND window) {
  // Only the exact value matches: 0x100010 may be a window, but 0x100011 never is.
  auto found = liveRecords.find(reinterpret_cast<std::uintptr_t>(window));
  return found == liveRecords.end() ? nullptr : found->second.get();
}

WindowRecord* RecordOfWidget(const QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    const QVariant value = w->property(kHandleProperty);
    if (value.isValid()) {
      return FindRecord(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value.toULongLong())));
    }
  }
  return nullptr;
}

void TagWidget(QWidget* widget, HWND window) {
  widget->setProperty(kHandleProperty,
                      QVariant::fromValue(static_cast<qulonglong>(
                          reinterpret_cast<std::uintptr_t>(window))));
}

std::vector<WindowRecord*> AllRecords() {
  std::vector<WindowRecord*> all;
  all.reserve(liveRecords.size());
  for (auto& entry : liveRecords) all.push_back(entry.second.get());
  return all;
}

std::vector<WindowRecord*> ChildRecords(HWND parent) {
  std::vector<WindowRecord*> children;
  for (auto& entry : liveRecords) {
    WindowRecord* record = entry.second.get();
    if (record->parent == parent && IsChildRecord(*record)) children.push_back(record);
  }
  return children;
}

std::vector<WindowRecord*> OwnedRecords(HWND owner) {
  std::vector<WindowRecord*> owned;
  for (auto& entry : liveRecords) {
    WindowRecord* record = entry.second.get();
    if (record->parent == owner && !IsChildRecord(*record)) owned.push_back(record);
  }
  return owned;
}

HandlingScope::HandlingScope() { ++handlingDepth; }

HandlingScope::~HandlingScope() {
  // Nested scopes only count down; a window destroyed three messages deep is freed when the first
  // one ends.
  if (--handlingDepth == 0) retiredRecords.clear();
}

}  // namespace shell
