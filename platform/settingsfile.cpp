/*
 * Reads and writes a three-line settings file: a header line, the current folder, then the move
 * folder. Reading looks at no more than the first three lines and removes a UTF-8 byte-order mark
 * only from the first one. It then reports a file that cannot be opened or read, one whose first
 * line is not the header, or the two folders. Writing goes through QSaveFile, so the old file is
 * replaced only once the whole new content has been written and committed.
 */
#include "settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

constexpr char Header[] = "[Orvalis]";
constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
// The header plus the two folders; any later lines are never read.
constexpr int LinesRead = 3;

// readLine() keeps the line ending, so "\n" and then "\r" are chopped; LF and CRLF files read the
// same, and so does a last line with no ending.
QString lineText(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    // fromUtf8() would drop a leading byte-order mark from any line; only line 1 may carry one.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(line);
}

} // namespace

SettingsReadResult readSettingsFile(const QString &path)
{
    SettingsReadResult result;
    // A dangling symlink counts as missing too: there is nothing to read.
    if (!QFileInfo::exists(path))
        return result;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = SettingsReadResult::Status::ReadError;
        result.errorText = file.errorString();
        return result;
    }

    // Only the first lines matter, so a stray huge file is not read whole.
    QStringList lines;
    // A missing file returned earlier with the result left as constructed; from here on the file
    // exists and is open.
    while (lines.size() < LinesRead && !file.atEnd()) {
        QByteArray line = file.readLine();
        if (file.error() != QFileDevice::NoError)
            break;
        // lines.isEmpty() means this is the first line. sizeof counts the terminating zero, so 3
        // bytes are removed.
        if (lines.isEmpty() && line.startsWith(Utf8Bom))
            line.remove(0, int(sizeof(Utf8Bom) - 1));
        lines.append(lineText(line));
    }
    // A read error part way through drops the lines already read and reports only the error.
    if (file.error() != QFileDevice::NoError) {
        result.status = SettingsReadResult::Status::ReadError;
        result.errorText = file.errorString();
        return result;
    }

    // An empty file has no lines, so it is accepted as Ok with both folders empty.
    if (!lines.isEmpty() && lines.first() != QLatin1String(Header)) {
        result.status = SettingsReadResult::Status::Incorrect;
        return result;
    }
    result.status = SettingsReadResult::Status::Ok;
    // value() gives an empty string for a missing line: a file holding only the header reads as Ok
    // with no folders.
    result.currentFolder = lines.value(1);
    result.moveFolder = lines.value(2);
    return result;
}

// Always CRLF endings and UTF-8 without a byte-order mark, which readSettingsFile reads back line
// for line.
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

    SettingsWriteResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.errorText = file.errorString();
        return result;
    }
    // A short write discards the temporary file, so the existing settings stay untouched.
    if (file.write(data) != data.size()) {
        result.errorText = file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.errorText = file.errorString();
        return result;
    }
    // ok is set only after commit() has put the new file in place.
    result.ok = true;
    return result;
}
