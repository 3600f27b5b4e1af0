// Resource handles: FindResourceW gives an HRSRC for a template, LoadResource
// an HGLOBAL for it; both point to an entry of this table, which lives for
// the whole run.
#include <deque>

#include "platform/dialogs.h"

namespace shell {
namespace {

struct ResourceEntry {
  const WCHAR* type;
  const void* resource;
};

std::deque<ResourceEntry> entries;

const ResourceEntry* EntryOf(const void* handle) {
  for (const ResourceEntry& entry : entries) {
    if (&entry == handle) return &entry;
  }
  return nullptr;
}

const void* FindTemplate(HINSTANCE instance, int id, const WCHAR* type) {
  if (type == RT_DIALOG) return FindDialogTemplate(instance, id);
  if (type == RT_MENU) return FindMenuTemplate(instance, id);
  if (type == RT_BITMAP) return FindBitmapTemplate(instance, id);
  return nullptr;
}

}  // namespace
}  // namespace shell

HRSRC FindResourceW(HINSTANCE instance, const WCHAR* name, const WCHAR* type) {
  using namespace shell;
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  if (id == 0 || id > 0xFFFF) return nullptr;  // resources are found by number
  const void* resource = FindTemplate(instance, static_cast<int>(id), type);
  if (resource == nullptr) return nullptr;
  for (const ResourceEntry& entry : entries) {
    if (entry.resource == resource && entry.type == type) {
      return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry));
    }
  }
  entries.push_back({type, resource});
  return reinterpret_cast<HRSRC>(&entries.back());
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  // The templates are in memory already: the loaded resource is the entry.
  return shell::EntryOf(resource) != nullptr ? reinterpret_cast<HGLOBAL>(resource) : nullptr;
}

const DialogTemplate* LockDialogResource(HGLOBAL resource) {
  const shell::ResourceEntry* entry = shell::EntryOf(resource);
  if (entry == nullptr || entry->type != RT_DIALOG) return nullptr;
  return static_cast<const DialogTemplate*>(entry->resource);
}
