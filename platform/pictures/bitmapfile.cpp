// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/bitmapfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

bool writeBitmapFile(const QImage &picture, const QString &path, QString &error)
{
    // Makes the parent folder. A folder that cannot be made shows up as the open failure below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QCoreApplication::translate("BitmapFile", "Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString());
        return false;
    }
    // Qt writes every picture without a palette as 24 bits a pixel.
    QImageWriter writer(&file, "bmp");
    // The RGB888 conversion drops any alpha. The commit happens only after the writer succeeded.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)) || !file.commit()) {
        error = QCoreApplication::translate("BitmapFile", "Impossible d'écrire le fichier %1 : %2")
                    .arg(path, writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString());
        return false;
    }
    return true;
}
