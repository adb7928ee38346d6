// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/systemerror.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// strerror is not thread-safe; strerror_r comes in a GNU and an XSI flavour.
[[maybe_unused]] QString fromStrerrorR(const char *text, const char *)
{
    // The GNU strerror_r returns the text pointer, which may point outside `buffer`, so that
    // pointer is used.
    return QString::fromLocal8Bit(text);
}
// The XSI strerror_r returns 0 on success with the text in `buffer`. Any other value gives an
// empty string, which leads to the numbered fallback.
[[maybe_unused]] QString fromStrerrorR(int rc, const char *buffer)
{
    return rc == 0 ? QString::fromLocal8Bit(buffer) : QString();
}

} // namespace

QString systemErrorText(int error)
{
    // EACCES and EPERM share one message. Every case here goes through translate() in the
    // "SystemError" context.
    switch (error) {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("SystemError", "permission refusée");
    case ENOENT:
        return QCoreApplication::translate("SystemError", "fichier ou dossier introuvable");
    case EISDIR:
        return QCoreApplication::translate("SystemError", "c'est un dossier");
    case EIO:
        return QCoreApplication::translate("SystemError", "erreur d'entrée/sortie");
    case ENOSPC:
        return QCoreApplication::translate("SystemError", "plus de place sur le disque");
    case ENAMETOOLONG:
        return QCoreApplication::translate("SystemError", "nom trop long");
    case EROFS:
        return QCoreApplication::translate("SystemError", "système de fichiers en lecture seule");
    default:
        break;
    }
    // The buffer is zeroed so it always holds a terminated string.
    char buffer[256] = {};
    const QString text = fromStrerrorR(strerror_r(error, buffer, sizeof buffer), buffer);
    // When no text could be had, the message carries the raw errno number.
    return text.isEmpty() ? QCoreApplication::translate("SystemError", "erreur %1").arg(error) : text;
}
