// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/decodebudget.h"
#include "platform/pictures/pictureregistry.h"
#include "tests/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>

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

QTEST_MAIN(DecodeBudgetTest)
#include "decodebudget_test.moc"
