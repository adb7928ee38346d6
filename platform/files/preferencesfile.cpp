// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/preferencesfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr qint64 MaxFileBytes = 64 * 1024;

// Pairs an INI key with the PictureOptions flag it sets, through a pointer to member, so reading
// and writing go through one table. A key need not match its member's name: "companions" sets
// companionsFollow.
struct Switch
{
    const char *key;
    bool PictureOptions::*member;
};

// The order here is the order in which writePreferences writes the lines.
constexpr Switch Switches[] = {
    {"upright", &PictureOptions::upright},
    {"embeddedThumbnails", &PictureOptions::embeddedThumbnails},
    {"sharedCache", &PictureOptions::sharedCache},
    {"extraFormats", &PictureOptions::extraFormats},
    {"companions", &PictureOptions::companionsFollow},
};

} // namespace

QString preferencesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/orvalis/preferences.ini");
}

PictureOptions readPreferences(const QString &path)
{
    PictureOptions options;
    // Looked at first: a FIFO must not be opened, a folder is no file of ours.
    const QFileInfo info(path);
    // A file that grows after this check is still capped by the read below, which takes at most
    // MaxFileBytes.
    if (!info.isFile() || info.size() > MaxFileBytes)
        return options;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return options;
    const QByteArray text = file.read(MaxFileBytes);
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype equals = line.indexOf('=');
        // Lines with no '=' are skipped, and so are lines starting with '=', whose key is empty.
        // "#upright=true" gives the key "#upright", which matches no switch.
        if (equals <= 0)
            continue; // blank, comment, section or damage
        const QByteArray key = line.left(equals).trimmed();
        // Only the value is lowercased, so "upright=TRUE" sets the switch. The key comparison
        // keeps case, so "Upright=true" is ignored.
        const QByteArray value = line.mid(equals + 1).trimmed().toLower();
        // When a key appears twice, the last valid value wins, and an invalid value leaves the
        // earlier one in place.
        for (const Switch &s : Switches) {
            if (key != s.key)
                continue;
            if (value == "true" || value == "1")
                options.*s.member = true;
            else if (value == "false" || value == "0")
                options.*s.member = false;
        }
    }
    return options;
}

SettingsWriteResult writePreferences(const QString &path, const PictureOptions &options)
{
    // The section line is written, but reading skips it like any line without '='.
    QByteArray text = "[Images]\n";
    for (const Switch &s : Switches)
        text += QByteArray(s.key) + '=' + (options.*s.member ? "true" : "false") + '\n';

    QDir().mkpath(QFileInfo(path).absolutePath()); // a failure shows at the open
    return writeWholeFile(path, text);
}
