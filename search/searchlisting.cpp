// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/searchlisting.h"

#include "core/searchpage.h"
#include "platform/pictures/pictureregistry.h"

#include <QDirIterator>

// Folders are never listed because of QDir::Files. Hidden files are included, and names are
// matched by extension through the registry.
SearchListing listSearchFolder(const QString &folder, bool extraFormats, const std::atomic<bool> &stop)
{
    const PictureRegistry &registry = PictureRegistry::instance();
    SearchListing listing;
    // Regular files and links to them: fifos, sockets and devices are no pictures.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden);
    // The stop flag is checked before each entry, so a dropped listing ends within one entry and
    // returns the names gathered so far.
    while (entries.hasNext() && !stop.load(std::memory_order_relaxed)) {
        entries.next();
        const QString name = entries.fileName();
        if (registry.isRegistered(name) && (extraFormats || !registry.isExtraFormat(name))) {
            listing.names.append(name);
            listing.paths.append(entries.filePath());
        }
    }
    // The views point into listing.names, which is not changed again before EntryRanks returns.
    // ranks[i] therefore matches names[i].
    std::vector<std::u16string_view> names;
    names.reserve(std::size_t(listing.names.size()));
    for (const QString &name : std::as_const(listing.names))
        names.emplace_back(reinterpret_cast<const char16_t *>(name.utf16()), std::size_t(name.size()));
    listing.ranks = EntryRanks(names);
    return listing;
}
