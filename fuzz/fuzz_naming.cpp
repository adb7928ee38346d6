// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The naming rules of the file commands with the properties the commands rely on: order
// prefixes sort like positions and come off again, rename-all numbers never collide, a
// proposed base name holds letters only, and no name holding "/" or NUL is plain.

#include "core/naming.h"
#include "fuzz/fuzzsupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzzsupport::broken;

std::u16string takeName(FuzzedDataProvider &input)
{
    const std::string bytes = input.ConsumeRandomLengthString(64);
    std::u16string name;
    // Two bytes a character now and then, so that names reach beyond Latin-1 and hold NUL.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0xFF && i + 2 < bytes.size()) {
            name += char16_t((static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]));
            i += 2;
        } else {
            name += char16_t(c);
        }
    }
    return name;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int count = input.ConsumeIntegralInRange<int>(1, 2'000'000);
    const int first = input.ConsumeIntegralInRange<int>(0, count - 1);
    const int second = input.ConsumeIntegralInRange<int>(0, count - 1);
    const std::u16string name = takeName(input);
    const std::u16string other = takeName(input);

    // Order prefixes: one width for a whole list, sorted like the positions, taken off whole.
    const int digits = PositionDigits(count);
    if (digits < 1 || PositionDigits(count + 1) < digits)
        broken("PositionDigits shrinks");
    const std::u16string prefixA = OrderPrefix(first, digits);
    const std::u16string prefixB = OrderPrefix(second, digits);
    if (prefixA.size() != std::size_t(digits) + 1 || prefixB.size() != prefixA.size())
        broken("order prefixes of one list differ in width");
    if ((first < second) != (prefixA < prefixB) || (first == second) != (prefixA == prefixB))
        broken("order prefixes do not sort like their positions");
    std::u16string stripped = u"unchanged";
    if (!StripOrderPrefix(prefixA + name, stripped))
        broken("an order prefix is not recognised");
    std::size_t leadingDigits = 0;
    while (leadingDigits < name.size() && isDigit(name[leadingDigits]))
        ++leadingDigits;
    // Digits right after the prefix are part of it, as the rule says.
    if (stripped != name.substr(leadingDigits))
        broken("removing the prefix does not give the name back");
    std::u16string untouched = u"unchanged";
    if (StripOrderPrefix(name, untouched) != (name.size() >= 2 && name[0] == u'A' && isDigit(name[1]))
        || (untouched != u"unchanged" && untouched.size() >= name.size()))
        broken("prefix removal of a plain name");

    // Rename all: base, number, the old name's extension; distinct positions, distinct names.
    const std::u16string renamedA = RenameAllName(other, first, digits, name);
    const std::u16string renamedB = RenameAllName(other, second, digits, name);
    const std::u16string extension = ExtractFileExt(name);
    if (renamedA.compare(0, other.size(), other) != 0 || renamedA.size() < other.size() + std::size_t(digits) + extension.size()
        || renamedA.compare(renamedA.size() - extension.size(), extension.size(), extension) != 0)
        broken("a rename-all name is not base, number and extension");
    const std::u16string number = renamedA.substr(other.size(), renamedA.size() - other.size() - extension.size());
    for (char16_t c : number)
        if (!isDigit(c))
            broken("a rename-all number holds something else");
    if (std::stoll(std::string(number.begin(), number.end())) != first + 1)
        broken("a rename-all number is not the position + 1");
    if ((first == second) != (renamedA == renamedB))
        broken("two positions renamed to one name");

    // Base-name proposal: letters only, no longer than the longest name.
    std::u16string proposal = u"unchanged";
    if (ProposeBaseName({}, proposal) || proposal != u"unchanged")
        broken("a proposal from no names");
    if (!ProposeBaseName({name, other}, proposal))
        broken("no proposal from names");
    for (char16_t c : proposal)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            broken("a proposal holding something else than letters");
    if (proposal.size() > std::max(name.size(), other.size()))
        broken("a proposal longer than the names");

    // Plain names: "/" and NUL never, and a plain name stays plain with another extension case.
    const bool plain = IsPlainFileName(name);
    const bool hasSeparator = name.find(u'/') != std::u16string::npos || name.find(u'\0') != std::u16string::npos;
    if (plain == (hasSeparator || name.empty() || name == u"." || name == u".."))
        broken("IsPlainFileName disagrees with its rule");
    if (!SameExtension(name, UpperCase(name)) || SameExtension(name, other) != SameExtension(other, name))
        broken("SameExtension is not case-blind or not symmetric");
    return 0;
}
