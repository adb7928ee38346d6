#include "commitorder.h"

#include "fileops.h"
#include "folderfilelist.h"
#include "naming.h"

#include <QDir>

void commitOrder(ThumbList &list, const FolderFileList &listing, const CommitReport &report)
{
    const int n = int(list.size());
    const int digits = PositionDigits(n);
    const QDir folder = QDir::current();
    for (int p = 0; p < n; ++p) {
        std::u16string &entry = list[std::size_t(p)].name;
        const QString name = QString::fromStdU16String(entry);
        const QString renamed = QString::fromStdU16String(OrderPrefix(p, digits) + entry);
        const int listed = listing.IndexOf(name);
        if (listed < 0) {
            report.failed(QStringLiteral("Erreur en renommant ") + name);
        } else {
            const QString old = listing.at(listed);
            if (renameNoReplace(folder.filePath(old), folder.filePath(renamed)))
                entry = renamed.toStdU16String();
            else
                report.failed(QStringLiteral("Erreur en renommant ") + old + QStringLiteral(" en ") + renamed);
        }
        report.progressed(p);
    }
}
