// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/foldersheet.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>

// BusyFlag is one boolean and not a counter, so a second BeginBusy before EndBusy changes nothing
// more than the first and one EndBusy releases both.
void FolderSheet::BeginBusy()
{
    BusyFlag = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void FolderSheet::EndBusy()
{
    // Pops every override cursor, not just the wait one, so a move's pointing hand left on the
    // stack goes too; dropOn counts on this to restore the default cursor.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    BusyFlag = false;
}

QString FolderSheet::nameAt(int index) const
{
    // A position outside the sheet, such as -1 for no current cell, gives an empty name instead of
    // reading thumbList.
    if (index < 0 || index >= Sheet.count())
        return {};
    return QString::fromStdU16String(Sheet.thumbList[std::size_t(index)].name);
}

QString FolderSheet::infoText(int index) const
{
    const QString unit = QCoreApplication::translate("FolderSheet", "Ko");
    return QString::fromStdU16String(Sheet.InfoText(index, unit.toStdU16String()));
}

QString FolderSheet::pathOf(const QString &name) const
{
    return QDir(CurrentFolder).filePath(name);
}

QStringList FolderSheet::sheetNames() const
{
    QStringList names;
    names.reserve(Sheet.count());
    for (const ThumbItem &item : Sheet.thumbList)
        names << QString::fromStdU16String(item.name);
    return names;
}

