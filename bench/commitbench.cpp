// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Times "Valider" on a folder of N files (default 10000) through the main window's own
// handler, against `mv -n` run once per file by a shell loop. Median of 5 runs each.
//
//   QT_QPA_PLATFORM=offscreen commitbench [COUNT] [--no-shell]
//
// The journal of each commit goes to a temporary $XDG_STATE_HOME of its own.

#include "app/dialogs/userdialogs.h"
#include "app/formorvalis.h"
#include "app/sheet/sheetview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

class CountingDialogs : public UserDialogs
{
public:
    int messages = 0;
    void showMessage(QWidget *, const QString &) override { ++messages; }
    bool confirm(QWidget *, const QString &) override { return true; }
};

void makeFiles(const QString &dir, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile f(QDir(dir).filePath(QStringLiteral("photo_%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot create the files");
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const bool withShell = !(argc > 2 && QByteArray(argv[2]) == "--no-shell");
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    std::vector<double> ours, shell;
    for (int run = 0; run < 5; ++run) {
        QTemporaryDir dir;
        makeFiles(dir.path(), count);
        auto dialogs = std::make_shared<CountingDialogs>();
        FormOrvalis w(dir.path(), dialogs);
        // The sheet as a load leaves it; only the commit is timed.
        w.openFolder(dir.path());
        while (w.isBuilding())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // A move there and back: same order, but moves to commit.
        for (auto [from, to] : {std::pair(0, 1), std::pair(1, 0)}) {
            QWidget *sheet = w.sheetView()->surface();
            const Point a = w.folder().Sheet.CellOrigin(from), b = w.folder().Sheet.CellOrigin(to);
            QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(a.x + 30, a.y + 30));
            QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(b.x + 30, b.y + 30));
        }
        QAction *commit = nullptr;
        for (QAction *a : w.findChildren<QAction *>())
            if (a->text() == QLatin1String("Valider"))
                commit = a;
        if (!commit || !w.folder().PendingMoves)
            qFatal("no moves to commit");
        // The files' creation reaches the disk first: the journal's sync would wait for it,
        // which photos that have been in their folder for a while would not make it do.
        ::sync();
        QElapsedTimer timer;
        timer.start();
        commit->trigger();
        ours.push_back(timer.nsecsElapsed() / 1e6);
        if (dialogs->messages || !QFile::exists(QDir(dir.path()).filePath(QStringLiteral("A0000photo_00000.jpg"))))
            qFatal("the commit did not rename every file");

        std::printf("run %d: %.1f ms\n", run + 1, ours.back());
        if (!withShell)
            continue;
        QTemporaryDir other;
        makeFiles(other.path(), count);
        timer.restart();
        QProcess::execute(QStringLiteral("/bin/bash"),
                          {QStringLiteral("-c"), QStringLiteral("cd '%1' && for f in *; do mv -n -- \"$f\" \"A$f\"; done").arg(other.path())});
        shell.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("files: %d\n", count);
    std::printf("Valider (window handler): %.1f ms median of 5\n", median(ours));
    if (withShell) {
        std::printf("shell loop of mv -n:      %.1f ms median of 5\n", median(shell));
        std::printf("ratio: %.1f x faster\n", median(shell) / median(ours));
    }
    return 0;
}
