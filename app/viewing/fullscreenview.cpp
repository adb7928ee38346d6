// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewing/fullscreenview.h"

#include "app/viewing/latestdecode.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>
#include <random>

FullScreenView::FullScreenView(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_decode(new LatestDecode(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("fullScreenView"));
    setAccessibleName(tr("Voir image en plein écran"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
    m_timer->setInterval(2100);
    connect(m_timer, &QTimer::timeout, this, &FullScreenView::nextSlide);
}

void FullScreenView::showPictures(const QString &folder, const QStringList &names, int index)
{
    m_folder = folder;
    m_names = names;
    m_index = -1;
    m_image = {};
    showFullScreen();
    raise();
    activateWindow();
    setFocus();
    showIndex(index);
}

QString FullScreenView::currentName() const
{
    return m_index >= 0 && m_index < m_names.size() ? m_names[m_index] : QString();
}

void FullScreenView::showIndex(int index)
{
    if (m_names.isEmpty())
        return;
    index = std::clamp(index, 0, int(m_names.size()) - 1);
    if (index == m_index)
        return;
    m_index = index;
    decodeCurrent();
}

void FullScreenView::decodeCurrent()
{
    const QString name = currentName();
    const QSize box = size() * devicePixelRatioF();
    m_decode->start({QDir(m_folder).filePath(name), box}, [this, name](const DecodedPicture &picture) {
        if (picture.status != DecodedPicture::Status::Ok) {
            if (picture.status != DecodedPicture::Status::Unreadable)
                emit pictureFailed(name, picture.errorText);
            return;
        }
        m_image = picture.image;
        update();
    });
}

QRect FullScreenView::pictureRect() const
{
    if (m_image.isNull())
        return {};
    // Fitted both ways: a small picture is enlarged to the screen as a large one is reduced.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QSize s = fitted.toSize();
    return QRect((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void FullScreenView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_image);
}

void FullScreenView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Decoded for the screen's size: read again once the window has taken it.
    if (m_index >= 0)
        decodeCurrent();
}

bool FullScreenView::event(QEvent *event)
{
    // Its keys are its own: Esc or F11 must not reach the main window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && handles(static_cast<QKeyEvent *>(event)->key())) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool FullScreenView::handles(int key)
{
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F5:
    case Qt::Key_Escape:
    case Qt::Key_F11:
        return true;
    default:
        return false;
    }
}

void FullScreenView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        showIndex(m_index + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Backspace:
        showIndex(m_index - 1);
        break;
    case Qt::Key_Home:
        showIndex(0);
        break;
    case Qt::Key_End:
        showIndex(int(m_names.size()) - 1);
        break;
    case Qt::Key_F5:
        if (isSlideshowRunning())
            stopSlideshow();
        else
            startSlideshow(event->modifiers() & Qt::ShiftModifier);
        break;
    case Qt::Key_Escape:
    case Qt::Key_F11:
        leave();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FullScreenView::wheelEvent(QWheelEvent *event)
{
    // One picture per notch; a touchpad's small steps add up to a notch.
    m_wheelDelta += event->angleDelta().y();
    while (m_wheelDelta <= -120) {
        m_wheelDelta += 120;
        showIndex(m_index + 1);
    }
    while (m_wheelDelta >= 120) {
        m_wheelDelta -= 120;
        showIndex(m_index - 1);
    }
    event->accept();
}

void FullScreenView::setDelay(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

bool FullScreenView::isSlideshowRunning() const
{
    return m_timer->isActive();
}

void FullScreenView::startSlideshow(bool shuffled)
{
    if (m_names.isEmpty() || isSlideshowRunning())
        return;
    // From the picture shown: in order the pictures after it, shuffled all the others.
    m_order.clear();
    if (shuffled) {
        m_order.resize(m_names.size());
        std::iota(m_order.begin(), m_order.end(), 0);
        std::swap(m_order[0], m_order[m_index]);
        std::shuffle(m_order.begin() + 1, m_order.end(), std::mt19937(std::random_device{}()));
    } else {
        for (int i = m_index; i < m_names.size(); ++i)
            m_order.push_back(i);
    }
    m_orderPos = 0;
    m_timer->start();
    emit slideshowRunning(true);
}

void FullScreenView::nextSlide()
{
    if (m_orderPos + 1 >= m_order.size()) {
        stopSlideshow(); // the last picture stays on screen
        return;
    }
    showIndex(m_order[++m_orderPos]);
}

void FullScreenView::stopSlideshow()
{
    if (!isSlideshowRunning())
        return;
    m_timer->stop();
    emit slideshowRunning(false);
}

void FullScreenView::leave()
{
    close();
}

void FullScreenView::closeEvent(QCloseEvent *event)
{
    stopSlideshow();
    m_decode->cancel();
    QWidget::closeEvent(event);
    emit left();
}
