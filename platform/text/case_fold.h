// Case folding for registry names and for the list's and tree's ordering.
// The store, the tree's sorted insertion and lstrcmpiW all use this one
// comparison, so the tree can append children in the store's order.
#pragma once

#include <cstddef>

// Folds one UTF-16 unit to lower case: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals; every other unit stands for itself.
char16_t FoldCase(char16_t unit);

// Compares two texts unit by unit after folding; negative, 0 or positive.
int CompareFolded(const char16_t* a, std::size_t aLength, const char16_t* b,
                  std::size_t bLength);
