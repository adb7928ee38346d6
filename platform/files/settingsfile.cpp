// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/settingsfile.h"

#include "platform/files/posixio.h"
#include "platform/files/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char Header[] = "[Orvalis]";
constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
constexpr int LinesRead = 3;
// Far beyond any folder path; a longer line is not a settings file of ours.
constexpr qsizetype MaxLineBytes = 64 * 1024;
// Enough for LinesRead lines of MaxLineBytes, their CR LF ends and a byte-order mark, so
// that a line cut off here is always one too long.
constexpr qsizetype MaxReadBytes = LinesRead * (MaxLineBytes + 2) + 3;

QString lineText(const QByteArray &line)
{
    // fromUtf8() would drop a leading byte-order mark from any line; only line 1 may carry one.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(line);
}

SettingsReadResult readError(int error)
{
    SettingsReadResult result;
    result.status = SettingsReadResult::Status::ReadError;
    result.errorText = systemErrorText(error);
    return result;
}

SettingsReadResult incorrect()
{
    SettingsReadResult result;
    result.status = SettingsReadResult::Status::Incorrect;
    return result;
}

// Reads at most `limit` bytes from the start of fd; 0 or the errno of the failed read.
int readHead(int fd, qsizetype limit, QByteArray *data)
{
    *data = QByteArray(limit, Qt::Uninitialized);
    const ssize_t done = posixio::readAll(fd, data->data(), size_t(limit));
    if (done < 0)
        return errno;
    data->truncate(qsizetype(done));
    return 0;
}

} // namespace

SettingsReadResult readSettingsFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening: a FIFO must not be opened for reading at all, and nothing
    // but a regular file is one of ours. A dangling symlink counts as missing: there is
    // nothing to read.
    struct stat info;
    if (native.isEmpty() || ::stat(native.constData(), &info) != 0) {
        const int error = native.isEmpty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR)
            return {};
        return readError(error);
    }
    if (!S_ISREG(info.st_mode))
        return incorrect();

    // O_NONBLOCK in case a FIFO took the name since the stat; the fstat then turns it down.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? SettingsReadResult() : readError(errno);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0)
        return readError(errno);
    if (!S_ISREG(info.st_mode))
        return incorrect();

    // Only the first lines matter, so a stray huge file is not read whole.
    QByteArray head;
    if (const int error = readHead(fd, MaxReadBytes, &head))
        return readError(error);
    if (head.startsWith(Utf8Bom))
        head.remove(0, qsizetype(sizeof(Utf8Bom) - 1));

    QStringList lines;
    qsizetype at = 0;
    while (lines.size() < LinesRead && at < head.size()) {
        const qsizetype end = head.indexOf('\n', at);
        const qsizetype next = end < 0 ? head.size() : end + 1;
        QByteArray line = head.mid(at, next - at);
        at = next;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > MaxLineBytes)
            return incorrect();
        lines.append(lineText(line));
    }

    if (!lines.isEmpty() && lines.first() != QLatin1String(Header))
        return incorrect();
    SettingsReadResult result;
    result.status = SettingsReadResult::Status::Ok;
    result.currentFolder = lines.value(1);
    result.moveFolder = lines.value(2);
    return result;
}

QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvalis/")
           + QLatin1String(SettingsFileName);
}

SettingsWriteResult writeSettingsFile(const QString &path, const QString &currentFolder,
                                      const QString &moveFolder)
{
    QByteArray data;
    data += Header;
    data += "\r\n";
    data += currentFolder.toUtf8();
    data += "\r\n";
    data += moveFolder.toUtf8();
    data += "\r\n";

    QDir().mkpath(QFileInfo(path).absolutePath()); // a failure shows at the open
    return writeWholeFile(path, data);
}

SettingsWriteResult writeWholeFile(const QString &path, const QByteArray &data)
{
    SettingsWriteResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.errorText = file.errorString();
        return result;
    }
    if (file.write(data) != data.size()) {
        result.errorText = file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.errorText = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}
