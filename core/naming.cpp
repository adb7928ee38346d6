#include "naming.h"

std::u16string ExtractFileExt(const std::u16string &name)
{
    const auto dot = name.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot);
}

bool ProposeBaseName(const std::vector<std::u16string> &names, std::u16string &proposal)
{
    if (names.empty())
        return false;
    const std::u16string *longest = &names.front();
    for (const auto &name : names)
        if (name.size() > longest->size())
            longest = &name;
    const std::size_t stem = longest->size() - ExtractFileExt(*longest).size();
    proposal.clear();
    for (std::size_t i = 0; i < stem; ++i) {
        const char16_t c = (*longest)[i];
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            proposal += c;
    }
    return true;
}
