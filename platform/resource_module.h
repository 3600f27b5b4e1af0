// The program's resources as plain tables: dialog templates, menus, menu
// bars, string resources and bitmaps, each found by its numeric id. The
// program's instance handle (HINSTANCE) points to its ResourceModule.
#pragma once

#include <cstddef>

#include "platform/win_types.h"

// ---- Dialog templates ---------------------------------------------------------
// Control classes: u"BUTTON", u"EDIT", u"STATIC".
struct DialogControlTemplate {
  const WCHAR* className;
  const WCHAR* text;  // label text; for a static bitmap null (see bitmapId)
  int id;             // -1 for controls the program never addresses
  short x, y, cx, cy; // dialog units
  DWORD style;        // WS_*, ES_*, BS_*, SS_* (see dialogs.h)
  DWORD exStyle;
  int bitmapId;       // static bitmaps (SS_BITMAP): the bitmap resource id
};

struct DialogTemplate {
  int id;
  const WCHAR* caption;
  DWORD style;    // WS_*, DS_*
  DWORD exStyle;  // WS_EX_CAPTIONOKBTN
  short cx, cy;   // dialog units
  const WCHAR* fontName;
  int pointSize;
  const DialogControlTemplate* controls;
  std::size_t controlCount;
};

// ---- Menus --------------------------------------------------------------------
struct MenuItemTemplate {
  UINT id;             // command id; 0 for separators and popups
  const WCHAR* text;   // null for separators
  UINT flags;          // MF_SEPARATOR, MF_POPUP, MF_GRAYED
  const MenuItemTemplate* popupItems;  // MF_POPUP: the popup's items
  std::size_t popupCount;
};

struct MenuTemplate {
  int id;
  const MenuItemTemplate* items;
  std::size_t count;
};

// ---- Menu bars ----------------------------------------------------------------
struct MenuBarButtonTemplate {
  int commandId;   // sent when the button has no popup; the button's id
  int labelStringId;
  BYTE state;      // TBSTATE_*
  BYTE style;      // TBSTYLE_*
  int popupIndex;  // index of the popup in the bar's menu, or -1
};

struct MenuBarTemplate {
  int id;
  int menuId;  // the menu resource behind the bar (its popups, its items)
  const MenuBarButtonTemplate* buttons;
  std::size_t count;
};

// ---- Strings ------------------------------------------------------------------
struct StringTemplate {
  int id;
  const WCHAR* text;
};

// ---- Bitmaps ------------------------------------------------------------------
// Pixel art: rows of characters, each character a palette entry (0xAARRGGBB).
// An optional second picture at twice the size keeps high-density screens
// crisp; without it the picture is scaled up without smoothing.
struct BitmapPaletteEntry {
  char key;
  std::uint32_t argb;
};

struct BitmapTemplate {
  int id;
  int width;
  int height;
  const BitmapPaletteEntry* palette;
  std::size_t paletteCount;
  const char* const* rows;        // height rows of width characters
  const char* const* rowsDouble;  // null, or 2*height rows of 2*width characters
};

struct ResourceModule {
  const DialogTemplate* dialogs;
  std::size_t dialogCount;
  const MenuTemplate* menus;
  std::size_t menuCount;
  const MenuBarTemplate* menuBars;
  std::size_t menuBarCount;
  const StringTemplate* strings;
  std::size_t stringCount;
  const BitmapTemplate* bitmaps;
  std::size_t bitmapCount;
};

// Look-ups used by the shell; null when absent.
const DialogTemplate* FindDialogTemplate(HINSTANCE module, int id);
const MenuTemplate* FindMenuTemplate(HINSTANCE module, int id);
const MenuBarTemplate* FindMenuBarTemplate(HINSTANCE module, int id);
const WCHAR* FindStringResource(HINSTANCE module, int id);
const BitmapTemplate* FindBitmapTemplate(HINSTANCE module, int id);
