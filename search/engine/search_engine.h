// The search engine: depth-first walks below a key that stop at the first
// hit not yet reported. It reads the registry through registry.h only,
// shows nothing and keeps its results in SearchState (search_state.h):
//   SearchKeyNames    a key whose name equals the text (letter case folded)
//                     -> KeyFound, FoundKeyPath, FoundKeyList
//   SearchValueNames  a key holding a value named the text
//                     -> ValueFound, FoundValuePath, FoundValueList
//   SearchValueData   a key holding a value whose data begins with the text
//                     -> DataFound, FoundDataPath, FoundDataList
//
// Each visits the key named name below parent (empty: parent itself), whose
// search path is path (empty for the search's root), then its subkeys in
// enumeration order. A new hit sets the flag, the found path and adds the
// path to the list; a key already in the list is stepped over, and with it
// its subkeys for the two name searches, while the data search goes on
// below it. Keys that cannot be opened or named are skipped. Every key
// opened is closed before the search returns.
#pragma once

#include "platform/registry.h"
#include "platform/win_types.h"
#include "search/engine/search_state.h"

void SearchKeyNames(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text);
void SearchValueNames(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text);
void SearchValueData(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text);

// 1 when the strings are equal with 'A'..'Z' taken as 'a'..'z', else 0.
int NameMatches(const WCHAR* a, const WCHAR* b);
// 1 when data begins with text: unit i of the text against the byte at
// offset 2*i, letters folded as above; a position past the data's end never
// matches. Else 0.
int DataMatches(const WCHAR* text, const BYTE* data, DWORD dataBytes);
