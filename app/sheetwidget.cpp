#include "sheetwidget.h"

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
}

void SheetWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (onPaint)
        onPaint(painter, event->rect());
}
