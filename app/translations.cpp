// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool wantsEnglish(const QStringList &uiLanguages)
{
    if (uiLanguages.isEmpty())
        return false;
    const QString first = uiLanguages.first();
    return first == QLatin1String("en") || first.startsWith(QLatin1String("en-"))
        || first.startsWith(QLatin1String("en_"));
}

bool installTranslations(const QLocale &locale)
{
    const bool english = wantsEnglish(locale.uiLanguages());
    const QString qtPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's own dialogs (folder chooser, buttons) in the same language as the rest.
    static QTranslator qt;
    if (qt.load(QLocale(english ? QLocale::English : QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                qtPath))
        QCoreApplication::installTranslator(&qt);
    if (!english)
        return false;
    static QTranslator own;
    if (!own.load(QStringLiteral(":/i18n/orvalis_en.qm")))
        return false;
    QCoreApplication::installTranslator(&own);
    // Numbers as an English reader writes them (the size's decimal point), whatever the
    // regional settings say.
    QLocale::setDefault(locale.language() == QLocale::English ? locale
                                                              : QLocale(QLocale::English, QLocale::UnitedStates));
    return true;
}
