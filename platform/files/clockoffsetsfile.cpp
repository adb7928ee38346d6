// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/clockoffsetsfile.h"

#include "platform/files/journalfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A few hundred cameras at most; anything larger was not written by us.
constexpr qint64 MaxFileBytes = 256 * 1024;

} // namespace

QString clockOffsetsPath(const QString &folder)
{
    // The file name comes from a SHA-1 of the folder path's encoded bytes, so each distinct path
    // string gets its own file under the journal's clocks folder.
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
    return journalFolder() + "/clocks/"_L1 + QString::fromLatin1(hash) + ".json"_L1;
}

ClockOffsets readClockOffsets(const QString &folder)
{
    const QString path = clockOffsetsPath(folder);
    const QFileInfo info(path);
    // A symlink, a non-regular entry or a file over the size cap yields no offsets rather than an
    // error.
    if (info.isSymLink() || !info.isFile() || info.size() > MaxFileBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most MaxFileBytes are read even if the file grew since the size check; damaged JSON gives
    // an empty object, which has no cameras.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(MaxFileBytes));
    const QJsonObject root = doc.object();
    // The exact folder must be named inside, so another folder's file with a matching hash is
    // ignored.
    if (root.value("folder"_L1).toString() != folder)
        return {};
    ClockOffsets offsets;
    for (const QJsonValue &v : root.value("cameras"_L1).toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonValue seconds = o.value("seconds"_L1);
        if (!seconds.isDouble() || !o.value("name"_L1).isString() || !o.value("serial"_L1).isString())
            continue;
        const double s = seconds.toDouble();
        // Only whole, nonzero seconds within the allowed range are kept: 2.5 or 0 is skipped.
        if (s != std::floor(s) || std::abs(s) > double(MaxClockOffsetSeconds) || s == 0)
            continue;
        // A camera listed twice keeps its last entry.
        offsets[CameraId{o.value("name"_L1).toString().toStdString(),
                         o.value("serial"_L1).toString().toStdString()}] = std::int64_t(s);
    }
    return offsets;
}

bool writeClockOffsets(const QString &folder, const ClockOffsets &offsets, QString *errorText)
{
    const QString path = clockOffsetsPath(folder);
    QJsonArray cameras;
    // Zero offsets are never written; the reader would skip them anyway.
    for (const auto &[camera, seconds] : offsets)
        if (seconds != 0)
            cameras.append(QJsonObject{{"name"_L1, QString::fromStdString(camera.name)},
                                       {"serial"_L1, QString::fromStdString(camera.serial)},
                                       {"seconds"_L1, double(seconds)}});
    // Returns true whether or not a file was there to remove.
    if (cameras.isEmpty()) {
        QFile::remove(path);
        return true;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes beside the file and renames only on commit, so the old file stays whole
    // when any step fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject{{"folder"_L1, folder}, {"cameras"_L1, cameras}}).toJson())
                   < 0
        || !file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}
