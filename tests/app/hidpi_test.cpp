// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/sheetpainter.h"
#include "core/geometry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "tests/testfiles.h"

#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// Vertical stripes 4 pixels wide: at 80 pixels a side they blur into grey, at 120 or 160
// device pixels they still show.
QImage stripes()
{
    QImage image(640, 640, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, (x / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// How much the grey level changes from one device pixel to the next along the middle row
// of the picture's place in a cell painted at `ratio`, per logical pixel: an enlargement
// spreads each change over several device pixels, and so loses most of it.
double detail(const QImage &painted, const CellGeometry &g, qreal ratio)
{
    const int y = qRound((g.CellMargin + g.ThumbSize / 2) * ratio);
    const int from = qRound((g.CellMargin + 4) * ratio), to = qRound((g.CellMargin + g.ThumbSize - 4) * ratio);
    double change = 0;
    for (int x = from; x + 1 < to; ++x)
        change += std::abs(qGray(painted.pixel(x + 1, y)) - qGray(painted.pixel(x, y)));
    return change / (g.ThumbSize - 8);
}

QImage paintCell(const CellGeometry &g, const QImage &thumbnail, qreal ratio)
{
    QImage canvas(QSize(g.CellWidth, g.CellHeight) * ratio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    QPainter p(&canvas);
    CellPaint cell;
    cell.geometry = &g;
    cell.thumbnail = &thumbnail;
    cell.pictureWidth = 640;
    cell.pictureHeight = 640;
    drawCell(p, cell, QPalette(Qt::white));
    return canvas;
}

} // namespace

// Thumbnails built at device pixels and painted into logical cells.
class HiDpiTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Built from the picture itself, in a shared cache of its own; `written` gets the
    // cache's folders that took an entry.
    QImage build(int thumbSize, qreal ratio, QStringList *written = nullptr)
    {
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        QImage thumbnail;
        {
            ThumbnailBuilder builder(1);
            QSignalSpy results(&builder, &ThumbnailBuilder::resultReady);
            builder.start({m_dir.filePath(QStringLiteral("stripes.png"))}, thumbSize, ratio);
            if (results.wait(20000) || !results.isEmpty())
                thumbnail = results.first().first().value<ThumbResult>().thumbnail;
        } // its writer has written the entry
        if (written)
            *written = QDir(cache.filePath(QStringLiteral("thumbnails"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return thumbnail;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(stripes().save(m_dir.filePath(QStringLiteral("stripes.png"))));
    }

    void paintedAtDevicePixels_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("folder"); // of the shared cache, by the entry's size
        QTest::newRow("1") << 1.0 << 80 << "normal";
        QTest::newRow("1.5") << 1.5 << 120 << "normal";
        QTest::newRow("2") << 2.0 << 160 << "large";
    }
    void paintedAtDevicePixels()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, pixels);
        QFETCH(QString, folder);
        CellGeometry g = CellGeometryFor(96, false);
        g.ThumbSize = 80;
        QStringList written;
        const QImage thumbnail = build(g.ThumbSize, ratio, &written);
        QCOMPARE(written, (QStringList{folder}));
        QCOMPARE(thumbnail.size(), QSize(pixels, pixels));
        QCOMPARE(thumbnail.devicePixelRatio(), ratio);

        // Against the logical thumbnail enlarged to the same screen: the device-pixel one
        // keeps the stripes the enlargement has lost.
        const QImage enlarged = build(g.ThumbSize, 1.0);
        const double sharp = detail(paintCell(g, thumbnail, ratio), g, ratio);
        const double soft = detail(paintCell(g, enlarged, ratio), g, ratio);
        if (ratio > 1)
            QVERIFY2(sharp > 1.8 * soft, qPrintable(QStringLiteral("%1 against %2").arg(sharp).arg(soft)));
        else
            QCOMPARE(sharp, soft);
        // The cell's geometry stays logical: the picture fills the same place.
        const QImage painted = paintCell(g, thumbnail, ratio);
        const QPoint inside = QPointF((g.CellMargin + 2) * ratio, (g.CellMargin + g.ThumbSize / 2) * ratio).toPoint();
        const QPoint outside = QPointF((g.CellMargin + g.ThumbSize + 1) * ratio, (g.CellMargin + g.ThumbSize / 2) * ratio).toPoint();
        QVERIFY(painted.pixelColor(inside) != QColor(Qt::white) || painted.pixelColor(inside + QPoint(1, 0)) != QColor(Qt::white));
        QCOMPARE(painted.pixelColor(outside), QColor(Qt::white));
    }
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
