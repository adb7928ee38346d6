// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/folderfilelist.h"

#include "core/companions.h"

#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <numeric>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

QString FolderFileList::defaultMask()
{
    QString mask = QStringLiteral("*.jpg;*.jpeg;*.bmp;*.gif;*.png");
    if (!pictureOptions().extraFormats)
        return mask;
    const PictureRegistry &registry = PictureRegistry::instance();
    for (const QString &extension : registry.extensions()) {
        if (registry.isExtraFormat(u'.' + extension))
            mask += QStringLiteral(";*.") + extension;
    }
    return mask;
}

FolderFileList::FolderFileList()
{
    setMask(defaultMask());
}

QList<QRegularExpression> FolderFileList::patternsOf(const QString &mask)
{
    QList<QRegularExpression> patterns;
    const QStringList parts = mask.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                           QRegularExpression::CaseInsensitiveOption));
    }
    return patterns;
}

void FolderFileList::setMask(const QString &mask)
{
    m_mask = mask;
    m_patterns = patternsOf(mask);
    update();
}

QString FolderFileList::mask() const
{
    return m_mask;
}

void FolderFileList::setDirectory(const QString &path)
{
    m_listing.directory = path;
    update();
}

QString FolderFileList::directory() const
{
    return m_listing.directory;
}

bool FolderFileList::matchesMask(const QString &name) const
{
    return std::any_of(m_patterns.cbegin(), m_patterns.cend(),
                       [&name](const QRegularExpression &re) { return re.match(name).hasMatch(); });
}

void FolderFileList::update()
{
    take(read(m_listing.directory, m_mask));
}

void FolderFileList::take(Listing listing)
{
    m_listing = std::move(listing);
    m_exact.clear();
    m_folded.clear();
}

FolderFileList::Listing FolderFileList::read(const QString &directory, const QString &mask,
                                             const std::function<bool()> &stop)
{
    Listing listing{directory, {}, {}, {}};
    // An empty path names no folder; QDir would take it as the working folder.
    if (directory.isEmpty())
        return listing;
    // Patterns of its own: a reading may run on another thread than the list's.
    const QList<QRegularExpression> patterns = patternsOf(mask);
    const auto matches = [&patterns](const QString &name) {
        return std::any_of(patterns.cbegin(), patterns.cend(),
                           [&name](const QRegularExpression &re) { return re.match(name).hasMatch(); });
    };

    // Read with readdir, which gives the names' bytes: a name that is not UTF-8 cannot be
    // told to Qt's file functions, so it is counted instead of listed.
    const QByteArray native = QFile::encodeName(directory);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return listing;
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
    QString canonicalFolder; // read once, for the first link met
    QStringList others; // files outside the mask that may go with a picture
    bool pairedPictures = false; // a listed RAW or video, which may go with another picture
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        utf8.resetState();
        const QString name = utf8(raw);
        // Name first: it costs no stat call.
        const bool picture = matches(name);
        const CompanionKind kind =
            CompanionKindOf(std::u16string_view(reinterpret_cast<const char16_t *>(name.utf16()), std::size_t(name.size())));
        if (!picture && kind == CompanionKind::None)
            continue;
        // Symbolic links followed; directories, fifos, sockets and devices are no pictures.
        // Most file systems tell a plain file's type in the entry itself: no stat call then.
        const bool plainFile = entry->d_type == DT_REG;
        struct stat info;
        if (!plainFile && (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)))
            continue;
        if (utf8.hasError()) {
            listing.leftOut.notUtf8 += picture;
            continue;
        }
        if (!picture) {
            others.append(name);
            continue;
        }
        struct stat own;
        if (!plainFile && ::fstatat(::dirfd(dir), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(own.st_mode)) {
            // A link to a picture of this folder would be the same picture twice, and the
            // commit would rename its target from under it.
            if (canonicalFolder.isEmpty())
                canonicalFolder = QFileInfo(directory).canonicalFilePath();
            const QFileInfo target(QFileInfo(QDir(directory).filePath(name)).canonicalFilePath());
            if (target.absolutePath() == canonicalFolder && matches(target.fileName())) {
                ++listing.leftOut.linksWithin;
                continue;
            }
        }
        listing.names.append(name);
        pairedPictures = pairedPictures || kind != CompanionKind::None;
    }
    if (stop && stop())
        return listing;

    sortNames(listing.names);
    if (!others.isEmpty() || pairedPictures)
        setCompanions(listing, others);
    return listing;
}

void FolderFileList::forget(const QStringList &names)
{
    // Found through the index and compacted in one pass; the index follows the moved names
    // rather than being made again.
    indexNames();
    std::vector<int> moved(std::size_t(m_listing.names.size()));
    std::iota(moved.begin(), moved.end(), 0);
    for (const QString &name : names) {
        if (const auto it = m_exact.constFind(name); it != m_exact.cend())
            moved[std::size_t(*it)] = -1;
        m_listing.companions.remove(name);
    }
    int kept = 0;
    for (int i = 0; i < int(m_listing.names.size()); ++i) {
        if (moved[std::size_t(i)] < 0)
            continue;
        if (kept != i)
            m_listing.names[kept] = std::move(m_listing.names[i]);
        moved[std::size_t(i)] = kept++;
    }
    m_listing.names.resize(kept);
    m_exact.removeIf([&moved](QHash<QString, int>::iterator it) { return moved[std::size_t(*it)] < 0; });
    for (int &index : m_exact)
        index = moved[std::size_t(index)];
    m_folded.clear();
}

void FolderFileList::indexNames() const
{
    // Made on the first look-up, not at the folder change: a folder of 100 000 names is
    // shown first and looked into later, if ever.
    if (!m_exact.isEmpty() || m_listing.names.isEmpty())
        return;
    m_exact.reserve(m_listing.names.size());
    for (int i = 0; i < int(m_listing.names.size()); ++i)
        m_exact.insert(m_listing.names[i], i);
}

void FolderFileList::indexFoldedNames() const
{
    // Only a name not spelt exactly needs it, which is rare.
    if (!m_folded.isEmpty() || m_listing.names.isEmpty())
        return;
    m_folded.reserve(m_listing.names.size());
    for (int i = 0; i < int(m_listing.names.size()); ++i) {
        const QString folded = m_listing.names[i].toCaseFolded();
        if (!m_folded.contains(folded))
            m_folded.insert(folded, i);
    }
}

void FolderFileList::setCompanions(Listing &listing, const QStringList &others)
{
    // The listed names first, in their order: the first picture of a stem takes its files.
    std::vector<std::u16string> names;
    names.reserve(std::size_t(listing.names.size() + others.size()));
    for (const QString &name : listing.names)
        names.push_back(name.toStdU16String());
    for (const QString &name : others)
        names.push_back(name.toStdU16String());
    std::vector<bool> pictures(names.size(), false);
    std::fill_n(pictures.begin(), listing.names.size(), true);
    const std::vector<int> owners = CompanionOwners(names, pictures, [](std::u16string_view name) {
        return QStringView(name).toString().toCaseFolded().toStdU16String();
    });
    QStringList listed;
    listed.reserve(listing.names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString name =
            i < std::size_t(listing.names.size()) ? listing.names[qsizetype(i)] : others[qsizetype(i) - listing.names.size()];
        if (owners[i] >= 0)
            listing.companions[listing.names[owners[i]]].append(name);
        else if (i < std::size_t(listing.names.size()))
            listed.append(name);
    }
    listing.names = std::move(listed);
    // A few names each: sorted alone, without the collation of the listing.
    for (QStringList &group : listing.companions)
        std::sort(group.begin(), group.end(), [](const QString &a, const QString &b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
}

namespace {

// The name as the collation sees it: the digits of a commit prefix each stand alone, so that
// numeric collation compares them one by one, as text.
QString collationText(const QString &name)
{
    if (name.size() < 2 || name[0] != u'A' || !name[1].isDigit())
        return name;
    QString text = name.first(1);
    qsizetype i = 1;
    for (; i < name.size() && name[i].isDigit(); ++i) {
        text += name[i];
        text += u' ';
    }
    return text + name.sliced(i);
}

} // namespace

void FolderFileList::sortNames(QStringList &names, const QLocale &locale)
{
    const QLocale collation = locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
    const QStringList &input = names; // read-only from both threads: no detach
    // One key per name: a folder of thousands is sorted without a collation per comparison.
    // A key costs a microsecond or two: a large folder's halves are keyed and sorted on two
    // threads, each with its own collator, then merged.
    struct Part
    {
        qsizetype from = 0;
        std::vector<QCollatorSortKey> keys;
        std::vector<int> order;
    };
    const auto before = [&input](const QCollatorSortKey &ka, int a, const QCollatorSortKey &kb, int b) {
        const int c = ka.compare(kb);
        return c != 0 ? c < 0 : input[a] < input[b];
    };
    const auto sortPart = [&](Part &part, qsizetype to) {
        QCollator collator(collation);
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        part.keys.reserve(std::size_t(to - part.from));
        for (qsizetype i = part.from; i < to; ++i)
            part.keys.push_back(collator.sortKey(collationText(input[i])));
        part.order.resize(std::size_t(to - part.from));
        std::iota(part.order.begin(), part.order.end(), int(part.from));
        const auto key = [&part](int i) -> const QCollatorSortKey & { return part.keys[std::size_t(i - part.from)]; };
        std::sort(part.order.begin(), part.order.end(), [&](int a, int b) { return before(key(a), a, key(b), b); });
    };
    const bool split = names.size() >= 10000 && std::thread::hardware_concurrency() > 1;
    const qsizetype half = split ? names.size() / 2 : names.size();
    Part first, second;
    second.from = half;
    std::thread later;
    if (split)
        later = std::thread(sortPart, std::ref(second), names.size());
    sortPart(first, half);
    if (later.joinable())
        later.join();
    const auto key = [&](int i) -> const QCollatorSortKey & {
        return i < half ? first.keys[std::size_t(i)] : second.keys[std::size_t(i - half)];
    };
    std::vector<int> order(std::size_t(names.size()));
    std::merge(first.order.begin(), first.order.end(), second.order.begin(), second.order.end(), order.begin(),
               [&](int a, int b) { return before(key(a), a, key(b), b); });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const int i : order)
        sorted.append(input[i]);
    names = std::move(sorted);
}

QString FolderFileList::leftOutText(LeftOut leftOut)
{
    QStringList parts;
    if (leftOut.notUtf8 == 1)
        parts << QCoreApplication::translate("FolderFileList", "1 image laissée de côté : son nom n'est pas en UTF-8");
    else if (leftOut.notUtf8 > 1)
        parts << QCoreApplication::translate("FolderFileList", "%1 images laissées de côté : leur nom n'est pas en UTF-8")
                     .arg(leftOut.notUtf8);
    if (leftOut.linksWithin == 1)
        parts << QCoreApplication::translate("FolderFileList", "1 lien laissé de côté : il mène à une image du dossier");
    else if (leftOut.linksWithin > 1)
        parts << QCoreApplication::translate("FolderFileList", "%1 liens laissés de côté : ils mènent à des images du dossier")
                     .arg(leftOut.linksWithin);
    return parts.join(QStringLiteral(" ; "));
}

const QStringList &FolderFileList::names() const
{
    return m_listing.names;
}

int FolderFileList::count() const
{
    return int(m_listing.names.size());
}

QString FolderFileList::at(int i) const
{
    return m_listing.names.value(i);
}

int FolderFileList::IndexOf(const QString &name) const
{
    // Linux lets Photo.jpg and photo.jpg live side by side: the exact name is the file meant,
    // the case-blind match only stands in when there is none.
    indexNames();
    if (const auto exact = m_exact.constFind(name); exact != m_exact.cend())
        return *exact;
    indexFoldedNames();
    return m_folded.value(name.toCaseFolded(), -1);
}

std::vector<std::u16string> FolderFileList::namesU16() const
{
    std::vector<std::u16string> result;
    result.reserve(m_listing.names.size());
    for (const QString &name : m_listing.names)
        result.push_back(name.toStdU16String());
    return result;
}
