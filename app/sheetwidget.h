#pragma once

#include <QWidget>

#include <functional>

// The thumbnail sheet: a white surface inside the scroll area. What it shows is painted by
// the main window's handlers; it only forwards the events.
class SheetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SheetWidget(QWidget *parent = nullptr);

    std::function<void(QPainter &, const QRect &)> onPaint;

protected:
    void paintEvent(QPaintEvent *event) override;
};
