// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startargument.h"

#include "app/translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

void addStartOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("StartArgument", "Orvalis range les images d'un dossier : on les met dans l'ordre "
                                                     "voulu sur une planche de vignettes, puis « Valider » renomme "
                                                     "les fichiers dans cet ordre."));
    // Our own, so that their texts are translated with ours.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QCoreApplication::translate("StartArgument", "Affiche cette aide et quitte.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                        QCoreApplication::translate("StartArgument", "Affiche la version et quitte.")));
    parser.addOption(QCommandLineOption(QStringLiteral("apply-calendar"),
                                        QCoreApplication::translate("StartArgument", "Compose le calendrier du jour avec les "
                                                                                     "options enregistrées, l'installe comme fond "
                                                                                     "d'écran, sans fenêtre, et quitte.")));
    // The positional argument only feeds the help text; readStartArgument does the reading.
    parser.addPositionalArgument(
        QStringLiteral("fichiers"),
        QCoreApplication::translate("StartArgument", "Un dossier à ouvrir, ou des images d'un même dossier : le dossier "
                                                     "s'ouvre avec ces images sélectionnées et la première dans la Vue."),
        QCoreApplication::translate("StartArgument", "[dossier | images...]"));
}

void answerInformationOptions(int &argc, char **argv)
{
    // A core application only: the help and the version need no display.
    const QCoreApplication app(argc, argv);
    installTranslations(QLocale::system());
    QCommandLineParser parser;
    addStartOptions(parser);
    // Qt's own options (-platform, -style...) are taken out later by the window's
    // application; here they are unknown, which only the later pass reports.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
}

StartArgument readStartArgument(const QStringList &arguments, const QString &startDir,
                                const std::function<bool(const QString &)> &isPicture)
{
    StartArgument r;
    QStringList problems; // one line per path left out for what it is
    QStringList elsewhere; // pictures and folders that another folder's opening leaves out
    bool folderAsked = false;
    for (const QString &path : arguments) {
        // Relative paths are resolved against startDir; absolute ones are used as they are.
        const QFileInfo info(QDir(startDir), path);
        if (path.isEmpty() || !info.exists()) {
            problems << QCoreApplication::translate("StartArgument", "Le dossier ou l'image « %1 » n'existe pas.")
                            .arg(path);
        } else if (info.isDir()) {
            // The first folder argument wins only if nothing set the folder before; "a.jpg dir"
            // opens a.jpg's folder and leaves dir out.
            if (r.folder.isEmpty()) {
                r.folder = QDir::cleanPath(info.absoluteFilePath());
                // Once a folder argument is taken, every later picture is left out, even one
                // inside that folder.
                folderAsked = true;
            } else {
                elsewhere << path;
            }
        } else if (info.isFile() && isPicture(info.fileName())) {
            const QString folder = QDir::cleanPath(info.absolutePath());
            // The first picture sets the folder; later pictures count only if they lie in the same
            // cleaned folder path.
            if (r.folder.isEmpty())
                r.folder = folder;
            if (!folderAsked && folder == r.folder) {
                // A picture named twice is kept once, at its first place.
                if (!r.pictures.contains(info.fileName()))
                    r.pictures << info.fileName();
            } else {
                elsewhere << path;
            }
        } else {
            problems << QCoreApplication::translate("StartArgument", "« %1 » n'est ni un dossier ni une image.").arg(path);
        }
    }
    // Pictures and folders left out are gathered into one message placed after the per-path
    // problems.
    if (!elsewhere.isEmpty())
        problems << QCoreApplication::translate("StartArgument", "Orvalis ouvre un seul dossier, ou des images d'un "
                                                                 "même dossier ; ceux-ci sont laissés de côté :\n%1")
                        .arg(elsewhere.join(QLatin1Char('\n')));
    // Empty when every argument was taken.
    r.error = problems.join(QLatin1Char('\n'));
    return r;
}
