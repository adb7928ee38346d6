// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpaperdialogs.h"

#include <QColorDialog>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QMessageBox>

std::optional<QColor> WallpaperDialogs::chooseColour(QWidget *parent, const QColor &start)
{
    // QColorDialog returns an invalid colour when the user cancels, which becomes no answer here.
    const QColor colour = QColorDialog::getColor(start, parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QFont> WallpaperDialogs::chooseFont(QWidget *parent, const QFont &start, bool withEffects)
{
    QFontDialog dialog(start, parent);
    // Only Qt's own dialog has child widgets to hide, so the native one is turned off; every group
    // box containing a check box is taken to be the effects group and hidden.
    if (!withEffects) {
        // Qt has no option for it: hide the group that holds the effect boxes.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        for (QGroupBox *group : dialog.findChildren<QGroupBox *>())
            if (group->findChild<QCheckBox *>())
                group->hide();
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QFont font = dialog.selectedFont();
    // The starting font may carry underline or strike-out that the user could not see or change,
    // so both are cleared.
    if (!withEffects) {
        font.setUnderline(false);
        font.setStrikeOut(false);
    }
    return font;
}

void WallpaperDialogs::showMessage(QWidget *parent, const QString &text)
{
    // A modal box with no icon and a single OK button.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvalis"), text, QMessageBox::Ok, parent);
    box.exec();
}
