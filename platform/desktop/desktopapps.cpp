// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktopapps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

// key -> value of one group of an ini-like desktop file.
using Group = QHash<QString, QString>;

// Reads freedesktop application entries and MIME association lists with a small ini parser, and
// answers three questions: which applications handle a MIME type and in what order, which belong
// to a category, and what argument lists launch an application on some files.
// installedApplications walks each data directory's applications tree, keeps the first file per
// desktop id, and can also return each entry's MimeType and Categories lists. applicationsFor
// merges that with mimeapps.list files read in priority order. commandsFor splits an Exec line
// with splitExec and expands its field codes. Nothing is cached between calls.
QHash<QString, Group> readGroups(const QString &path)
{
    QHash<QString, Group> groups;
    QFile file(path);
    // A missing or unreadable file yields no groups, which callers treat like an empty list, so
    // absent mimeapps.list files need no special case.
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    QString current;
    while (!file.atEnd()) {
        // Lines are trimmed before any test, so indented comments, headers and keys are still
        // recognised; bytes are decoded as UTF-8.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated header name selects the same group again, and its keys overwrite earlier
            // values of the same name.
            current = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq > 0 skips lines with no '=' and lines beginning with one. Keys before the first
        // header are dropped. Only the first '=' splits, so "Exec=a=b" gives key Exec and value
        // "a=b".
        if (eq > 0 && !current.isEmpty())
            groups[current].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return groups;
}

QStringList listOf(const QString &value)
{
    QStringList out;
    // "a;;b; " gives ["a", "b"]: empty items and items of blanks only are both skipped.
    for (const QString &item : value.split(u';', Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            out << item.trimmed();
    return out;
}

QString localized(const Group &entry, const QString &key)
{
    // A default-constructed QLocale is the application's default locale, not DateFormat's regional
    // one.
    const QLocale locale;
    const QString full = locale.name(); // fr_FR
    // For locale de_AT, this tries Name[de_AT], then Name[de], then plain Name.
    for (const QString &k : {key + u'[' + full + u']', key + u'[' + full.section(u'_', 0, 0) + u']'})
        if (entry.contains(k))
            return entry.value(k);
    return entry.value(key);
}

QStringList dataDirs()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // The user's directory comes first, so its entries hide system ones in installedApplications
    // and its lists come first in mimeAppsLists.
    return QStringList{home} + dirs.split(u':', Qt::SkipEmptyParts);
}

QStringList configDirs()
{
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.config");
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    return QStringList{home} + dirs.split(u':', Qt::SkipEmptyParts);
}

// Every installed application by desktop id; a file earlier in the search path hides a
// later one of the same id.
QHash<QString, DesktopApp> installedApplications(QHash<QString, QStringList> *mimeTypes = nullptr,
                                                 QHash<QString, QStringList> *categories = nullptr)
{
    QHash<QString, DesktopApp> apps;
    QSet<QString> seen;
    for (const QString &dir : dataDirs()) {
        const QString root = dir + QStringLiteral("/applications");
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The id is the path below applications with slashes turned to hyphens:
            // kde/foo.desktop becomes kde-foo.desktop.
            const QString id = QDir(root).relativeFilePath(file).replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            // The id is marked seen before the entry is checked, so a hidden or non-application
            // file earlier in the path still hides a same-id entry found later.
            seen.insert(id);
            const Group entry = readGroups(file).value(QStringLiteral("Desktop Entry"));
            if (entry.value(QStringLiteral("Type")) != QLatin1String("Application")
                || entry.value(QStringLiteral("Hidden")) == QLatin1String("true")
                || entry.value(QStringLiteral("Exec")).isEmpty())
                continue;
            const QString tryExec = entry.value(QStringLiteral("TryExec"));
            // TryExec is looked up on PATH and, failing that, taken as a file path; an entry whose
            // TryExec is neither is skipped.
            if (!tryExec.isEmpty() && QStandardPaths::findExecutable(tryExec).isEmpty()
                && !QFileInfo(tryExec).isExecutable())
                continue;
            apps.insert(id, {id, localized(entry, QStringLiteral("Name")), entry.value(QStringLiteral("Exec")),
                             entry.value(QStringLiteral("Icon")), file});
            if (mimeTypes)
                mimeTypes->insert(id, listOf(entry.value(QStringLiteral("MimeType"))));
            if (categories)
                categories->insert(id, listOf(entry.value(QStringLiteral("Categories"))));
        }
    }
    return apps;
}

// The mimeapps.list files, most important first.
QStringList mimeAppsLists()
{
    QStringList desktops;
    // Names are lowercased, so XDG_CURRENT_DESKTOP=KDE:GNOME yields kde-mimeapps.list,
    // gnome-mimeapps.list, then mimeapps.list in each directory.
    for (const QString &d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops << d.toLower();
    QStringList out;
    auto addDir = [&](const QString &dir) {
        for (const QString &d : desktops)
            out << dir + u'/' + d + QStringLiteral("-mimeapps.list");
        out << dir + QStringLiteral("/mimeapps.list");
    };
    // Configuration directories precede the applications directories of the data paths, and within
    // each the user's comes before the system's.
    for (const QString &dir : configDirs())
        addDir(dir);
    for (const QString &dir : dataDirs())
        addDir(dir + QStringLiteral("/applications"));
    return out;
}

// A desktop entry's Exec line split into arguments: blanks separate them, double quotes
// group, and inside quotes a backslash escapes " ` $ and \.
bool splitExec(const QString &exec, QStringList &out)
{
    QString arg;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                // Inside quotes a backslash takes the next character literally, whatever it is.
                arg += exec[++i];
            } else {
                arg += c;
            }
        } else if (c == u'"') {
            // A quote opens or continues an argument, so a"b c" gives one word "ab c", and "" on
            // its own gives an empty argument.
            quoted = inArg = true;
        } else if (c == u' ' || c == u'\t') {
            if (inArg)
                out << arg;
            arg.clear();
            inArg = false;
        } else {
            // Outside quotes the escapes are the desktop entry format's own: "\\s" and the like.
            arg += c;
            inArg = true;
        }
    }
    // An unclosed quote fails the whole line, and so does a line of blanks only, which yields no
    // words.
    if (quoted)
        return false;
    if (inArg)
        out << arg;
    return !out.isEmpty();
}

} // namespace

QList<DesktopApp> applicationsFor(const QString &mimeType)
{
    QHash<QString, QStringList> declared;
    const QHash<QString, DesktopApp> apps = installedApplications(&declared);
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(mimeType);
    // The type list starts with the canonical name when Qt knows the type, or the name as given
    // otherwise. It then takes every ancestor except application/octet-stream, followed by the
    // aliases.
    QStringList types{type.isValid() ? type.name() : mimeType};
    for (const QString &parent : type.allAncestors())
        if (parent != QLatin1String("application/octet-stream"))
            types << parent;
    if (type.isValid())
        types << type.aliases();

    QStringList defaults, added, removed;
    // Lists are read most important first, and each list is checked for every type in turn;
    // defaults build up in that order, so the first installed one met wins below.
    for (const QString &list : mimeAppsLists()) {
        const QHash<QString, Group> groups = readGroups(list);
        for (const QString &t : types) {
            defaults << listOf(groups.value(QStringLiteral("Default Applications")).value(t));
            // A list lower down adds only what a list above did not take away.
            for (const QString &id : listOf(groups.value(QStringLiteral("Added Associations")).value(t)))
                if (!removed.contains(id))
                    added << id;
            // Removals from every list also keep the id out of the final order, through the check
            // in take.
            removed << listOf(groups.value(QStringLiteral("Removed Associations")).value(t));
        }
    }
    QStringList order;
    auto take = [&](const QString &id) {
        // A default the user removed is no default either.
        if (apps.contains(id) && !order.contains(id) && !removed.contains(id))
            order << id;
    };
    for (const QString &id : defaults)
        if (apps.contains(id)) { // the first installed default only
            take(id);
            break;
        }
    for (const QString &id : added)
        take(id);
    QStringList rest;
    // Every installed application declaring any of the types; declared holds only ids that were
    // kept as installed, and take skips those already placed.
    for (auto it = declared.cbegin(); it != declared.cend(); ++it)
        for (const QString &t : types)
            if (it.value().contains(t)) {
                rest << it.key();
                break;
            }
    std::sort(rest.begin(), rest.end(), [&](const QString &a, const QString &b) {
        // Sorting by localized name uses the user's collation, so the tail of the list reads
        // alphabetically.
        return QString::localeAwareCompare(apps[a].name, apps[b].name) < 0;
    });
    for (const QString &id : rest)
        take(id);
    QList<DesktopApp> out;
    for (const QString &id : order)
        out << apps[id];
    return out;
}

std::optional<DesktopApp> defaultApplicationFor(const QString &mimeType)
{
    // Rereads every file through applicationsFor; an empty result gives nullopt.
    const QList<DesktopApp> apps = applicationsFor(mimeType);
    if (apps.isEmpty())
        return std::nullopt;
    return apps.first();
}

QList<DesktopApp> applicationsIn(const QString &category)
{
    QHash<QString, QStringList> categories;
    const QHash<QString, DesktopApp> apps = installedApplications(nullptr, &categories);
    QList<DesktopApp> out;
    for (auto it = apps.cbegin(); it != apps.cend(); ++it)
        if (categories.value(it.key()).contains(category))
            out << it.value();
    std::sort(out.begin(), out.end(),
              [](const DesktopApp &a, const DesktopApp &b) { return QString::localeAwareCompare(a.name, b.name) < 0; });
    return out;
}

QList<QStringList> commandsFor(const DesktopApp &app, const QStringList &files)
{
    QStringList words;
    if (!splitExec(app.exec, words))
        return {};
    QStringList uris;
    for (const QString &f : files)
        uris << QUrl::fromLocalFile(f).toString(QUrl::FullyEncoded);
    bool single = false;
    for (const QString &w : words)
        single = single || w.contains(QLatin1String("%f")) || w.contains(QLatin1String("%u"));
    // One command per file for a program that takes one; a single one otherwise.
    const qsizetype runs = single && files.size() > 1 ? files.size() : 1;
    QList<QStringList> commands;
    for (qsizetype run = 0; run < runs; ++run) {
        QStringList argv;
        for (const QString &w : words) {
            // %F and %U count only as whole words; each file becomes its own argument, and an
            // empty files list adds nothing.
            if (w == QLatin1String("%F")) {
                argv << files;
                continue;
            }
            if (w == QLatin1String("%U")) {
                argv << uris;
                continue;
            }
            if (w == QLatin1String("%i")) {
                if (!app.icon.isEmpty())
                    argv << QStringLiteral("--icon") << app.icon;
                continue;
            }
            QString out;
            bool dropped = false;
            for (qsizetype i = 0; i < w.size(); ++i) {
                // A '%' as the last character of a word is kept literally.
                if (w[i] != u'%' || i + 1 >= w.size()) {
                    out += w[i];
                    continue;
                }
                const QChar code = w[++i];
                switch (code.unicode()) {
                case '%': out += u'%'; break;
                case 'f':
                    // With no file for this run, %f has nothing to stand for, so the word is
                    // marked to drop.
                    if (run < files.size()) out += files[run]; else dropped = true;
                    break;
                case 'u':
                    if (run < uris.size()) out += uris[run]; else dropped = true;
                    break;
                case 'c': out += app.name; break;
                case 'k': out += app.file; break;
                default: break; // deprecated or unknown codes are removed
                }
            }
            // A word that was only a field code with nothing to stand for goes.
            if (!dropped && !(out.isEmpty() && !w.isEmpty()))
                argv << out;
        }
        commands << argv;
    }
    return commands;
}
