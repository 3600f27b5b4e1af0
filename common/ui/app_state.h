// The program's single global state record, zeroed at start and living for
// the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/win_types.h"

constexpr int kPathUnits = 256;       // paths and dialog fields, terminator included
constexpr int kRowTextUnits = 256;    // each text of a value row, terminator included
constexpr int kValueRowCount = 512;   // rows of the value list's row store

// One row of the value list (1,536 bytes).
struct ValueRow {
  WCHAR Name[kRowTextUnits];
  WCHAR DataText[kRowTextUnits];
  WCHAR TypeName[kRowTextUnits];
};
static_assert(sizeof(ValueRow) == 1536);

// The search paths of the hits of one kind already reported. A set, so that
// every hit is kept, the root's own (the empty path) among them, and a
// lookup costs the same however many hits there are.
using FoundList = std::unordered_set<std::u16string>;

// Where a search's walk stood when it stopped at its last new hit, so that
// the next run of the same search goes on from there instead of walking
// again over everything before it. Good only while the search's root and
// text, its list of reported hits and the registry are all unchanged.
struct SearchResumePoint {
  bool valid;
  // The last run found nothing new: with the same root, text, registry and
  // list, the next finds nothing either (no hit path then).
  bool exhausted;
  HKEY parent;                 // the search's root: name below parent,
  std::u16string name;         // and the search path given for it
  std::u16string path;
  std::u16string text;
  std::uint64_t changeStamp;   // RegistryStoreChangeStamp() as the walk began
  std::u16string hitPath;      // the hit's search path, now in the list,
  std::size_t reportedCount;   // which held this many paths with it
  // For each component of the hit's path below the root: its enumeration
  // index among its siblings, and its name.
  std::vector<DWORD> indexes;
  std::vector<std::u16string> names;
};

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
  // Found paths and their parts are held whole, however long or deep.
  std::u16string FoundKeyPath;
  std::u16string FoundValuePath;
  std::u16string FoundDataPath;
  FoundList FoundKeyList;
  FoundList FoundValueList;
  FoundList FoundDataList;
  int KeyFound;
  int ValueFound;
  int DataFound;
  int AnythingFound;
  int FindCancelled;
  std::vector<std::u16string> PathParts;
  // Where each search stopped at its last new hit (dropped with the lists).
  SearchResumePoint KeyResume;
  SearchResumePoint ValueResume;
  SearchResumePoint DataResume;
  // Called now and then during a long search (null: nothing), so that the
  // front end running it can keep its window painted.
  void (*SearchProgress)();

  // Layout: the tree's share of the client area, in percent.
  int SplitPercent = 55;

  // Parameters of the last message the main window procedure saw.
  WPARAM LastWParam;
  LPARAM LastLParam;
};

extern AppStateRecord AppState;

// Restores the record to its state at start (tests start each case afresh).
void ResetAppState();
