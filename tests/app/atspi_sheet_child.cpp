// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The window that the AT-SPI test reads from outside: it fills the folder it is given with
// four pictures, shows it, then takes one command a line on its standard input ("focus",
// "key NAME [ctrl|shift]") and answers "ok" once the command has run.

#include "app/formorvalis.h"
#include "app/sheet/sheetview.h"
#include "tests/app/recordingdialogs.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        if (!image.save(folder.filePath(QString::fromLatin1(name))))
            return 2;
    }
    FormOrvalis window(folder.path(), std::make_shared<RecordingDialogs>());
    window.show();
    window.openFolder(folder.path());
    if (!QTest::qWaitFor([&] { return !window.isBuilding(); }, 20000))
        return 3;
    QWidget *sheet = window.sheetView()->surface();

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("focus")) {
            window.activateWindow();
            sheet->setFocus(Qt::TabFocusReason);
        } else if (words.value(0) == QLatin1String("key")) {
            static const QHash<QString, Qt::Key> keys{{"Right", Qt::Key_Right}, {"Left", Qt::Key_Left},
                                                      {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
                                                      {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}};
            Qt::KeyboardModifiers modifiers;
            if (words.value(2) == QLatin1String("ctrl"))
                modifiers = Qt::ControlModifier;
            if (words.value(2) == QLatin1String("shift"))
                modifiers = Qt::ShiftModifier;
            QTest::keyClick(sheet, keys.value(words.value(1), Qt::Key_unknown), modifiers);
        }
        std::cout << "ok" << std::endl;
    });
    std::cout << "ready" << std::endl;
    return app.exec();
}
