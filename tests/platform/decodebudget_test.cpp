// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/decodebudget.h"
#include "platform/pictures/pictureregistry.h"
#include "core/heifboxes.h"
#include "tests/heiffixture.h"
#include "tests/testfiles.h"

#include <QtEndian>

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using Answer = DecodeBudget::Answer;
using Status = DecodedPicture::Status;

namespace {

constexpr qint64 MB = 1024 * 1024;

// A take() on its own thread; `done` tells when it has answered.
struct Taker
{
    Taker(DecodeBudget *budget, qint64 bytes, std::function<bool()> cancelled = {})
        : answer(std::async(std::launch::async, [=, this] {
            const Answer a = budget->take(bytes, cancelled);
            done = true;
            return a;
        }))
    {
    }
    std::atomic<bool> done {false};
    std::future<Answer> answer;
};

// Long enough for a waiter that should not have been let through to show it.
void settle()
{
    QTest::qWait(100);
}

} // namespace

class DecodeBudgetTest : public QObject
{
    Q_OBJECT

private slots:
    void sharesWaitInTheirTurn();
    void cancelledWaiterLeavesTheLine();
    void decodesShareTheProgramBudget_data();
    void decodesShareTheProgramBudget();
    void tiledHeifIsBoundByItsGrid_data();
    void tiledHeifIsBoundByItsGrid();
};

// Two shares that each fit alone but not together: the second waits for the first. A
// small share asked later waits behind it, so a large one that fits alone is never starved.
void DecodeBudgetTest::sharesWaitInTheirTurn()
{
    DecodeBudget budget(100);
    QCOMPARE(budget.take(101), Answer::TooLarge);
    QCOMPARE(budget.take(60), Answer::Granted);
    Taker large(&budget, 60);
    settle();
    QVERIFY(!large.done);
    Taker small(&budget, 10);
    settle();
    QVERIFY(!small.done);

    budget.give(60);
    QCOMPARE(large.answer.get(), Answer::Granted);
    QCOMPARE(small.answer.get(), Answer::Granted);
    QCOMPARE(budget.available(), 30);
    budget.give(70);
    QCOMPARE(budget.available(), 100);
}

void DecodeBudgetTest::cancelledWaiterLeavesTheLine()
{
    DecodeBudget budget(100);
    QCOMPARE(budget.take(60), Answer::Granted);
    std::atomic<bool> stop {false};
    Taker cancelled(&budget, 60, [&stop] { return stop.load(); });
    settle();
    Taker behind(&budget, 30);
    settle();
    QVERIFY(!cancelled.done);
    QVERIFY(!behind.done);

    stop = true;
    QCOMPARE(cancelled.answer.get(), Answer::Cancelled);
    QCOMPARE(behind.answer.get(), Answer::Granted);
    QCOMPARE(budget.available(), 10);
}

void DecodeBudgetTest::decodesShareTheProgramBudget_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG through Qt") << u"big.png"_s;
    QTest::newRow("JPEG") << u"big.jpg"_s;
}

// While another decode holds all but 8 MB of the program's budget, a 2000 x 2000 picture
// (16 MB decoded) waits, then decodes once that share is given back; a cancel ends its
// wait.
void DecodeBudgetTest::decodesShareTheProgramBudget()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(makePicture(path, 2000, 2000));

    DecodeBudget &budget = DecodeBudget::shared();
    const qint64 held = PictureRegistry::MaxDecodeBytes - 8 * MB;
    QCOMPARE(budget.take(held), Answer::Granted);
    std::atomic<bool> done {false};
    auto decode = std::async(std::launch::async, [&] {
        DecodedPicture picture = PictureRegistry::instance().read({path, QSize()});
        done = true;
        return picture;
    });
    settle();
    QVERIFY(!done);
    budget.give(held);
    const DecodedPicture picture = decode.get();
    QCOMPARE(picture.status, Status::Ok);
    QCOMPARE(picture.image.size(), QSize(2000, 2000));
    QCOMPARE(budget.available(), PictureRegistry::MaxDecodeBytes);

    QCOMPARE(budget.take(held), Answer::Granted);
    std::atomic<bool> stop {false};
    auto cancelled = std::async(std::launch::async, [&] {
        return PictureRegistry::instance().read({path, QSize(), [&stop] { return stop.load(); }});
    });
    settle();
    stop = true;
    QCOMPARE(cancelled.get().status, Status::Cancelled);
    budget.give(held);
    QCOMPARE(budget.available(), PictureRegistry::MaxDecodeBytes);
}

void DecodeBudgetTest::tiledHeifIsBoundByItsGrid_data()
{
    QTest::addColumn<QSize>("grid"); // 0 x 0: as written
    QTest::addColumn<int>("ispeWidth"); // 0: as written
    QTest::addColumn<bool>("decodes");
    QTest::newRow("a normal grid") << QSize() << 0 << true;
    QTest::newRow("30000 x 30000 grid, small ispe") << QSize(30000, 30000) << 0 << false;
    QTest::newRow("30000 x 30000 grid, one long side declared") << QSize(30000, 30000) << 30000 << false;
}

// libheif 1.15 writes a turned picture as a 1 x 1 grid whose output size lies in idat: a
// file can declare a small picture (ispe) and compose a huge one. The grid's own size is
// what the budget weighs, before libheif allocates anything.
void DecodeBudgetTest::tiledHeifIsBoundByItsGrid()
{
    QFETCH(QSize, grid);
    QFETCH(int, ispeWidth);
    QFETCH(bool, decodes);
    if (!heiffixture::canEncode(false))
        QSKIP("this libheif has no HEVC encoder");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"grid.heic"_s);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(heiffixture::write(path, picture, false, {}, 6));
    QByteArray bytes = readBytes(path);
    auto *data = reinterpret_cast<std::uint8_t *>(bytes.data());
    const HeifBoxes boxes = ReadHeifBoxes(data, std::size_t(bytes.size()));
    QVERIFY(boxes.ok());
    const HeifItem *primary = boxes.item(boxes.primary);
    QCOMPARE(primary->type, std::string("grid"));
    const auto range = HeifItemRange(boxes, *primary);
    QVERIFY(range && range->length == 8); // 16-bit sides
    if (grid.isValid()) {
        qToBigEndian<quint16>(quint16(grid.width()), data + range->offset + 4);
        qToBigEndian<quint16>(quint16(grid.height()), data + range->offset + 6);
    }
    if (ispeWidth > 0)
        for (const HeifItem::Association &a : primary->properties)
            if (boxes.properties[a.index - 1u].type == "ispe")
                qToBigEndian<quint32>(quint32(ispeWidth), data + boxes.properties[a.index - 1u].offset + 12);
    writeBytes(path, bytes);

    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const DecodedPicture decoded = PictureRegistry::instance().read({path, QSize()});
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    if (decodes) {
        QCOMPARE(decoded.status, Status::Ok);
        QCOMPARE(decoded.image.size(), QSize(48, 64));
    } else {
        QCOMPARE(decoded.status, Status::TooLarge);
        QCOMPARE(decoded.errorText, u"image trop grande"_s);
        QVERIFY(decoded.image.isNull());
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 64 * 1024, "nothing of the grid's size was allocated");
    }
    QCOMPARE(DecodeBudget::shared().available(), PictureRegistry::MaxDecodeBytes);
}

QTEST_MAIN(DecodeBudgetTest)
#include "decodebudget_test.moc"
