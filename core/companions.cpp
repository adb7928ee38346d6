// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/companions.h"

#include <algorithm>
#include <unordered_map>

namespace {

struct Extension
{
    std::u16string_view name;
    CompanionKind kind;
};

constexpr Extension Extensions[] = {
    {u"cr2", CompanionKind::Raw},  {u"cr3", CompanionKind::Raw},     {u"crw", CompanionKind::Raw},
    {u"nef", CompanionKind::Raw},  {u"nrw", CompanionKind::Raw},     {u"arw", CompanionKind::Raw},
    {u"srf", CompanionKind::Raw},  {u"sr2", CompanionKind::Raw},     {u"dng", CompanionKind::Raw},
    {u"raf", CompanionKind::Raw},  {u"orf", CompanionKind::Raw},     {u"rw2", CompanionKind::Raw},
    {u"pef", CompanionKind::Raw},  {u"srw", CompanionKind::Raw},     {u"x3f", CompanionKind::Raw},
    {u"3fr", CompanionKind::Raw},  {u"iiq", CompanionKind::Raw},     {u"rwl", CompanionKind::Raw},
    {u"xmp", CompanionKind::Sidecar}, {u"pp3", CompanionKind::Sidecar}, {u"dop", CompanionKind::Sidecar},
    {u"aae", CompanionKind::Sidecar}, {u"thm", CompanionKind::Sidecar},
    {u"mp4", CompanionKind::Video}, {u"mov", CompanionKind::Video},  {u"m4v", CompanionKind::Video},
    {u"3gp", CompanionKind::Video}, {u"mkv", CompanionKind::Video},  {u"webm", CompanionKind::Video},
    {u"avi", CompanionKind::Video},
};

// Where the extension's dot is; npos without one (a leading dot names a hidden file, not
// an extension).
std::size_t extensionDot(std::u16string_view name)
{
    const std::size_t dot = name.rfind(u'.');
    return dot == 0 ? std::u16string_view::npos : dot;
}

std::u16string_view stemOf(std::u16string_view name)
{
    return name.substr(0, std::min(extensionDot(name), name.size()));
}

// Looked up by view: no string is made for a lookup.
struct ViewHash
{
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};
using NameMap = std::unordered_map<std::u16string, int, ViewHash, std::equal_to<>>;

// Exact spellings first, folded ones next, each to the first index that has it.
class NameIndex
{
public:
    NameIndex(const NameFold &fold, std::size_t size) : m_fold(fold)
    {
        m_exact.reserve(size);
        m_folded.reserve(size);
    }
    void add(std::u16string_view key, int index)
    {
        m_exact.try_emplace(std::u16string(key), index);
        m_folded.try_emplace(m_fold(key), index);
    }
    int find(std::u16string_view key) const
    {
        if (const auto it = m_exact.find(key); it != m_exact.end())
            return it->second;
        const auto it = m_folded.find(m_fold(key));
        return it == m_folded.end() ? -1 : it->second;
    }

private:
    const NameFold &m_fold;
    NameMap m_exact;
    NameMap m_folded;
};

} // namespace

CompanionKind CompanionKindOf(std::u16string_view name)
{
    const std::size_t dot = extensionDot(name);
    if (dot == std::u16string_view::npos)
        return CompanionKind::None;
    const std::u16string extension = AsciiFold(name.substr(dot + 1));
    for (const Extension &e : Extensions)
        if (e.name == extension)
            return e.kind;
    return CompanionKind::None;
}

std::u16string AsciiFold(std::u16string_view name)
{
    std::u16string folded(name);
    for (char16_t &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return folded;
}

std::vector<int> CompanionOwners(const std::vector<std::u16string> &names, const std::vector<bool> &pictures,
                                 const NameFold &fold)
{
    const std::size_t n = names.size();
    std::vector<int> owner(n, -1);
    std::vector<CompanionKind> kinds(n);
    for (std::size_t i = 0; i < n; ++i)
        kinds[i] = CompanionKindOf(names[i]);
    auto isPicture = [&](std::size_t i) { return i < pictures.size() && pictures[i]; };
    const auto any = [&](auto... wanted) {
        return std::any_of(kinds.begin(), kinds.end(), [&](CompanionKind k) { return ((k == wanted) || ...); });
    };

    // Most folders hold no companion at all: no index of their names is built for nothing.
    if (any(CompanionKind::Raw, CompanionKind::Video)) {
        // First the pictures that are neither RAW nor video: they take the RAW and the
        // video of their stem.
        NameIndex mainStems(fold, n);
        for (std::size_t i = 0; i < n; ++i)
            if (isPicture(i) && kinds[i] == CompanionKind::None)
                mainStems.add(stemOf(names[i]), int(i));
        for (std::size_t i = 0; i < n; ++i)
            if (kinds[i] == CompanionKind::Raw || kinds[i] == CompanionKind::Video)
                owner[i] = mainStems.find(stemOf(names[i]));
    }
    if (!any(CompanionKind::Sidecar))
        return owner;

    // Every picture left, a RAW or a video alone among them, takes the sidecars.
    NameIndex stems(fold, n);
    NameIndex wholeNames(fold, n);
    for (std::size_t i = 0; i < n; ++i) {
        if (isPicture(i) && owner[i] < 0) {
            stems.add(stemOf(names[i]), int(i));
            wholeNames.add(names[i], int(i));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (kinds[i] != CompanionKind::Sidecar)
            continue;
        const std::u16string_view stem = stemOf(names[i]);
        const int whole = AsciiFold(names[i].substr(stem.size())) == u".xmp" ? wholeNames.find(stem) : -1;
        owner[i] = whole >= 0 ? whole : stems.find(stem);
    }
    return owner;
}

std::u16string CompanionNewName(std::u16string_view pictureOld, std::u16string_view pictureNew,
                                std::u16string_view companion)
{
    const std::u16string_view stem = stemOf(companion);
    const std::u16string_view extension = companion.substr(stem.size());
    // A sidecar of the whole name has a stem as long as that name.
    if (stem.size() == pictureOld.size() && stem.size() != stemOf(pictureOld).size())
        return std::u16string(pictureNew) + std::u16string(extension);
    return std::u16string(stemOf(pictureNew)) + std::u16string(extension);
}
