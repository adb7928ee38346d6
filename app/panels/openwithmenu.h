// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop/desktopapps.h"

#include <QMenu>

#include <functional>

// "Ouvrir avec": lists, each time it opens, the applications the desktop declares for the
// first picture's type, the user's default first, and says which was chosen with the
// pictures it was opened for. Window thread only.
class OpenWithMenu : public QMenu
{
    Q_OBJECT
public:
    // `pictures` gives the paths the menu acts on when it opens.
    OpenWithMenu(std::function<QStringList()> pictures, QWidget *parent = nullptr);

signals:
    void chosen(const DesktopApp &app, const QStringList &pictures);

private:
    void fill();

    std::function<QStringList()> m_pictures;
};
