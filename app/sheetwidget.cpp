#include "sheetwidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

SheetWidget::SheetWidget(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The right button shows a picture enlarged here, not the window's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void SheetWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (onPaint)
        onPaint(painter, event->rect());
}

void SheetWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (onMouseDown)
        onMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void SheetWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The sheet holds the pointer between press and release, so points may lie outside it.
    const QPoint p = event->position().toPoint();
    if (onMouseMove)
        onMouseMove(event->modifiers(), p.x(), p.y());
}

void SheetWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(p) && onClick)
        onClick();
    if (onMouseUp)
        onMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}
