// What the searches keep between runs: the hits of each kind reported so
// far, the last new hit, and where each walk stopped. One record for the
// program, zeroed at start; the editor's Find and hivepad-reg's find both
// run the walks of search_engine.h over it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/registry.h"
#include "platform/win_types.h"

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

struct SearchStateRecord {
  // Found paths are held whole, however long or deep.
  std::u16string FoundKeyPath;
  std::u16string FoundValuePath;
  std::u16string FoundDataPath;
  FoundList FoundKeyList;
  FoundList FoundValueList;
  FoundList FoundDataList;
  int KeyFound;
  int ValueFound;
  int DataFound;
  // Where each search stopped at its last new hit (dropped with the lists).
  SearchResumePoint KeyResume;
  SearchResumePoint ValueResume;
  SearchResumePoint DataResume;
  // Called now and then during a long search (null: nothing), so that the
  // front end running it can keep its window painted.
  void (*SearchProgress)();
};

extern SearchStateRecord SearchState;

// Empties the three lists of reported hits, and with them the points the
// searches would go on from.
void EmptyFoundLists();

// Restores the record to its state at start (tests start each case afresh).
void ResetSearchState();
