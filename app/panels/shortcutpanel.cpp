// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/shortcutpanel.h"

#include "app/panels/legibleink.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

ShortcutPanel::ShortcutPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomPanel"));
    // Pointer moves over the bare panel and the "Wallpaper" label colour the label.
    setMouseTracking(true);
    installEventFilter(this);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    const QString hint = tr("Chargement des images en cours / Esc pour annuler");
    m_progress->setToolTip(hint);
    m_progress->setAccessibleName(hint);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress, 0, 0, 1, 6);

    m_wallpaperLabel = addLabel(QT_TR_NOOP("Wallpaper"));
    m_wallpaperLabel->setMouseTracking(true);
    m_wallpaperLabel->installEventFilter(this);
    layout->addWidget(m_wallpaperLabel, 1, 0);
    layout->addWidget(addLabel(QT_TR_NOOP("Diaporama")), 1, 1);
    m_screensaverLabel = addLabel(QT_TR_NOOP("Screensaver"));
    m_screensaverLabel->installEventFilter(this);
    layout->addWidget(m_screensaverLabel, 1, 2);
    layout->addWidget(addLabel(QT_TR_NOOP("Capture Ecran")), 1, 3);
    layout->setColumnStretch(4, 1);
    auto *right = new QHBoxLayout;
    for (const char *caption : {QT_TR_NOOP("Sonnerie"), QT_TR_NOOP("Logo"), QT_TR_NOOP("Logiciels"), QT_TR_NOOP("Ecranveille")})
        right->addWidget(addLabel(caption));
    layout->addLayout(right, 1, 5);
    colourLinks();
}

// In the link colour, with the hand cursor, like a link. Named by its French caption in
// every language.
QLabel *ShortcutPanel::addLabel(const char *caption)
{
    auto *label = new QLabel(tr(caption), this);
    label->setObjectName(QString::fromUtf8(caption));
    label->setCursor(Qt::PointingHandCursor);
    label->setAccessibleName(label->text());
    m_links << label;
    return label;
}

void ShortcutPanel::changeEvent(QEvent *event)
{
    // A new theme or palette recolours the links.
    if (event->type() == QEvent::PaletteChange)
        colourLinks();
    QWidget::changeEvent(event);
}

void ShortcutPanel::colourLinks()
{
    const QPalette &own = palette();
    const QColor link = legibleInk(own.color(QPalette::Link), own.color(QPalette::Window));
    for (QLabel *label : std::as_const(m_links)) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText,
                   label == m_wallpaperLabel && m_wallpaperLit ? own.color(QPalette::Highlight) : link);
        label->setPalette(p);
    }
}

bool ShortcutPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_wallpaperLabel)
            emit wallpaperClicked();
        else if (watched == m_screensaverLabel)
            emit screensaverClicked();
    }
    if (event->type() == QEvent::MouseMove)
        colourWallpaperLabel(watched, event);
    return QWidget::eventFilter(watched, event);
}

void ShortcutPanel::colourWallpaperLabel(QObject *watched, QEvent *event)
{
    // Over the "Wallpaper" label it takes the desktop's accent colour; only over the bare
    // panel does it take the link colour again, not over the other labels.
    if (watched == m_wallpaperLabel)
        m_wallpaperLit = true;
    else if (watched == this && !childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
        m_wallpaperLit = false;
    else
        return;
    colourLinks();
}
