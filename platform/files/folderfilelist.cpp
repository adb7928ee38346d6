#include "platform/files/folderfilelist.h"

#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <vector>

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

void FolderFileList::setMask(const QString &mask)
{
    m_mask = mask;
    m_patterns.clear();
    const QStringList parts = mask.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        m_patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                             QRegularExpression::CaseInsensitiveOption));
    }
    update();
}

QString FolderFileList::mask() const
{
    return m_mask;
}

void FolderFileList::setDirectory(const QString &path)
{
    m_directory = path;
    update();
}

QString FolderFileList::directory() const
{
    return m_directory;
}

bool FolderFileList::matchesMask(const QString &name) const
{
    return std::any_of(m_patterns.cbegin(), m_patterns.cend(),
                       [&name](const QRegularExpression &re) { return re.match(name).hasMatch(); });
}

void FolderFileList::update()
{
    m_names.clear();
    m_exact.clear();
    m_folded.clear();
    // An empty path names no folder; QDir would take it as the working folder.
    if (m_directory.isEmpty())
        return;

    // System and Hidden so that nothing is filtered out by Qt; the checks below decide.
    QDirIterator it(m_directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        // Name first: it costs no stat call.
        if (!matchesMask(name))
            continue;
        // isFile() follows symlinks and is false for directories, fifos, sockets and devices.
        if (!it.fileInfo().isFile())
            continue;
        m_names.append(name);
    }

    sortNames(m_names);
    m_exact.reserve(m_names.size());
    m_folded.reserve(m_names.size());
    for (int i = 0; i < int(m_names.size()); ++i) {
        m_exact.insert(m_names[i], i);
        const QString folded = m_names[i].toCaseFolded();
        if (!m_folded.contains(folded))
            m_folded.insert(folded, i);
    }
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
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One key per name: a folder of thousands is sorted without a collation per comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        keys.push_back(collator.sortKey(collationText(name)));
    std::vector<int> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
        return c != 0 ? c < 0 : names[a] < names[b];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const int i : order)
        sorted.append(names[i]);
    names = std::move(sorted);
}

const QStringList &FolderFileList::names() const
{
    return m_names;
}

int FolderFileList::count() const
{
    return int(m_names.size());
}

QString FolderFileList::at(int i) const
{
    return m_names.value(i);
}

int FolderFileList::IndexOf(const QString &name) const
{
    // Linux lets Photo.jpg and photo.jpg live side by side: the exact name is the file meant,
    // the case-blind match only stands in when there is none.
    if (const auto exact = m_exact.constFind(name); exact != m_exact.cend())
        return *exact;
    return m_folded.value(name.toCaseFolded(), -1);
}

std::vector<std::u16string> FolderFileList::namesU16() const
{
    std::vector<std::u16string> result;
    result.reserve(m_names.size());
    for (const QString &name : m_names)
        result.push_back(name.toStdU16String());
    return result;
}
