#pragma once

#include "core/thumblist.h"
#include "platform/files/folderfilelist.h"

#include <QString>
#include <QStringList>

// The shown folder's state, shared by reference between the main window's parts: the sheet's
// lists, the folder's listing and the flags that keep the handlers from stepping on each
// other. The rules on the lists live in ThumbSheet; this only holds them together.
// Window thread only.
struct FolderSheet
{
    ThumbSheet Sheet;
    FolderFileList FileList;
    // The folder whose pictures the sheet shows. Every file of the sheet is resolved
    // against it, never against the process's current directory, which the tree may have
    // moved on after a refused folder change.
    QString CurrentFolder;
    bool PendingMoves = false; // the sheet's order differs from the files' names
    bool BusyFlag = false; // a command or a build holds the sheet
    bool BuildingFlag = false;
    bool CancelFlag = false; // Esc during a load
    int MoveSource = -1;
    int MoveTarget = -1;

    // Holds the sheet with the wait cursor; one flag, not a counter.
    void BeginBusy();
    void EndBusy();

    QString nameAt(int index) const;
    // The full path of a sheet file name, in the sheet's folder.
    QString pathOf(const QString &name) const;
    // The full paths of every item, in sheet order.
    QStringList sheetPaths() const;
};
