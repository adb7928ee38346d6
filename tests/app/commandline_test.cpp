// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

// The installed program's command line, run as a child process.
class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    // The status stays at −1 when the child timed out or did not exit normally, so a crash cannot
    // pass for exit code 0.
    struct Run
    {
        int status = -1;
        QString out;
        QString err;
    };

    // `platform` empty: no display at all, so that opening any window would end the child
    // with an error.
    static Run run(const QStringList &arguments, const QString &platform = {})
    {
        // Every display variable is removed, and the platform is forced to xcb by default. With no
        // DISPLAY, any attempt to open a window makes the child fail, so output printed without a
        // window is the only way to pass.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"QT_QPA_PLATFORM"_s, platform.isEmpty() ? u"xcb"_s : platform);
        // A French locale and language make the child print the French texts that the tests
        // compare against.
        env.insert(u"LC_ALL"_s, u"fr_FR.UTF-8"_s);
        env.insert(u"LANGUAGE"_s, u"fr"_s);
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(ORVALIS_BINARY), arguments);
        Run r;
        // If the child takes longer than 30 s, it is killed and an empty Run is returned, whose
        // status of −1 fails the status check.
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished();
            return r;
        }
        if (child.exitStatus() == QProcess::NormalExit)
            r.status = child.exitCode();
        r.out = QString::fromUtf8(child.readAllStandardOutput());
        r.err = QString::fromUtf8(child.readAllStandardError());
        return r;
    }

private slots:
    void versionIsPrintedWithoutAWindow_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("long") << u"--version"_s;
        QTest::newRow("short") << u"-v"_s;
    }
    void versionIsPrintedWithoutAWindow()
    {
        QFETCH(QString, option);
        // Whatever follows: the version is answered first.
        const Run r = run({option, u"/nowhere/photo.jpg"_s});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // The version line is compared exactly, including the trailing newline, and stderr must be
        // empty.
        QCOMPARE(r.out, u"orvalis 1.32\n"_s);
    }

    void helpIsPrintedWithoutAWindow_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("long") << u"--help"_s;
        QTest::newRow("short") << u"-h"_s;
    }
    void helpIsPrintedWithoutAWindow()
    {
        QFETCH(QString, option);
        const Run r = run({option});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // Help is checked by fragments rather than in full, so a change to wording elsewhere in
        // the text does not break this test.
        for (const QString &part : {u"-h, --help"_s, u"-v, --version"_s, u"--apply-calendar"_s, u"[dossier | images...]"_s,
                                    u"Un dossier à ouvrir, ou des images d'un même dossier"_s,
                                    u"Orvalis range les images d'un dossier"_s})
            QVERIFY2(r.out.contains(part), qPrintable(r.out));
    }

    void anUnknownOptionEndsWithItsMessage()
    {
        // The offscreen platform lets a window open without a display, so the exit code 1 comes
        // from the unknown option alone, and the message on stderr has to name that option.
        const Run r = run({u"--aide"_s}, u"offscreen"_s);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"aide"_s), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
