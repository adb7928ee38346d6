/*
 * Turns an errno value into a short French message. Common file errors get fixed wording, any
 * other goes to strerror_r, and if that lookup fails the text is "erreur" followed by the number.
 */
#include "systemerror.h"

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// strerror is not thread-safe; strerror_r comes in a GNU and an XSI flavour.
[[maybe_unused]] QString fromStrerrorR(const char *text, const char *)
{
    return QString::fromLocal8Bit(text);
}
// The overload is chosen by strerror_r's return type. GNU returns the text, which may not be in
// buffer; XSI returns 0 on success and fills buffer.
[[maybe_unused]] QString fromStrerrorR(int rc, const char *buffer)
{
    return rc == 0 ? QString::fromLocal8Bit(buffer) : QString();
}

} // namespace

QString systemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return u"permission refusée"_s;
    case ENOENT:
        return u"fichier ou dossier introuvable"_s;
    case EISDIR:
        return u"c'est un dossier"_s;
    case EIO:
        return u"erreur d'entrée/sortie"_s;
    case ENOSPC:
        return u"plus de place sur le disque"_s;
    case ENAMETOOLONG:
        return u"nom trop long"_s;
    case EROFS:
        return u"système de fichiers en lecture seule"_s;
    default:
        break;
    }
    char buffer[256] = {};
    const QString text = fromStrerrorR(strerror_r(error, buffer, sizeof buffer), buffer);
    // Example: an unknown code 9999 whose lookup fails gives "erreur 9999".
    return text.isEmpty() ? u"erreur %1"_s.arg(error) : text;
}
