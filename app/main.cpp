// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/formrenall.h"
#include "app/commands/formrenone.h"
#include "app/dialogs/formaide.h"
#include "app/dialogs/formpreferences.h"
#include "app/formorvalis.h"
#include "app/startargument.h"
#include "app/translations.h"
#include "app/viewing/previewpane.h"
#include "search/fsearchimg.h"
#include "wallpaper/calendarcommand.h"
#include "wallpaper/formwallpaper.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QLocale>

#include <algorithm>
#include <string_view>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("orvalis"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVALIS_VERSION));
    answerInformationOptions(argc, argv);
    if (std::find(argv + 1, argv + argc, std::string_view("--apply-calendar")) != argv + argc) {
        // Run by a timer, with no display to rely on: fonts and painting need no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QGuiApplication app(argc, argv);
        installTranslations(QLocale::system());
        return runApplyCalendar();
    }
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title, which must read exactly as
    // the windows set it.
    // The desktop matches the windows to the installed menu entry and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvalis.Orvalis"));

    installTranslations(QLocale::system());
    // After Qt has taken its own options out; an unknown option ends here with its message.
    QCommandLineParser parser;
    addStartOptions(parser);
    parser.process(app);

    // Outside a desktop session no icon theme is set; use the one installed with the program.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.orvalis.Orvalis")));

    // Before the main window lists its first folder.
    FormPreferences::loadPreferences();

    // The windows in their start order; all live until the end, only the main window's
    // closing ends the program.
    // The one reading of the working directory: the program never changes it.
    FormOrvalis formOrvalis(QDir::currentPath());
    FormRenAll formRenAll(&formOrvalis);
    FormAide formAide(&formOrvalis);
    FormRenOne formRenOne(&formOrvalis);
    FormWallpaper formWallpaper;
    FormPreferences formPreferences;
    FSearchImg fSearchImg;
    for (QWidget *w : {static_cast<QWidget *>(&formWallpaper), static_cast<QWidget *>(&formPreferences),
                       static_cast<QWidget *>(&fSearchImg)})
        w->setAttribute(Qt::WA_QuitOnClose, false);
    formWallpaper.setCurrentPictureSource([&formOrvalis] {
        const QString name = formOrvalis.preview()->CurrentPicture();
        return name.isEmpty() ? QString() : formOrvalis.folder().pathOf(name);
    });
    QObject::connect(&formPreferences, &FormPreferences::extraFormatsChanged, &formOrvalis,
                     &FormOrvalis::pictureFormatsChanged);
    formOrvalis.setSecondaryWindows({&formRenAll, &formAide, &formRenOne, &formWallpaper, &formPreferences, &fSearchImg});

    formOrvalis.show();
    // A folder or pictures named on the command line (the file manager's "Open with").
    formOrvalis.openStartArgument(parser.positionalArguments());
    return app.exec();
}
