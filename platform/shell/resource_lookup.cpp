/*
 * Finds dialogs, menus, strings and bitmaps by id in the tables of a module; a null module gives
 * null, like an unknown id.
 */
#include "platform/resource_module.h"

namespace {

// A linear scan in which the first of several equal ids wins and a count of 0 never reads the
// table. The result points into the table itself, so it is valid only as long as the table is.
template <typename T>
const T* FindById(const T* table, std::size_t count, int id) {
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].id == id) return &table[i];
  }
  return nullptr;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(HINSTANCE module, int id) {
  return module ? FindById(module->dialogs, module->dialogCount, id) : nullptr;
}

const MenuTemplate* FindMenuTemplate(HINSTANCE module, int id) {
  return module ? FindById(module->menus, module->menuCount, id) : nullptr;
}

const MenuBarTemplate* FindMenuBarTemplate(HINSTANCE module, int id) {
  return module ? FindById(module->menuBars, module->menuBarCount, id) : nullptr;
}

const WCHAR* FindStringResource(HINSTANCE module, int id) {
  const StringTemplate* found =
      module ? FindById(module->strings, module->stringCount, id) : nullptr;
  return found ? found->text : nullptr;
}

const BitmapTemplate* FindBitmapTemplate(HINSTANCE module, int id) {
  return module ? FindById(module->bitmaps, module->bitmapCount, id) : nullptr;
}
