// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/calendarsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString configFolder()
{
    // Only an absolute XDG_CONFIG_HOME counts: unset, empty or relative (say "cfg") falls back to
    // ~/.config, giving ~/.config/orvalis.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/orvalis");
}

QString backgroundPath()
{
    return configFolder() + QStringLiteral("/calendar-background.png");
}

// Each integer option with its key, so that writing and reading name them alike.
template <typename Visit>
void forEachNumber(CalendarOptions &o, Visit visit)
{
    // The visitor gets a non-const reference, which is why saving works on a copy of the options.
    visit("WeekOrientation", o.WeekOrientation);
    visit("WeeksPerLine", o.WeeksPerLine);
    visit("WeekStart", o.WeekStart);
    visit("WeekStartCode", o.WeekStartCode);
    visit("DayNameStyle", o.DayNameStyle);
    visit("MonthNameStyle", o.MonthNameStyle);
    visit("MarginLeft", o.MarginLeft);
    visit("MarginTop", o.MarginTop);
    visit("MarginRight", o.MarginRight);
    visit("MarginBottom", o.MarginBottom);
    visit("ColumnGap", o.ColumnGap);
    visit("RowGap", o.RowGap);
    visit("CalendarPlacement", o.CalendarPlacement);
    visit("PicturePlacement", o.PicturePlacement);
    visit("PictureArrangement", o.PictureArrangement);
}

void writeFont(QSettings &ini, const char *group, const FontSpec &font)
{
    ini.beginGroup(QLatin1String(group));
    ini.setValue(QStringLiteral("Face"), QString::fromStdU16String(font.face));
    ini.setValue(QStringLiteral("PixelSize"), font.pixelSize);
    ini.setValue(QStringLiteral("Bold"), font.bold);
    ini.setValue(QStringLiteral("Italic"), font.italic);
    ini.setValue(QStringLiteral("Underline"), font.underline);
    ini.setValue(QStringLiteral("StrikeOut"), font.strikeOut);
    ini.endGroup();
}

// A missing key gives an invalid QVariant and `ok` false; `value` then keeps what it held before.
bool readInt(const QSettings &ini, const QString &key, int &value)
{
    bool ok = false;
    const int read = ini.value(key).toInt(&ok);
    if (ok)
        value = read;
    return ok;
}

bool readColour(const QSettings &ini, const QString &key, ColourRef &value)
{
    bool ok = false;
    // Colours are stored as hexadecimal text without prefix or padding: 0x00ff00 was written as
    // "ff00" and reads back as 0xff00.
    const uint read = ini.value(key).toString().toUInt(&ok, 16);
    if (ok)
        value = ColourRef(read);
    return ok;
}

bool readFont(QSettings &ini, const char *group, FontSpec &font)
{
    ini.beginGroup(QLatin1String(group));
    font.face = ini.value(QStringLiteral("Face")).toString().toStdU16String();
    // The && chain means an empty face skips reading PixelSize altogether; a size of 0 or less
    // counts as damage.
    const bool ok = !font.face.empty() && readInt(ini, QStringLiteral("PixelSize"), font.pixelSize) && font.pixelSize > 0;
    // The style flags are read even when the font failed, and a missing flag reads as false
    // without failing.
    font.bold = ini.value(QStringLiteral("Bold")).toBool();
    font.italic = ini.value(QStringLiteral("Italic")).toBool();
    font.underline = ini.value(QStringLiteral("Underline")).toBool();
    font.strikeOut = ini.value(QStringLiteral("StrikeOut")).toBool();
    ini.endGroup();
    return ok;
}

QString hex(ColourRef c)
{
    return QString::number(c, 16);
}

} // namespace

QString calendarSettingsPath()
{
    return configFolder() + QStringLiteral("/calendar.ini");
}

bool saveCalendarSettings(const SavedCalendar &saved, QString &error)
{
    // The folder is created first because neither the settings file nor the picture can be written
    // otherwise.
    if (!QDir().mkpath(configFolder())) {
        error = QCoreApplication::translate("CalendarSettings", "Impossible de créer le dossier %1").arg(configFolder());
        return false;
    }
    // Written under a temporary name and renamed: the update never reads half a file.
    const QString temporary = calendarSettingsPath() + QStringLiteral(".tmp");
    // QSettings would load the keys of a stale temporary file and keep those not overwritten, so
    // it is removed before writing.
    QFile::remove(temporary);
    {
        // Scoped so that the QSettings object is gone, and the file released, before it is
        // renamed.
        QSettings ini(temporary, QSettings::IniFormat);
        CalendarOptions o = saved.options;
        ini.beginGroup(QStringLiteral("Calendar"));
        forEachNumber(o, [&ini](const char *key, int &value) { ini.setValue(QLatin1String(key), value); });
        ini.setValue(QStringLiteral("AddYear"), o.AddYear);
        ini.setValue(QStringLiteral("ShowWeekNumbers"), o.ShowWeekNumbers);
        ini.setValue(QStringLiteral("ShowTimestamp"), o.ShowTimestamp);
        // Written in the hexadecimal form that readColour parses.
        ini.setValue(QStringLiteral("DesktopColour"), hex(o.DesktopColour));
        ini.setValue(QStringLiteral("ScreenWidth"), saved.screen.width());
        ini.setValue(QStringLiteral("ScreenHeight"), saved.screen.height());
        // Only a flag goes into the file; the picture itself is saved as a PNG beside it.
        ini.setValue(QStringLiteral("Background"), !saved.background.isNull());
        ini.endGroup();
        for (int i = 0; i < ElementCount; ++i) {
            const ElementStyle &s = o.Styles[std::size_t(i)];
            ini.beginGroup(QStringLiteral("Element%1").arg(i));
            ini.setValue(QStringLiteral("FontColour"), hex(s.fontColour));
            ini.setValue(QStringLiteral("Background"), hex(s.background));
            ini.setValue(QStringLiteral("FrameColour"), hex(s.frameColour));
            // Stored as its index and turned back by FrameStyleFromIndex when loading.
            ini.setValue(QStringLiteral("Frame"), int(s.frame));
            ini.setValue(QStringLiteral("Transparency"), s.transparency);
            ini.endGroup();
        }
        writeFont(ini, "DayFont", o.DayFont);
        writeFont(ini, "DayNameFont", o.DayNameFont);
        writeFont(ini, "TitleFont", o.TitleFont);
        // Flushed now so that status() reports a write failure before anything is replaced.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            error = QCoreApplication::translate("CalendarSettings", "Impossible d'enregistrer le fichier %1").arg(calendarSettingsPath());
            return false;
        }
    }
    // The picture is committed before the new settings take the place of the old: on failure the
    // temporary file goes and the previous settings remain.
    if (!saved.background.isNull()) {
        QSaveFile picture(backgroundPath());
        if (!picture.open(QIODevice::WriteOnly) || !saved.background.save(&picture, "PNG") || !picture.commit()) {
            error = QCoreApplication::translate("CalendarSettings", "Impossible d'enregistrer le fichier %1 : %2").arg(backgroundPath(), picture.errorString());
            QFile::remove(temporary);
            return false;
        }
    }
    // QFile::rename does not overwrite an existing file, so the old settings are removed first.
    QFile::remove(calendarSettingsPath());
    if (!QFile::rename(temporary, calendarSettingsPath())) {
        error = QCoreApplication::translate("CalendarSettings", "Impossible d'enregistrer le fichier %1").arg(calendarSettingsPath());
        return false;
    }
    // The old picture is removed only once the new settings say there is none.
    if (saved.background.isNull())
        QFile::remove(backgroundPath());
    return true;
}

std::optional<SavedCalendar> loadCalendarSettings(QString &error)
{
    const QString path = calendarSettingsPath();
    if (!QFileInfo::exists(path)) {
        error = QCoreApplication::translate("CalendarSettings", "Les options du calendrier n'ont pas été enregistrées (%1 est absent)").arg(path);
        return std::nullopt;
    }
    QSettings ini(path, QSettings::IniFormat);
    SavedCalendar saved;
    CalendarOptions &o = saved.options;
    // A file that cannot be parsed shows in the status; every read below still happens and the
    // errors are gathered in `ok`.
    bool ok = ini.status() == QSettings::NoError;
    ini.beginGroup(QStringLiteral("Calendar"));
    // Each read is placed before `&& ok`, so an earlier failure never short-circuits the reads
    // after it.
    forEachNumber(o, [&](const char *key, int &value) { ok = readInt(ini, QLatin1String(key), value) && ok; });
    // Missing flags read as false and are not taken as damage.
    o.AddYear = ini.value(QStringLiteral("AddYear")).toBool();
    o.ShowWeekNumbers = ini.value(QStringLiteral("ShowWeekNumbers")).toBool();
    o.ShowTimestamp = ini.value(QStringLiteral("ShowTimestamp")).toBool();
    ok = readColour(ini, QStringLiteral("DesktopColour"), o.DesktopColour) && ok;
    int width = 0, height = 0;
    // A failed width skips the height, which stays 0 and is rejected by the size check below.
    ok = readInt(ini, QStringLiteral("ScreenWidth"), width) && readInt(ini, QStringLiteral("ScreenHeight"), height) && ok;
    saved.screen = QSize(width, height);
    const bool withBackground = ini.value(QStringLiteral("Background")).toBool();
    ini.endGroup();
    for (int i = 0; i < ElementCount; ++i) {
        ElementStyle &s = o.Styles[std::size_t(i)];
        ini.beginGroup(QStringLiteral("Element%1").arg(i));
        int frame = 0;
        // Within one element the chain stops at its first failed read, leaving that element's
        // later fields as the defaults of SavedCalendar.
        ok = readColour(ini, QStringLiteral("FontColour"), s.fontColour) && readColour(ini, QStringLiteral("Background"), s.background)
                && readColour(ini, QStringLiteral("FrameColour"), s.frameColour) && readInt(ini, QStringLiteral("Frame"), frame)
                && readInt(ini, QStringLiteral("Transparency"), s.transparency) && ok;
        s.frame = FrameStyleFromIndex(frame);
        ini.endGroup();
    }
    ok = readFont(ini, "DayFont", o.DayFont) && readFont(ini, "DayNameFont", o.DayNameFont)
            && readFont(ini, "TitleFont", o.TitleFont) && ok;
    // A screen of 16 000 pixels a side is far beyond any real one: a damaged value.
    if (!ok || width <= 0 || height <= 0 || width > 16000 || height > 16000) {
        error = QCoreApplication::translate("CalendarSettings", "Le fichier %1 est incorrect").arg(path);
        return std::nullopt;
    }
    // The picture is read only when the file says one was saved; a flag with no readable PNG makes
    // the whole load fail.
    if (withBackground) {
        saved.background = QImage(backgroundPath());
        if (saved.background.isNull()) {
            error = QCoreApplication::translate("CalendarSettings", "L'image de fond %1 ne peut pas être lue").arg(backgroundPath());
            return std::nullopt;
        }
    }
    return saved;
}
