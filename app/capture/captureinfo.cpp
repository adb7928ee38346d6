// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/capture/captureinfo.h"

#include <QDateTime>
#include <QLocale>

namespace {

// Prints the date in the user's locale short format, then the time always as 24-hour HH:mm:ss
// whatever the locale; it shifts nothing, so the zone shown is the one the QDateTime already
// carries.
QString dateTimeText(const QDateTime &t)
{
    return QLocale().toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ')
         + t.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString CaptureInfo::cameraText(const std::string &name, const std::string &serial)
{
    // An empty name reads as unknown even when a serial is present; the serial is shown only
    // beside a name.
    if (name.empty())
        return tr("Inconnu");
    const QString camera = QString::fromStdString(name);
    return serial.empty() ? camera : tr("%1 (n° %2)").arg(camera, QString::fromStdString(serial));
}

QString CaptureInfo::instantText(std::int64_t micros)
{
    // Microseconds are cut to milliseconds, and without a time spec the QDateTime is local time,
    // so the instant reads in the user's zone.
    return dateTimeText(QDateTime::fromMSecsSinceEpoch(micros / 1000));
}

QString CaptureInfo::pageText(const QString &fileName, const PictureCapture &capture)
{
    const CaptureTime &t = capture.time;
    QString when = tr("inconnue");
    if (t.known()) {
        // Built as UTC so the camera's clock reading prints unchanged instead of being shifted
        // into the user's zone.
        const QDateTime wall = QDateTime::fromMSecsSinceEpoch(t.wallMicros / 1000, Qt::UTC);
        when = dateTimeText(wall);
        // Hundredths of a second: a reading ending in 12.345678 s gives 345678 / 10000 = 34, shown
        // as ",34" in a French locale; whole seconds add nothing.
        if (const int centis = int(t.wallMicros % 1000000 / 10000); centis != 0)
            when += QLocale().decimalPoint() + QStringLiteral("%1").arg(centis, 2, 10, QLatin1Char('0'));
        if (t.hasOffset) {
            // Hours and minutes come from the absolute value, so -90 minutes prints as
            // "(UTC-01:30)".
            const int m = std::abs(t.offsetMinutes);
            when += QStringLiteral(" (UTC%1%2:%3)")
                        .arg(t.offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                        .arg(m / 60, 2, 10, QLatin1Char('0'))
                        .arg(m % 60, 2, 10, QLatin1Char('0'));
        }
    }
    QString source = tr("aucune");
    switch (t.source) {
    case CaptureTime::Source::Exif: source = tr("EXIF"); break;
    case CaptureTime::Source::FileTime: source = tr("date du fichier"); break;
    case CaptureTime::Source::Container: source = tr("conteneur vidéo"); break;
    case CaptureTime::Source::None: break;
    }
    return tr("Fichier : %1\nPrise de vue : %2\nSource : %3\nAppareil : %4")
        .arg(fileName, when, source, cameraText(capture.camera, capture.serial));
}
