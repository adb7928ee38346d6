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
