// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A small eyedropper button of the element grid. The window does the picking: while a
// mouse button is held after a press here, every move anywhere is reported, because the
// pressed widget keeps the pointer until the release.
class Eyedropper : public QWidget
{
    Q_OBJECT
public:
    explicit Eyedropper(QWidget *parent = nullptr);

    // Drawn on an opaque background while held.
    void setPressedLook(bool pressed);
    bool pressedLook() const { return m_pressed; }

    QSize sizeHint() const override { return {22, 22}; }

    // The pointer shown while picking: an eyedropper whose tip, the hot spot, is on the
    // left edge at mid-height.
    static QCursor pickCursor();

signals:
    void pressed();
    void moved();
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
