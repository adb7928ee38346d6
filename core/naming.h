#pragma once

#include <string>
#include <vector>

// Naming rules for the file commands. Pure functions, any thread.

// The extension of a name: from its last "." to the end, dot included; empty without a dot.
std::u16string ExtractFileExt(const std::u16string &name);

// The base-name proposal for renaming a whole folder: the letters A-Z/a-z of the longest
// name (the first of equal length), its extension removed. Empty `names` gives no proposal
// (returns false and leaves `proposal` untouched).
bool ProposeBaseName(const std::vector<std::u16string> &names, std::u16string &proposal);

// Digits of the order prefix for a list of `count` entries: 1 below 10, 2 below 100,
// 3 below 1000, 4 up to 10 000; past that as many as the last position, count - 1, needs
// (5 up to 100 000, 6 up to 1 000 000, ...).
int PositionDigits(int count);

// "A" followed by `position` (>= 0) padded on the left with '0' to `digits` digits. Wider
// numbers are kept whole (10000 with 4 digits gives "A10000") so that no two collide.
std::u16string OrderPrefix(int position, int digits);
