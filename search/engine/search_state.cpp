#include "search/engine/search_state.h"

SearchStateRecord SearchState;

void EmptyFoundLists() {
  SearchState.FoundKeyList.clear();
  SearchState.FoundValueList.clear();
  SearchState.FoundDataList.clear();
  // Where the searches stopped is no place to go on from without the lists.
  SearchState.KeyResume = SearchResumePoint{};
  SearchState.ValueResume = SearchResumePoint{};
  SearchState.DataResume = SearchResumePoint{};
}

void ResetSearchState() { SearchState = SearchStateRecord{}; }
