// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktopbackend.h"

#include "platform/desktop/desktopportal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Applies and reads back the desktop wallpaper and background colour through whatever the session
// offers. forSession picks a desktop back-end from XDG_CURRENT_DESKTOP and wraps it in
// PortalBackend, which tries the wallpaper portal before delegating. GSettingsBackend drives
// gsettings, PlasmaBackend and XfceBackend call their desktop's tools, and RecordBackend keeps an
// ini file of the last values and may call feh or xwallpaper. Every external program goes through
// run, which finds it on PATH, waits at most CommandTimeoutMs, and turns a missing program, a
// timeout or a failure into a user message.
constexpr int CommandTimeoutMs = 10000;

struct CommandResult
{
    // True only when the program was found, finished within the timeout, exited normally and
    // returned code 0.
    bool ok = false;
    QString output; // standard output, trimmed
    QString error; // French, for the user
};

CommandResult run(const QString &program, const QStringList &arguments)
{
    CommandResult result;
    // An absent program fails at once with a message naming it; arguments go to QProcess as a
    // list, with no shell in between.
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        result.error = QCoreApplication::translate("DesktopBackend", "Le programme %1 est introuvable.").arg(program);
        return result;
    }
    QProcess process;
    process.start(found, arguments);
    // On timeout the process is killed and waited for again before returning, so a hung program
    // blocks the caller for at least ten seconds.
    if (!process.waitForFinished(CommandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.error = QCoreApplication::translate("DesktopBackend", "Le programme %1 ne répond pas.").arg(program);
        return result;
    }
    // Output is kept even when the exit check below fails; on failure the message carries trimmed
    // standard error.
    result.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error = QCoreApplication::translate("DesktopBackend", "Le programme %1 a échoué : %2")
                           .arg(program, QString::fromUtf8(process.readAllStandardError()).trimmed());
        return result;
    }
    result.ok = true;
    return result;
}

QString configDir()
{
    // The directory holding the desktop.ini record.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvalis");
}

// Our own record of the settings, for desktops that have none we can read back.
class DesktopRecord
{
public:
    DesktopRecord()
        : m_settings(configDir() + QStringLiteral("/desktop.ini"), QSettings::IniFormat)
    {
    }
    bool write(const QString &key, const QString &value, QString &error)
    {
        // sync writes at once, and status then tells whether the file was written; a failure
        // yields a message naming the file.
        QDir().mkpath(configDir());
        m_settings.setValue(key, value);
        m_settings.sync();
        if (m_settings.status() != QSettings::NoError) {
            error = QCoreApplication::translate("DesktopBackend", "Impossible d'écrire %1.").arg(m_settings.fileName());
            return false;
        }
        return true;
    }
    std::optional<QString> read(const QString &key) const
    {
        // Before any write there is no file and read returns nullopt; afterwards a missing key
        // reads as an empty string, not nullopt.
        if (!QFileInfo::exists(m_settings.fileName()))
            return std::nullopt;
        return m_settings.value(key).toString();
    }

private:
    QSettings m_settings;
};

// A GVariant string as gsettings prints it: 'text', with \' and \\ escaped.
QString gvariantString(const QString &printed)
{
    QString s = printed;
    // Outer quotes are removed only when the first and last characters are the same quote; for
    // example 'it\'s' gives it's.
    if (s.size() >= 2 && (s.front() == u'\'' || s.front() == u'"') && s.back() == s.front())
        s = s.mid(1, s.size() - 2);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Each backslash is dropped and the character after it is kept as it is.
        if (s[i] == u'\\' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

QString quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again; it's becomes 'it\'s', the form gvariantString reads back.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

class GSettingsBackend : public DesktopBackend
{
public:
    // `pictureKeys` hold a file URI, or a plain path when `uriKeys` is false.
    GSettingsBackend(QString name, QString schema, QStringList pictureKeys, bool uriKeys)
        : m_name(std::move(name))
        , m_schema(std::move(schema))
        , m_pictureKeys(std::move(pictureKeys))
        , m_uriKeys(uriKeys)
    {
    }
    QString name() const override { return m_name; }

    bool setWallpaper(const QString &path, QString &error) override
    {
        const QString value = m_uriKeys ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path;
        for (const QString &key : m_pictureKeys) {
            // Keys are set in order and the first failure stops the loop, so earlier keys may
            // already hold the new value.
            const CommandResult r = run(QStringLiteral("gsettings"), {QStringLiteral("set"), m_schema, key, quoted(value)});
            if (!r.ok) {
                error = r.error;
                return false;
            }
        }
        return true;
    }
    std::optional<QString> wallpaper() const override
    {
        // Only the first key is read back; front() needs a non-empty list, which every
        // construction in this file supplies.
        const CommandResult r = run(QStringLiteral("gsettings"), {QStringLiteral("get"), m_schema, m_pictureKeys.front()});
        if (!r.ok)
            return std::nullopt;
        const QString value = gvariantString(r.output);
        if (!m_uriKeys || value.isEmpty())
            return value;
        const QUrl url(value);
        // A value that is not a local file URI is returned as printed.
        return url.isLocalFile() ? url.toLocalFile() : value;
    }
    bool setDesktopColour(const QColor &colour, QString &error) override
    {
        const CommandResult r = run(QStringLiteral("gsettings"), {QStringLiteral("set"), m_schema, QStringLiteral("primary-color"),
                                                                  quoted(colour.name(QColor::HexRgb))});
        error = r.error;
        return r.ok;
    }
    std::optional<QColor> desktopColour() const override
    {
        const CommandResult r = run(QStringLiteral("gsettings"), {QStringLiteral("get"), m_schema, QStringLiteral("primary-color")});
        // The colour is parsed even when the command failed; the check below then discards it.
        const QColor colour(gvariantString(r.output));
        if (!r.ok || !colour.isValid())
            return std::nullopt;
        return colour;
    }

private:
    QString m_name;
    QString m_schema;
    QStringList m_pictureKeys;
    bool m_uriKeys;
};

class RecordBackend : public DesktopBackend
{
public:
    explicit RecordBackend(bool apply)
        : m_apply(apply)
    {
    }
    QString name() const override { return m_apply ? QStringLiteral("record") : QStringLiteral("record-only"); }

    bool setWallpaper(const QString &path, QString &error) override
    {
        // The record is written first, so wallpaper() reports the path even when no tool can show
        // it.
        if (!m_record.write(QStringLiteral("WallPaper"), path, error))
            return false;
        if (!m_apply)
            return true;
        // The bitmap is screen-sized: shown as it is, centred.
        if (!QStandardPaths::findExecutable(QStringLiteral("feh")).isEmpty())
            return report(run(QStringLiteral("feh"), {QStringLiteral("--no-fehbg"), QStringLiteral("--bg-center"), path}), error);
        if (!QStandardPaths::findExecutable(QStringLiteral("xwallpaper")).isEmpty())
            return report(run(QStringLiteral("xwallpaper"), {QStringLiteral("--center"), path}), error);
        // Written and recorded, but shown nowhere: the user must know where it is.
        error = QCoreApplication::translate("DesktopBackend",
                                            "Aucun outil de ce bureau ne sait l'appliquer ; l'image est enregistrée dans %1")
                    .arg(path);
        return false;
    }
    std::optional<QString> wallpaper() const override { return m_record.read(QStringLiteral("WallPaper")); }
    bool setDesktopColour(const QColor &colour, QString &error) override
    {
        // Only recorded: no desktop tool is called for the colour.
        return m_record.write(QStringLiteral("Background"), colour.name(QColor::HexRgb), error);
    }
    std::optional<QColor> desktopColour() const override
    {
        // A missing record reads as an empty string, which makes an invalid QColor and so nullopt.
        const QColor colour(m_record.read(QStringLiteral("Background")).value_or(QString()));
        return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
    }

protected:
    static bool report(const CommandResult &r, QString &error)
    {
        error = r.error;
        return r.ok;
    }
    DesktopRecord m_record;
    bool m_apply;
};

// Plasma keeps its own configuration; we set it through the shell's script call and keep
// our record for reading back.
class PlasmaBackend : public RecordBackend
{
public:
    // apply is false because setWallpaper is replaced here; the colour and reading back use the
    // record alone.
    PlasmaBackend()
        : RecordBackend(false)
    {
    }
    QString name() const override { return QStringLiteral("plasma"); }
    bool setWallpaper(const QString &path, QString &error) override
    {
        if (!m_record.write(QStringLiteral("WallPaper"), path, error))
            return false;
        // Plasma ignores an unchanged path, and ours never changes: clear it first so
        // that the new bitmap is read again.
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        const QString script = QStringLiteral(
                                   "var all = desktops();"
                                   "for (var i = 0; i < all.length; i++) {"
                                   "  var d = all[i];"
                                   "  d.wallpaperPlugin = 'org.kde.image';"
                                   "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
                                   "  d.writeConfig('Image', '');"
                                   "  d.writeConfig('Image', '%1');"
                                   "}")
                                   .arg(uri);
        // dbus-send calls evaluateScript on the session bus with the script as one string; its
        // failure is reported like any other command's.
        return report(run(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                                                        QStringLiteral("--dest=org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                                        QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
                                                        QStringLiteral("string:") + script}),
                      error);
    }
};

// Xfce keeps one image per monitor and workspace: every "last-image" property gets it.
class XfceBackend : public RecordBackend
{
public:
    XfceBackend()
        : RecordBackend(false)
    {
    }
    QString name() const override { return QStringLiteral("xfce"); }
    bool setWallpaper(const QString &path, QString &error) override
    {
        if (!m_record.write(QStringLiteral("WallPaper"), path, error))
            return false;
        // -l lists every property of the xfce4-desktop channel, one per line.
        const CommandResult list = run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
        if (!list.ok)
            return report(list, error);
        for (const QString &property : list.output.split(u'\n', Qt::SkipEmptyParts)) {
            // If no property ends in /last-image, nothing is set and the call still succeeds.
            if (!property.endsWith(QLatin1String("/last-image")))
                continue;
            const CommandResult r = run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"),
                                                                         QStringLiteral("-p"), property, QStringLiteral("-s"), path});
            if (!r.ok)
                return report(r, error);
        }
        return true;
    }
};

// The desktop portal first, where it offers the wallpaper (a Wayland session, a sandbox),
// then the desktop's own back-end.
class PortalBackend : public DesktopBackend
{
public:
    explicit PortalBackend(std::unique_ptr<DesktopBackend> desktop)
        : m_desktop(std::move(desktop))
    {
    }
    QString name() const override { return QStringLiteral("portal+") + m_desktop->name(); }
    bool setWallpaper(const QString &path, QString &error) override
    {
        // When the portal is absent or refuses, the desktop back-end sets the wallpaper instead
        // and m_applied keeps its earlier value.
        if (desktopportal::offers(QStringLiteral("org.freedesktop.portal.Wallpaper"))
            && desktopportal::setWallpaperFile(path, error)) {
            m_applied = path;
            return true;
        }
        return m_desktop->setWallpaper(path, error);
    }
    std::optional<QString> wallpaper() const override
    {
        if (!m_applied.isEmpty())
            return m_applied; // the portal tells no one what it set
        return m_desktop->wallpaper();
    }
    bool setDesktopColour(const QColor &colour, QString &error) override
    {
        return m_desktop->setDesktopColour(colour, error);
    }
    std::optional<QColor> desktopColour() const override { return m_desktop->desktopColour(); }

private:
    std::unique_ptr<DesktopBackend> m_desktop;
    // Empty until the portal succeeds once; from then on wallpaper() returns it instead of asking
    // the desktop.
    QString m_applied;
};

std::unique_ptr<DesktopBackend> desktopOfSession()
{
    // Names are compared in upper case and in listed order, so ubuntu:GNOME matches at its second
    // entry; a list with no known name falls back to RecordBackend(true).
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(u':', Qt::SkipEmptyParts);
    for (const QString &d : desktops) {
        if (d == QLatin1String("GNOME") || d == QLatin1String("UNITY") || d == QLatin1String("BUDGIE"))
            return DesktopBackend::gnome();
        if (d == QLatin1String("X-CINNAMON") || d == QLatin1String("CINNAMON"))
            return std::make_unique<GSettingsBackend>(QStringLiteral("cinnamon"), QStringLiteral("org.cinnamon.desktop.background"),
                                                      QStringList{QStringLiteral("picture-uri")}, true);
        if (d == QLatin1String("MATE"))
            return std::make_unique<GSettingsBackend>(QStringLiteral("mate"), QStringLiteral("org.mate.background"),
                                                      QStringList{QStringLiteral("picture-filename")}, false);
        if (d == QLatin1String("KDE"))
            return std::make_unique<PlasmaBackend>();
        if (d == QLatin1String("XFCE"))
            return std::make_unique<XfceBackend>();
    }
    return std::make_unique<RecordBackend>(true);
}

} // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::forSession()
{
    // Every session back-end is wrapped, so the portal is tried first for the wallpaper.
    return std::make_unique<PortalBackend>(desktopOfSession());
}

std::unique_ptr<DesktopBackend> DesktopBackend::recordOnly()
{
    // Values are kept in the ini file only, and nothing is applied to the screen.
    return std::make_unique<RecordBackend>(false);
}

std::unique_ptr<DesktopBackend> DesktopBackend::gnome()
{
    // The dark key too, or a desktop in dark mode keeps its former picture.
    return std::make_unique<GSettingsBackend>(QStringLiteral("gnome"), QStringLiteral("org.gnome.desktop.background"),
                                              QStringList{QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark")}, true);
}

QString wallpaperFilePath()
{
    // The bitmap sits at a fixed name under the user's generic data location.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/orvalis/MonPapierPeint.bmp");
}
