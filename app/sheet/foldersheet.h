// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/thumblist.h"
#include "platform/files/folderfilelist.h"

#include <QString>
#include <QStringList>

#include <limits>

// The shown folder's state, shared by reference between the main window's parts: the sheet's
// lists, the folder's listing and the flags that keep the handlers from stepping on each
// other. The rules on the lists live in ThumbSheet; this only holds them together.
// Window thread only.
struct FolderSheet
{
    ThumbSheet Sheet;
    FolderFileList FileList;
    // The folder whose pictures the sheet shows: the one source of it. Every name of the
    // sheet is resolved against it; the process never changes its working directory.
    QString CurrentFolder;
    bool PendingMoves = false; // the sheet's order differs from the files' names
    bool BusyFlag = false; // a command or a build holds the sheet
    bool CancelFlag = false; // Esc during a load
    int MoveSource = -1;
    int MoveTarget = -1;
    // The cells whose thumbnails keep their pixels: the view's rows and a margin around
    // them. The others are built all the same (and stay valid items) without pixels.
    int KeptFirst = 0;
    int KeptLast = std::numeric_limits<int>::max();
    bool keepsPixels(int index) const { return index >= KeptFirst && index <= KeptLast; }

    // Holds the sheet with the wait cursor; one flag, not a counter.
    void BeginBusy();
    void EndBusy();

    QString nameAt(int index) const;
    // The item's size and picture size for the status bar, in the interface's language.
    QString infoText(int index) const;
    // The names of every item, in sheet order.
    QStringList sheetNames() const;
    // The full path of a sheet file name, in the sheet's folder.
    QString pathOf(const QString &name) const;
};
