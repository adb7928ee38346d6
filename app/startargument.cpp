#include "app/startargument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

StartArgument readStartArgument(const QStringList &arguments, const QString &startDir,
                                const std::function<bool(const QString &)> &isPicture)
{
    StartArgument r;
    if (arguments.isEmpty())
        return r;
    if (arguments.size() > 1) {
        r.error = QCoreApplication::translate("StartArgument",
                                              "Orvalis n'ouvre qu'un dossier ou une image au démarrage ; "
                                              "les %1 arguments donnés sont ignorés.")
                      .arg(arguments.size());
        return r;
    }
    const QString &path = arguments.first();
    const QFileInfo info(QDir(startDir), path);
    if (path.isEmpty() || !info.exists()) {
        r.error = QCoreApplication::translate("StartArgument", "Le dossier ou l'image « %1 » n'existe pas.").arg(path);
        return r;
    }
    if (info.isDir()) {
        r.folder = QDir::cleanPath(info.absoluteFilePath());
        return r;
    }
    if (info.isFile() && isPicture(info.fileName())) {
        r.folder = QDir::cleanPath(info.absolutePath());
        r.picture = info.fileName();
        return r;
    }
    r.error = QCoreApplication::translate("StartArgument", "« %1 » n'est ni un dossier ni une image.").arg(path);
    return r;
}
