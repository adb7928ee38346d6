// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktopbackend.h"
#include "platform/pictures/bitmapfile.h"
#include "tests/testfiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// Every test gets a home of its own: gsettings on its keyfile backend and our record both
// write below it.
class DesktopBackendTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    // Runs `gsettings get` on the desktop background schema and returns its output trimmed of the
    // newline. String values come back wrapped in single quotes, so callers strip them or compare
    // with them. The result is empty when gsettings prints nothing.
    static QString gsettingsGet(const QString &key)
    {
        QProcess p;
        p.start(QStringLiteral("gsettings"), {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), key});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private slots:
    // Runs before each test. Replacing m_home deletes the previous test's folder. Pointing HOME
    // and the XDG folders into the new one, with the keyfile backend, makes gsettings write its
    // keys into a file under XDG_CONFIG_HOME instead of the user's real settings.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_home->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home->path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (m_home->path() + QStringLiteral("/data")).toUtf8());
        qputenv("GSETTINGS_BACKEND", "keyfile");
    }

    void wallpaperFileUnderTheDataHome()
    {
        // The file lies under the XDG_DATA_HOME that init sets: for a home of /tmp/x the expected
        // path is /tmp/x/data/orvalis/MonPapierPeint.bmp.
        QCOMPARE(wallpaperFilePath(), m_home->path() + QStringLiteral("/data/orvalis/MonPapierPeint.bmp"));
    }

    void gnomeRoundTrip()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
            QSKIP("gsettings is not installed");
        const auto backend = DesktopBackend::gnome();
        // The file name holds a space and a single quote, so both the URI encoding and the quoting
        // gsettings applies are exercised.
        const QString path = m_home->path() + QStringLiteral("/data/orvalis/Mon Papier'Peint.bmp");
        QString error;
        QVERIFY2(backend->setWallpaper(path, error), qPrintable(error));
        // The URI the backend is expected to store, with the space percent-encoded.
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        // Quoted either way by gsettings; the name holds a quote.
        QCOMPARE(gsettingsGet(QStringLiteral("picture-uri")).mid(1).chopped(1), uri);
        // The dark-style key must hold the same URI as the light one.
        QCOMPARE(gsettingsGet(QStringLiteral("picture-uri-dark")).mid(1).chopped(1), uri);
        // Reading back turns the stored URI into the local path again.
        QCOMPARE(backend->wallpaper(), std::optional<QString>(path));

        QVERIFY2(backend->setDesktopColour(QColor(0x10, 0x20, 0x30), error), qPrintable(error));
        // The colour is stored as lowercase #rrggbb: 0x10, 0x20, 0x30 gives '#102030', with the
        // quotes gsettings prints.
        QCOMPARE(gsettingsGet(QStringLiteral("primary-color")), QStringLiteral("'#102030'"));
        QCOMPARE(backend->desktopColour(), std::optional<QColor>(QColor(0x10, 0x20, 0x30)));

        // An empty path clears the wallpaper. Reading then gives an engaged optional holding an
        // empty string, which differs from nullopt, the answer for a setting that cannot be read.
        QVERIFY(backend->setWallpaper(QString(), error));
        QCOMPARE(backend->wallpaper(), std::optional<QString>(QString()));
    }

    void recordRoundTrip()
    {
        // This backend keeps its settings only in a record file below the test's home.
        const auto backend = DesktopBackend::recordOnly();
        QCOMPARE(backend->wallpaper(), std::nullopt); // no record yet: the setting cannot be read
        QCOMPARE(backend->desktopColour(), std::nullopt);
        QString error;
        // The path holds a non-ASCII letter, so the record must keep its encoding intact.
        QVERIFY(backend->setWallpaper(QStringLiteral("/tmp/é/MonPapierPeint.bmp"), error));
        QVERIFY(backend->setDesktopColour(QColor(1, 2, 3), error));
        const auto again = DesktopBackend::recordOnly(); // read from the file, not from memory
        QCOMPARE(again->wallpaper(), std::optional<QString>(QStringLiteral("/tmp/é/MonPapierPeint.bmp")));
        QCOMPARE(again->desktopColour(), std::optional<QColor>(QColor(1, 2, 3)));
    }

    void bitmapIsA24BitWindowsBitmap()
    {
        QImage picture(7, 5, QImage::Format_BGR888); // 21 bytes a row: padded to 24
        // Each pixel's colour depends on its column and row (red up to 180, green up to 200), so
        // swapped channels, mirrored rows or a wrong row order all show in the final comparison.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                picture.setPixelColor(x, y, QColor(x * 30, y * 50, 200));
        // None of these folders exist yet, so writeBitmapFile must create them.
        const QString path = m_home->path() + QStringLiteral("/new/folder/MonPapierPeint.bmp");
        QString error;
        QVERIFY2(writeBitmapFile(picture, path, error), qPrintable(error));
        const QByteArray bytes = readBytes(path);
        // Reads an unsigned little-endian field of `size` bytes at offset `at`, starting with the
        // highest byte and shifting each lower one in. For example, the bytes 18 00 at offset 28
        // give 24.
        const auto le = [&bytes](int at, int size) {
            quint32 v = 0;
            for (int i = size - 1; i >= 0; --i)
                v = v << 8 | quint8(bytes[at + i]);
            return v;
        };
        // Offsets of the BMP headers: 0 signature, 10 start of the pixel data, 14 information
        // header size, 18 width, 22 height, 28 bits per pixel, 30 compression.
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(le(14, 4), 40u); // information header
        QCOMPARE(le(18, 4), 7u);
        QCOMPARE(le(22, 4), 5u); // positive: bottom-up
        QCOMPARE(le(28, 2), 24u);
        QCOMPARE(le(30, 4), 0u); // no compression
        // The file ends right after the pixels: data offset plus 5 rows of 24 bytes each (7 × 3 =
        // 21, rounded up to a multiple of 4).
        QCOMPARE(bytes.size(), qsizetype(le(10, 4) + 5 * 24));

        // identify and convert both come from ImageMagick, so the presence of one is taken to mean
        // both are available.
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
            QSKIP("ImageMagick is not installed");
        QProcess identify;
        // BMP3: the Windows bitmap with the 40-byte header.
        identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h %[bit-depth] %[channels]"), path});
        QVERIFY(identify.waitForFinished());
        QCOMPARE(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(), QStringLiteral("BMP3 7 5 8 srgb"));
        QProcess convert;
        // `rgb:-` writes raw 8-bit RGB to standard output, top row first and without padding,
        // which is the layout rgbOf builds.
        convert.start(QStringLiteral("convert"), {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
        QVERIFY(convert.waitForFinished());
        QCOMPARE(convert.readAllStandardOutput(), rgbOf(picture));
    }

    void unwritableBitmapIsReported()
    {
        QString error;
        // No folder can be created under /proc, so the write fails. The error text must name the
        // path the caller asked for.
        QVERIFY(!writeBitmapFile(QImage(4, 4, QImage::Format_BGR888), QStringLiteral("/proc/orvalis/MonPapierPeint.bmp"), error));
        QVERIFY(error.contains(QStringLiteral("/proc/orvalis/MonPapierPeint.bmp")));
    }

private:
    // Copies each row of the RGB888 image into one tight buffer. Scan lines are padded to 4 bytes
    // (24 for a width of 7), so only width × 3 bytes of each row are taken (21 here).
    static QByteArray rgbOf(const QImage &picture)
    {
        QByteArray out;
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y)
            out.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
        return out;
    }
};

QTEST_MAIN(DesktopBackendTest)
#include "desktopbackend_test.moc"
