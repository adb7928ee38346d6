#pragma once

#include <QWidget>

#include <functional>

// The thumbnail sheet: a white surface inside the scroll area. What it shows and how it
// answers the pointer is up to the main window's handlers; it only forwards the events,
// in sheet coordinates.
class SheetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SheetWidget(QWidget *parent = nullptr);

    std::function<void(QPainter &, const QRect &)> onPaint;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseDown;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> onMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseUp;
    std::function<void()> onClick; // left button released inside the sheet, before onMouseUp

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
