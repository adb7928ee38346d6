// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QLocale;

// The user interface is written in French. English replaces it only when the user's first
// language is English; every other language, C and POSIX included, keeps French.
bool wantsEnglish(const QStringList &uiLanguages);

// Installs the program's and Qt's own translators for `locale` on the running application;
// they stay installed until the end. Returns true when the texts are in English.
bool installTranslations(const QLocale &locale);
