// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small fixtures shared by the Qt tests: files and pictures made on the spot.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A w x h picture of one colour, in the format its extension names. Qt reads GIF but does
// not write it, so GIFs go through ImageMagick.
inline bool makePicture(const QString &path, int w, int h, const QColor &colour = Qt::darkGreen)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    if (!path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
        return image.save(path);
    const QString png = path + QStringLiteral(".png");
    const bool ok = image.save(png) && QProcess::execute(QStringLiteral("convert"), {png, path}) == 0;
    QFile::remove(png);
    return ok;
}
