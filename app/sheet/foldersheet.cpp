#include "app/sheet/foldersheet.h"

#include <QDir>
#include <QCursor>
#include <QGuiApplication>

void FolderSheet::BeginBusy()
{
    BusyFlag = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void FolderSheet::EndBusy()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    BusyFlag = false;
}

QString FolderSheet::nameAt(int index) const
{
    if (index < 0 || index >= Sheet.count())
        return {};
    return QString::fromStdU16String(Sheet.thumbList[std::size_t(index)].name);
}

QString FolderSheet::pathOf(const QString &name) const
{
    return QDir(CurrentFolder).filePath(name);
}

QStringList FolderSheet::sheetPaths() const
{
    QStringList paths;
    paths.reserve(Sheet.count());
    const QDir folder(CurrentFolder);
    for (const ThumbItem &item : Sheet.thumbList)
        paths << folder.filePath(QString::fromStdU16String(item.name));
    return paths;
}
