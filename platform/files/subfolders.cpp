// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/subfolders.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

QStringList listSubfolders(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') // ".", ".." and hidden folders
            continue;
        // DT_DIR entries are taken without a stat. Links and entries of unknown type are statted
        // through the link (flags 0) relative to the open folder, and any other type is skipped
        // unstatted.
        if (entry->d_type != DT_DIR) {
            // A link, or a file system that does not tell: the target's type decides.
            struct stat info;
            if ((entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
                || ::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISDIR(info.st_mode))
                continue;
        }
        // The reset keeps a bad name from carrying its error into the next one, and hasError()
        // then drops only the names that are not valid UTF-8.
        utf8.resetState();
        const QString name = utf8(QByteArrayView(entry->d_name));
        if (!utf8.hasError())
            names.append(name);
    }
    // Under the C locale the collator uses English. Numeric mode puts "img2" before "img10".
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        // Names equal to the collator, such as "Photos" and "photos", are then ordered by plain
        // QString comparison, so the sort result is fixed.
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
