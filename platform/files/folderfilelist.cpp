// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/folderfilelist.h"

#include "core/companions.h"

#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unicode/ucol.h>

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

FolderFileList::Mask::Mask(const QString &mask)
{
    const QStringList parts = mask.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // "*.jpg", by far the commonest pattern, is an ending: no expression to run per name.
        const QStringView rest = QStringView(pattern).sliced(1);
        const bool plainEnding = pattern.startsWith(u'*')
            && std::all_of(rest.begin(), rest.end(), [](QChar c) {
                   return c.unicode() < 128 && !QStringView(u"*?[]\\").contains(c);
               });
        if (plainEnding)
            m_endings.append(rest.toString());
        else
            m_others.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                               QRegularExpression::CaseInsensitiveOption));
    }
}

bool FolderFileList::Mask::matches(const QString &name) const
{
    return std::any_of(m_endings.cbegin(), m_endings.cend(),
                       [&name](const QString &ending) { return name.endsWith(ending, Qt::CaseInsensitive); })
        || std::any_of(m_others.cbegin(), m_others.cend(),
                       [&name](const QRegularExpression &re) { return re.match(name).hasMatch(); });
}

void FolderFileList::setMask(const QString &mask)
{
    m_mask = mask;
    m_patterns = Mask(mask);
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
    return m_patterns.matches(name);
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

// A large folder is sorted in two halves, one a thread, then merged.
bool splitsInTwo(qsizetype count)
{
    return count >= 10000 && std::thread::hardware_concurrency() > 1;
}

// The natural order's collation: the user's language through ICU, numbers by their value,
// letter case ignored (secondary strength), punctuation not ignored. ICU is called directly
// rather than through QCollator so that a folder's keys share one buffer: two allocations a
// name fewer, which at 100 000 names was a third of the listing's memory.
class Collation
{
public:
    explicit Collation(const QLocale &locale)
    {
        // The C locale has no collation: the common one stands in.
        const QLocale used = locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
        const QByteArray name = used.bcp47Name().replace(u'-', u'_').toLatin1();
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open(name.constData(), &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            m_collator = ucol_open("", &status); // the root collation
        }
        if (!m_collator)
            return;
        status = U_ZERO_ERROR;
        ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }
    ~Collation()
    {
        if (m_collator)
            ucol_close(m_collator);
    }
    Collation(const Collation &) = delete;
    Collation &operator=(const Collation &) = delete;

    // Appends `text`'s key, NUL included, to `keys`.
    void appendKey(std::string &keys, QStringView text) const
    {
        const std::size_t at = keys.size();
        if (!m_collator) {
            // No collation at all: the text's own order.
            const QByteArray utf8 = text.toUtf8();
            keys.append(utf8.constData(), std::size_t(utf8.size()) + 1);
            return;
        }
        const auto source = reinterpret_cast<const UChar *>(text.utf16());
        std::size_t room = 16 + 3 * std::size_t(text.size());
        for (;;) {
            keys.resize(at + room);
            const int32_t size = ucol_getSortKey(m_collator, source, int32_t(text.size()),
                                                 reinterpret_cast<uint8_t *>(keys.data() + at), int32_t(room));
            if (size > 0 && std::size_t(size) <= room) {
                keys.resize(at + std::size_t(size));
                return;
            }
            room = size > 0 ? std::size_t(size) : 2 * room;
        }
    }

private:
    UCollator *m_collator = nullptr;
};

// One thread's share of a sort: its names, a collation key each (a microsecond or two to
// make: one per name, not one collation per comparison), end to end in one buffer, and their
// order.
struct SortPart
{
    QStringList names;
    std::string keys;
    std::vector<std::uint32_t> keyAt; // where each name's key starts in `keys`
    std::vector<int> order;

    const char *key(int i) const { return keys.data() + keyAt[std::size_t(i)]; }
};

bool before(const SortPart &p, int a, const SortPart &q, int b)
{
    const int c = std::strcmp(p.key(a), q.key(b));
    return c != 0 ? c < 0 : p.names[a] < q.names[b];
}

void makeKeys(SortPart &part, const QLocale &locale)
{
    const Collation collation(locale);
    part.keyAt.reserve(std::size_t(part.names.size()));
    // About 2 bytes of key a character of a file name.
    part.keys.reserve(std::size_t(part.names.size()) * 40);
    for (const QString &name : std::as_const(part.names)) {
        part.keyAt.push_back(std::uint32_t(part.keys.size()));
        collation.appendKey(part.keys, collationText(name));
    }
}

void sortPart(SortPart &part)
{
    part.order.resize(std::size_t(part.names.size()));
    std::iota(part.order.begin(), part.order.end(), 0);
    std::sort(part.order.begin(), part.order.end(), [&part](int a, int b) { return before(part, a, part, b); });
}

void keyAndSort(SortPart &part, const QLocale &locale)
{
    makeKeys(part, locale);
    sortPart(part);
}

// The first `count` of a part's names in order: a selection, without sorting the rest.
std::vector<int> firstOf(const SortPart &part, int count)
{
    std::vector<int> order(std::size_t(part.names.size()));
    std::iota(order.begin(), order.end(), 0);
    const auto less = [&part](int a, int b) { return before(part, a, part, b); };
    if (order.size() > std::size_t(count)) {
        std::nth_element(order.begin(), order.begin() + count, order.end(), less);
        order.resize(std::size_t(count));
    }
    std::sort(order.begin(), order.end(), less);
    return order;
}

// The first `count` names of the two parts merged, as merged() would give them.
QStringList firstNamesOf(const SortPart &first, const SortPart &second, int count)
{
    const std::vector<int> a = firstOf(first, count), b = firstOf(second, count);
    QStringList names;
    names.reserve(count);
    auto i = a.cbegin(), j = b.cbegin();
    while (names.size() < count && (i != a.cend() || j != b.cend())) {
        if (j == b.cend() || (i != a.cend() && !before(second, *j, first, *i)))
            names.append(first.names[*i++]);
        else
            names.append(second.names[*j++]);
    }
    return names;
}

QStringList merged(const SortPart &first, const SortPart &second)
{
    QStringList names;
    names.reserve(first.names.size() + second.names.size());
    auto i = first.order.cbegin(), j = second.order.cbegin();
    while (i != first.order.cend() || j != second.order.cend()) {
        if (j == second.order.cend() || (i != first.order.cend() && !before(second, *j, first, *i)))
            names.append(first.names[*i++]);
        else
            names.append(second.names[*j++]);
    }
    return names;
}

} // namespace

FolderFileList::Listing FolderFileList::read(const QString &directory, const QString &mask,
                                             const std::function<bool()> &stop)
{
    return read(directory, mask, stop, FirstNames{});
}

FolderFileList::Listing FolderFileList::read(const QString &directory, const QString &mask,
                                             const std::function<bool()> &stop, const FirstNames &firstNames)
{
    Listing listing{directory, {}, {}, {}};
    // An empty path names no folder; QDir would take it as the working folder.
    if (directory.isEmpty())
        return listing;

    // Read with readdir, which gives the names' bytes: a name that is not UTF-8 cannot be
    // told to Qt's file functions, so it is counted instead of listed. readdir alone cannot
    // be shared between threads: it only gathers the names, into one buffer.
    const QByteArray native = QFile::encodeName(directory);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return listing;
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
    struct Entry
    {
        std::uint32_t offset; // in `bytes`, NUL-terminated
        std::uint16_t length; // a name has at most NAME_MAX (255) bytes
        bool plainFile; // most file systems tell a plain file's type in the entry itself
    };
    std::string bytes;
    std::vector<Entry> entries;
    // The folder's size bounds its names on the common file systems: room made at once is
    // not copied as it fills, and the part left unused is never touched.
    struct stat folderInfo;
    if (::fstat(::dirfd(dir), &folderInfo) == 0 && folderInfo.st_size > 0) {
        const std::size_t size = std::min<std::size_t>(std::size_t(folderInfo.st_size), std::size_t(1) << 28);
        bytes.reserve(size);
        entries.reserve(size / 12); // the smallest entry of ext4
    }
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == ".." || bytes.size() + name.size() >= UINT32_MAX)
            continue;
        entries.push_back({std::uint32_t(bytes.size()), std::uint16_t(name.size()), entry->d_type == DT_REG});
        bytes.append(name.data(), name.size() + 1);
    }
    if (stop && stop())
        return listing;

    // The rest, name by name, then the natural order: on two threads for a large folder,
    // each taking half the entries, then the two sorted halves merged.
    struct Half
    {
        SortPart part;
        QStringList others; // files outside the mask that may go with a picture
        LeftOut leftOut;
        bool pairedPictures = false; // a listed RAW or video, which may go with another picture
    };
    const auto take = [&](Half &half, std::size_t from, std::size_t to) {
        // Patterns of its own: a pattern is not matched from two threads at once.
        const Mask patterns(mask);
        const auto matches = [&patterns](const QString &name) { return patterns.matches(name); };
        QString canonicalFolder; // read once, for the first link met
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        for (std::size_t k = from; k < to; ++k) {
            const Entry &entry = entries[k];
            const char *raw = bytes.data() + entry.offset;
            utf8.resetState();
            const QString name = utf8(QByteArrayView(raw, qsizetype(entry.length)));
            // Name first: it costs no stat call.
            const bool picture = matches(name);
            const CompanionKind kind = CompanionKindOf(
                std::u16string_view(reinterpret_cast<const char16_t *>(name.utf16()), std::size_t(name.size())));
            if (!picture && kind == CompanionKind::None)
                continue;
            // Symbolic links followed; directories, fifos, sockets and devices are no pictures.
            struct stat info;
            if (!entry.plainFile && (::fstatat(::dirfd(dir), raw, &info, 0) != 0 || !S_ISREG(info.st_mode)))
                continue;
            if (utf8.hasError()) {
                half.leftOut.notUtf8 += picture;
                continue;
            }
            if (!picture) {
                half.others.append(name);
                continue;
            }
            struct stat own;
            if (!entry.plainFile && ::fstatat(::dirfd(dir), raw, &own, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISLNK(own.st_mode)) {
                // A link to a picture of this folder would be the same picture twice, and the
                // commit would rename its target from under it.
                if (canonicalFolder.isEmpty())
                    canonicalFolder = QFileInfo(directory).canonicalFilePath();
                const QFileInfo target(QFileInfo(QDir(directory).filePath(name)).canonicalFilePath());
                if (target.absolutePath() == canonicalFolder && matches(target.fileName())) {
                    ++half.leftOut.linksWithin;
                    continue;
                }
            }
            half.part.names.append(name);
            half.pairedPictures = half.pairedPictures || kind != CompanionKind::None;
        }
        makeKeys(half.part, QLocale());
    };
    const std::size_t middle = splitsInTwo(qsizetype(entries.size())) ? entries.size() / 2 : entries.size();
    Half first, second;
    std::thread later;
    std::promise<void> secondKeyed, goOn;
    std::future<void> told = goOn.get_future();
    const bool tellsFirstNames = firstNames.take && firstNames.count > 0;
    if (middle < entries.size()) {
        later = std::thread([&] {
            take(second, middle, entries.size());
            secondKeyed.set_value();
            // Told first names may hold the rest back (see FirstNames::take).
            if (tellsFirstNames)
                told.wait();
            sortPart(second.part);
        });
    }
    take(first, 0, middle);
    if (later.joinable() && tellsFirstNames) {
        // Keys made on both threads: the first names are known before the rest is sorted.
        // Without RAW or video, no listed picture can become another's companion, so they
        // are the listing's start.
        secondKeyed.get_future().wait();
        const qsizetype count = first.part.names.size() + second.part.names.size();
        if (count > firstNames.count && !first.pairedPictures && !second.pairedPictures && !(stop && stop()))
            firstNames.take(firstNamesOf(first.part, second.part, firstNames.count));
    }
    goOn.set_value();
    sortPart(first.part);
    if (later.joinable())
        later.join();
    if (stop && stop())
        return listing;

    listing.names = merged(first.part, second.part);
    listing.leftOut = {first.leftOut.notUtf8 + second.leftOut.notUtf8,
                       first.leftOut.linksWithin + second.leftOut.linksWithin};
    const QStringList others = first.others + second.others;
    if (!others.isEmpty() || first.pairedPictures || second.pairedPictures)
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

void FolderFileList::sortNames(QStringList &names, const QLocale &locale)
{
    const qsizetype middle = splitsInTwo(names.size()) ? names.size() / 2 : names.size();
    SortPart first, second;
    first.names = names.first(middle);
    second.names = names.sliced(middle);
    std::thread later;
    if (!second.names.isEmpty())
        later = std::thread(keyAndSort, std::ref(second), std::cref(locale));
    keyAndSort(first, locale);
    if (later.joinable())
        later.join();
    names = merged(first, second);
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
