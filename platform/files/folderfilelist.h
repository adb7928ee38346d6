// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// A picture's companions, by the picture's name: its RAW, sidecars and motion video.
using CompanionMap = QHash<QString, QStringList>;

// The picture files of one folder: regular files whose names match a mask, in natural order
// (see sortNames), less the companions of another picture (core/companions.h), which are
// kept aside by their picture's name. Reading is synchronous; use from one thread. read()
// is the reading alone, for any thread.
class FolderFileList
{
public:
    // Pictures of the folder that a reading left out of the list.
    struct LeftOut
    {
        int notUtf8 = 0; // names whose bytes are not UTF-8 (x\377.jpg), which Qt cannot open
        int linksWithin = 0; // symbolic links to another picture of the same folder
    };

    // What one reading of a folder found.
    struct Listing
    {
        QString directory;
        QStringList names;
        CompanionMap companions;
        LeftOut leftOut;
    };

    // The start of a large folder's listing, told before the whole order is made.
    struct FirstNames
    {
        int count = 0; // how many are wanted
        // Hears the listing's first `count` names, in its order, from the reading's thread;
        // the reading goes on when it returns.
        std::function<void(const QStringList &)> take;
    };

    // Reads `directory` with the patterns of `mask` (as setMask takes them). Safe on any
    // thread. `stop`, asked between steps, ends a reading no longer wanted early, with a
    // partial listing. `first` hears the first names of a folder of 10 000 or more
    // pictures as soon as they are known, when it has more than `first.count` of them and no
    // RAW or video, which another picture could take as its companion.
    static Listing read(const QString &directory, const QString &mask, const std::function<bool()> &stop,
                        const FirstNames &first);
    static Listing read(const QString &directory, const QString &mask, const std::function<bool()> &stop = {});

    // The folder's pictures: JPEG, BMP, GIF and PNG, and while pictureOptions() has
    // extraFormats on, every extra format the registry reads (HEIC/HEIF, AVIF, WebP, TIFF).
    static QString defaultMask();

    FolderFileList();

    // Patterns separated by ';', matched without regard to case; re-reads the folder.
    void setMask(const QString &mask);
    QString mask() const;

    // Points at a folder and re-reads it. An empty path gives an empty list.
    void setDirectory(const QString &path);
    QString directory() const;

    // Re-reads the folder, whose content may have changed on disk.
    void update();
    // Takes a reading made elsewhere (read() with this list's mask): its folder and names.
    void take(Listing listing);
    // The listed pictures `names` have left the folder with their companions: they leave the
    // list, which keeps its order, without the folder being read again.
    void forget(const QStringList &names);

    const QStringList &names() const;
    int count() const;
    QString at(int i) const;
    // The entry spelt exactly as `name`; failing that, the first equal to it but for letter
    // case; -1 when neither.
    int IndexOf(const QString &name) const;
    std::vector<std::u16string> namesU16() const;
    // Whether a file of that name would be listed.
    bool matchesMask(const QString &name) const;

    // The files that go with the listed picture `name`, in name order, letter case ignored; empty for none.
    QStringList companionsOf(const QString &name) const { return m_listing.companions.value(name); }
    const CompanionMap &companions() const { return m_listing.companions; }

    // Pictures of the folder that the last reading left out of the list.
    LeftOut leftOut() const { return m_listing.leftOut; }
    // What the status bar says of them, in one sentence; empty when none was left out.
    static QString leftOutText(LeftOut leftOut);

    // The order of a listing, as file managers show a folder: the collation of `locale` (the
    // user's; the C locale, which has none, takes the common one), numbers by their value
    // (2 before 10), letter case ignored, accented letters with their base letter. The
    // commit's prefix (capital A and the digits after it) is kept in text order: its
    // digits, zero-padded to one width in a folder, never merge with a former name that
    // starts with digits, so that sorted by name is the sheet. Names equal but for case
    // follow each other in a fixed order.
    static void sortNames(QStringList &names, const QLocale &locale = QLocale());

private:
    // A mask's patterns, matched without regard to case.
    class Mask
    {
    public:
        explicit Mask(const QString &mask = {});
        bool matches(const QString &name) const;

    private:
        QStringList m_endings; // ".jpg" of "*.jpg"
        QList<QRegularExpression> m_others;
    };

    static void setCompanions(Listing &listing, const QStringList &others);
    void indexNames() const;
    void indexFoldedNames() const;

    QString m_mask;
    Mask m_patterns;
    Listing m_listing;
    // Exact names, and case-folded names to the first of them in the list; made when first
    // asked for.
    mutable QHash<QString, int> m_exact;
    mutable QHash<QString, int> m_folded;
};
