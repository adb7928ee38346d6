// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/calendarupdater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {

const QString ServiceName = QStringLiteral("orvalis-calendar.service");
const QString TimerName = QStringLiteral("orvalis-calendar.timer");

QString configHome()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(config) ? config : QDir::homePath() + QStringLiteral("/.config");
}

// One word of a systemd command line: quoted, with its quotes, backslashes and the
// specifier sign escaped.
QString systemdWord(QString word)
{
    // Backslashes are doubled first, so those added for quotes are not doubled again; a `%`,
    // systemd's specifier sign, becomes `%%`.
    word.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).replace(u'%', QStringLiteral("%%"));
    return u'"' + word + u'"';
}

// One argument of a desktop entry's Exec key (its own quoting rules).
QString desktopWord(QString word)
{
    // Two levels of escaping: a backslash becomes four and a quote, backtick or dollar sign gets
    // two in front, since the key's value is unescaped before the quoted argument is read; `%`,
    // the field code sign, becomes `%%`.
    word.replace(u'\\', QStringLiteral("\\\\\\\\"))
        .replace(u'"', QStringLiteral("\\\\\""))
        .replace(u'`', QStringLiteral("\\\\`"))
        .replace(u'$', QStringLiteral("\\\\$"))
        .replace(u'%', QStringLiteral("%%"));
    return u'"' + word + u'"';
}

// QSaveFile writes beside the target and replaces it only on commit, so a failure leaves any
// previous file whole.
bool writeWhole(const QString &path, const QString &text, QString &error)
{
    // Its result is not checked: a folder that could not be made shows up as the open failing
    // below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    error = QCoreApplication::translate("CalendarUpdater", "Impossible d'enregistrer le fichier %1 : %2").arg(path, file.errorString());
    return false;
}

int runSystemctl(const QStringList &arguments)
{
    QProcess process;
    // `--user` always goes first, so callers pass only the subcommand and its arguments.
    process.start(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + arguments);
    // Five seconds to start and thirty to finish; a process still running after that is killed and
    // reaped, and the result is -1.
    if (!process.waitForStarted(5000))
        return -1;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // A crash also gives -1; a normal exit passes its code through unchanged, including non-zero
    // ones.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// The program's path is quoted for systemd, so spaces and quotes in it survive.
QString calendarServiceText(const QString &program)
{
    return QStringLiteral("[Unit]\n"
                          "Description=Orvalis calendar wallpaper of the day\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "ExecStart=%1 --apply-calendar\n")
        .arg(systemdWord(program));
}

// The service is named through the timer's Unit= key.
QString calendarTimerText()
{
    return QStringLiteral("[Unit]\n"
                          "Description=Orvalis calendar wallpaper kept current\n"
                          "\n"
                          "[Timer]\n"
                          "OnCalendar=daily\n"
                          "Persistent=true\n"
                          "Unit=%1\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(ServiceName);
}

// Exec uses the desktop entry quoting, which differs from systemd's.
QString calendarAutostartText(const QString &program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvalis calendar\n"
                          "Comment=Keeps the calendar wallpaper current\n"
                          "Exec=%1 --apply-calendar\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(desktopWord(program));
}

// An empty Systemctl falls back to running the real systemctl.
CalendarUpdater::CalendarUpdater(QString program, Systemctl systemctl)
    : m_program(std::move(program))
    , m_systemctl(systemctl ? std::move(systemctl) : Systemctl(runSystemctl))
{
}

QString CalendarUpdater::unitFolder()
{
    return configHome() + QStringLiteral("/systemd/user");
}

QString CalendarUpdater::autostartPath()
{
    return configHome() + QStringLiteral("/autostart/orvalis-calendar.desktop");
}

bool CalendarUpdater::isInstalled() const
{
    // Only the presence of either file is checked; systemd is not asked whether the timer is
    // enabled.
    return QFile::exists(QDir(unitFolder()).filePath(TimerName)) || QFile::exists(autostartPath());
}

bool CalendarUpdater::install(Way &way, QString &error)
{
    // No user manager (a session without systemd, a container): the session start runs it.
    if (m_systemctl({QStringLiteral("show-environment")}) != 0) {
        // Any non-zero result, -1 included when systemctl cannot start, chooses the autostart
        // entry.
        way = Way::Autostart;
        return writeWhole(autostartPath(), calendarAutostartText(m_program), error);
    }
    way = Way::Timer;
    // The service is written before the timer, and a failure on it stops before the timer file
    // exists.
    const QDir units(unitFolder());
    if (!writeWhole(units.filePath(ServiceName), calendarServiceText(m_program), error)
        || !writeWhole(units.filePath(TimerName), calendarTimerText(), error))
        return false;
    // The reload comes first so the manager sees the new files; if it fails, enabling is not
    // tried.
    if (m_systemctl({QStringLiteral("daemon-reload")}) != 0
        || m_systemctl({QStringLiteral("enable"), QStringLiteral("--now"), TimerName}) != 0) {
        error = QCoreApplication::translate("CalendarUpdater", "Le minuteur %1 n'a pas pu être activé par systemd").arg(TimerName);
        return false;
    }
    return true;
}

// Both forms are looked for, so leftovers from either way are removed.
bool CalendarUpdater::remove(QString &error)
{
    const QDir units(unitFolder());
    bool ok = true;
    if (QFile::exists(units.filePath(TimerName))) {
        // A manager gone meanwhile cannot run the timer any more: the files going is enough.
        if (m_systemctl({QStringLiteral("disable"), QStringLiteral("--now"), TimerName}) > 0)
            ok = false;
        // The unit files go even when disabling failed, and the reload's own result is not
        // checked.
        QFile::remove(units.filePath(TimerName));
        QFile::remove(units.filePath(ServiceName));
        m_systemctl({QStringLiteral("daemon-reload")});
    }
    // The autostart entry is handled apart from the timer, and only a failed removal counts as an
    // error.
    if (QFile::exists(autostartPath()) && !QFile::remove(autostartPath()))
        ok = false;
    // One general message, whichever part failed.
    if (!ok)
        error = QCoreApplication::translate("CalendarUpdater", "La mise à jour automatique du calendrier n'a pas pu être entièrement retirée");
    return ok;
}
