#include "platform/files/folderfilelist.h"

#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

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

    std::sort(m_names.begin(), m_names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names equal but for case still need a fixed order.
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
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
    // The list is sorted case-insensitively first, so names equal but for case sit together
    // and a binary search finds the first of them; commits look up every name of a folder.
    const auto first = std::lower_bound(m_names.cbegin(), m_names.cend(), name, [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    if (first == m_names.cend() || QString::compare(*first, name, Qt::CaseInsensitive) != 0)
        return -1;
    // Linux lets Photo.jpg and photo.jpg live side by side: the exact name is the file
    // meant, the case-blind match only stands in when there is none.
    for (auto it = first; it != m_names.cend() && QString::compare(*it, name, Qt::CaseInsensitive) == 0; ++it) {
        if (*it == name)
            return int(it - m_names.cbegin());
    }
    return int(first - m_names.cbegin());
}

std::vector<std::u16string> FolderFileList::namesU16() const
{
    std::vector<std::u16string> result;
    result.reserve(m_names.size());
    for (const QString &name : m_names)
        result.push_back(name.toStdU16String());
    return result;
}
