// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/openwithmenu.h"

#include <QIcon>
#include <QMimeDatabase>

OpenWithMenu::OpenWithMenu(std::function<QStringList()> pictures, QWidget *parent)
    : QMenu(tr("Ouvrir avec"), parent)
    , m_pictures(std::move(pictures))
{
    // The menu is rebuilt each time it opens, so it follows the pictures chosen at that moment.
    connect(this, &QMenu::aboutToShow, this, &OpenWithMenu::fill);
}

void OpenWithMenu::fill()
{
    clear();
    const QStringList pictures = m_pictures();
    if (pictures.isEmpty()) {
        addAction(tr("Aucune image sélectionnée"))->setEnabled(false);
        return;
    }
    // Only the first picture's type decides which applications are offered, whatever the other
    // pictures are.
    const QString type = QMimeDatabase().mimeTypeForFile(pictures.first()).name();
    const QList<DesktopApp> apps = applicationsFor(type);
    if (apps.isEmpty()) {
        addAction(tr("Aucune application pour %1").arg(type))->setEnabled(false);
        return;
    }
    for (const DesktopApp &app : apps) {
        QAction *a = addAction(QIcon::fromTheme(app.icon), app.name);
        // app and pictures are captured by value, so the signal carries the list as it was when
        // the menu opened.
        connect(a, &QAction::triggered, this, [this, app, pictures] { emit chosen(app, pictures); });
    }
}
