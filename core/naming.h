// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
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

// The new name of the file at `position` (from 0) of a folder renamed as a whole: the base
// name, position + 1 padded with '0' to `digits` digits (a longer number whole), then the
// extension of `oldName` as written. The base name is used as typed, even empty.
std::u16string RenameAllName(const std::u16string &baseName, int position, int digits,
                             const std::u16string &oldName);

// Prefix removal: a name that starts with a capital "A" and a digit loses that "A" and the
// digits that follow it (one group only: A00A03photo.jpg gives A03photo.jpg). Returns false
// and leaves `stripped` untouched for any other name.
bool StripOrderPrefix(const std::u16string &name, std::u16string &stripped);

// `UpperCase`: a-z become A-Z, nothing else changes.
std::u16string UpperCase(const std::u16string &text);

// Renaming one file may change its extension only in letter case; a name without an
// extension counts as a change.
bool SameExtension(const std::u16string &oldName, const std::u16string &newName);

// A name that renames a file inside its own folder: not empty, not "." or "..", without "/"
// (which would move the file elsewhere) and without a NUL (which the system would cut at).
bool IsPlainFileName(const std::u16string &name);
