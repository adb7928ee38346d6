// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/dropfiles.h"

#include "app/commands/filecommands.h"
#include "platform/files/fileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

DroppedFiles bringFiles(const QStringList &paths, const QString &folder, bool move)
{
    DroppedFiles out;
    for (const QString &path : paths) {
        // The destination keeps the source's own file name.
        const QString name = QFileInfo(path).fileName();
        const QString destination = QDir(folder).filePath(name);
        // Already here: dropping a file on its own folder brings nothing.
        if (QFileInfo(path).absoluteFilePath() == QFileInfo(destination).absoluteFilePath()) {
            // The destination is the file itself, so the drop is reported as the file already
            // existing there.
            out.failures << moveExistsText(destination);
            continue;
        }
        if (move) {
            // A move goes through MoveOneFile, which turns down read-only sources and never
            // replaces a file.
            const MoveOutcome moved = MoveOneFile(path, destination);
            if (moved.status == MoveOutcome::Status::Moved)
                out.arrived << name;
            else
                out.failures << moveMessage(moved);
            continue;
        }
        const FileOpResult copied = copyFileNoReplace(path, destination);
        if (copied)
            out.arrived << name;
        else if (copied.error == EEXIST && copied.failedPath == destination)
            out.failures << moveExistsText(destination);
        else
            out.failures << QCoreApplication::translate("FileCommands", "Copie du fichier %1 impossible : %2")
                                .arg(path, copied.errorText());
    }
    // Each path lands in exactly one of the two lists.
    return out;
}
