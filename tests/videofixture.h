// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small video clips made by ffmpeg (scripts/install-deps.sh installs it) from its own
// generated sources, for the tests of videos on the sheet.

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace videofixture {

// Runs ffmpeg quietly with `arguments`; true when it wrote its output.
inline bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffmpeg"),
                  QStringList {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                               QStringLiteral("-y")}
                          + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// The encoder that suits a clip's container.
inline QStringList encoderFor(const QString &path)
{
    if (path.endsWith(QLatin1String(".webm")))
        return {QStringLiteral("-c:v"), QStringLiteral("libvpx"), QStringLiteral("-b:v"), QStringLiteral("200k")};
    if (path.endsWith(QLatin1String(".avi")))
        return {QStringLiteral("-c:v"), QStringLiteral("mpeg4")};
    return {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast")};
}

// A ten-second width x height clip at 10 frames a second, a key frame every half second:
// red for its first half second, green (lime) up to its second second, then blue. The frame at
// a tenth of its length is green.
inline bool makeColourClip(const QString &path, int width, int height, const QStringList &extra = {})
{
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    const QString graph = QStringLiteral("color=c=red:s=%1:r=10:d=0.5[a];color=c=lime:s=%1:r=10:d=1.5[b];"
                                         "color=c=blue:s=%1:r=10:d=8[c];"
                                         "[a][b][c]concat=n=3:v=1:a=0,format=yuv420p[v]")
                                  .arg(size);
    return ffmpeg(QStringList {QStringLiteral("-filter_complex"), graph, QStringLiteral("-map"), QStringLiteral("[v]")}
                  + encoderFor(path) + QStringList {QStringLiteral("-g"), QStringLiteral("5")} + extra
                  + QStringList {path});
}

// A one-second clip of `still`, in the container its extension names.
inline bool makeStillClip(const QString &path, const QImage &still)
{
    const QString source = path + QStringLiteral(".source.png");
    if (!still.save(source, "png"))
        return false;
    // ffmpeg writes a bare MPEG-4 stream under .m4v; cameras write MP4.
    const QStringList container = path.endsWith(QLatin1String(".m4v"))
            ? QStringList {QStringLiteral("-f"), QStringLiteral("mp4")}
            : QStringList();
    const bool made = ffmpeg(QStringList {QStringLiteral("-loop"), QStringLiteral("1"), QStringLiteral("-i"), source,
                                          QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-r"),
                                          QStringLiteral("5"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}
                             + encoderFor(path) + container + QStringList {path});
    QFile::remove(source);
    return made;
}

// A one-second clip of ffmpeg's test pattern.
inline bool makeTestClip(const QString &path, int width, int height)
{
    return ffmpeg(QStringList {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc=size=%1x%2:rate=10:duration=1").arg(width).arg(height),
                               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}
                  + encoderFor(path) + QStringList {path});
}

} // namespace videofixture
