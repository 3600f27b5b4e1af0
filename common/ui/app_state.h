// The program's single global state record, zeroed at start and living for
// the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/win_types.h"

constexpr int kPathUnits = 256;       // paths and dialog fields, terminator included
constexpr int kRowTextUnits = 256;    // each text of a value row, terminator included
// Kept as the device does it: docs/device-behaviours.md, "A value list of at most 512 rows".
constexpr int kValueRowCount = 512;   // rows of the value list's row store

// One row of the value list (1,536 bytes).
struct ValueRow {
  WCHAR Name[kRowTextUnits];
  WCHAR DataText[kRowTextUnits];
  WCHAR TypeName[kRowTextUnits];
};
static_assert(sizeof(ValueRow) == 1536);

struct AppStateRecord {
  // Windows.
  HINSTANCE Instance;
  HWND MainWindow;
  HWND KeyTree;
  HWND TreeFromNotify;
  HWND ValueList;
  HWND MainMenuBar;
  HWND LastMenuBar;
  HMENU ContextMenu;
  // Where the context menu last opened (screen coordinates); its "New"
  // opens the New popup there.
  POINT ContextMenuPoint;

  // Selection in the key tree.
  HKEY CurrentRoot;
  WCHAR CurrentRootName[kPathUnits];
  WCHAR CurrentKeyPath[kPathUnits];
  HTREEITEM CurrentTreeItem;

  // Value list.
  ValueRow ValueRows[kValueRowCount];
  NMLISTVIEW ActivatedRow;
  int SortRequest[3];

  // Clipboard of keys.
  HKEY CopiedRoot;
  WCHAR CopiedKeyPath[kPathUnits];

  // Search.
  WCHAR FindText[kPathUnits];
  int FindNextMode;
  // The hits and where the searches stopped live in the search engine's
  // SearchState; the parts of a found path are held whole, however deep.
  int AnythingFound;
  int FindCancelled;
  std::vector<std::u16string> PathParts;

  // The key to open at start (--key); empty: the last key.
  std::u16string StartKeyPath;

  // Layout: the tree's share of the client area, in percent.
  int SplitPercent = 55;

  // Parameters of the last message the main window procedure saw.
  WPARAM LastWParam;
  LPARAM LastLParam;
};

extern AppStateRecord AppState;

// Restores the record to its state at start (tests start each case afresh).
void ResetAppState();
