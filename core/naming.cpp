// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/naming.h"

std::u16string ExtractFileExt(const std::u16string &name)
{
    // rfind takes the last dot, so "archive.tar.gz" gives ".gz". A name whose only dot comes
    // first, such as ".profile", is all extension.
    const auto dot = name.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot);
}

bool ProposeBaseName(const std::vector<std::u16string> &names, std::u16string &proposal)
{
    if (names.empty())
        return false;
    const std::u16string *longest = &names.front();
    // The strict > keeps the first of several names of equal length.
    for (const auto &name : names)
        if (name.size() > longest->size())
            longest = &name;
    // Example: "IMG_0012.jpeg" has 13 units and its extension ".jpeg" has 5, so the first 8,
    // "IMG_0012", are scanned and the proposal is "IMG".
    const std::size_t stem = longest->size() - ExtractFileExt(*longest).size();
    proposal.clear();
    for (std::size_t i = 0; i < stem; ++i) {
        const char16_t c = (*longest)[i];
        // Only ASCII letters pass; digits, "_" and every other character are dropped.
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            proposal += c;
    }
    return true;
}

int PositionDigits(int count)
{
    // Zero and negative counts end here as well.
    if (count < 10)
        return 1;
    if (count < 100)
        return 2;
    if (count < 1000)
        return 3;
    // Past 10 000 the width follows the last position, count - 1, so that every prefix of
    // a list has one width and the folder sorted by name still follows the sheet.
    int digits = 4;
    // limit is a long long so that limit *= 10 cannot overflow int before the loop ends. Example:
    // count 10 001 gives 5.
    for (long long limit = 10000; count > limit; limit *= 10)
        ++digits;
    return digits;
}

std::u16string OrderPrefix(int position, int digits)
{
    const std::string number = std::to_string(position);
    std::u16string prefix = u"A";
    // Example: position 7 with 3 digits gives "A007".
    if (int(number.size()) < digits)
        prefix.append(std::size_t(digits) - number.size(), u'0');
    prefix.append(number.begin(), number.end());
    return prefix;
}

std::u16string RenameAllName(const std::u16string &baseName, int position, int digits,
                             const std::u16string &oldName)
{
    // Positions count from 0 but the numbers in names count from 1. Example: base "Trip", position
    // 0, 2 digits and old name "x.JPG" give "Trip01.JPG".
    const std::string number = std::to_string(position + 1);
    std::u16string name = baseName;
    if (int(number.size()) < digits)
        name.append(std::size_t(digits) - number.size(), u'0');
    name.append(number.begin(), number.end());
    return name + ExtractFileExt(oldName);
}

namespace {
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
} // namespace

bool StripOrderPrefix(const std::u16string &name, std::u16string &stripped)
{
    // Example: "A012cat.png" gives "cat.png". "a012cat.png" and "A" alone are refused.
    if (name.size() < 2 || name[0] != u'A' || !isDigit(name[1]))
        return false;
    std::size_t end = 1;
    // The scan stops at the first non-digit, so only the first group of digits is removed.
    while (end < name.size() && isDigit(name[end]))
        ++end;
    stripped = name.substr(end);
    return true;
}

std::u16string UpperCase(const std::u16string &text)
{
    std::u16string upper = text;
    for (char16_t &c : upper)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return upper;
}

bool SameExtension(const std::u16string &oldName, const std::u16string &newName)
{
    // Both extensions are capitalised before comparing, so "a.JPG" and "b.jpg" match.
    return UpperCase(ExtractFileExt(oldName)) == UpperCase(ExtractFileExt(newName));
}

bool IsPlainFileName(const std::u16string &name)
{
    // The set is built with an explicit length of 2 so that it holds the NUL. Built from the
    // literal alone, it would stop at that NUL and hold only "/".
    return !name.empty() && name != u"." && name != u".."
           && name.find_first_of(std::u16string(u"/\0", 2)) == std::u16string::npos;
}
