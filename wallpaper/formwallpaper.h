#pragma once

#include <QWidget>

// "WallPaper": composes the calendar of the month onto a picture and installs it as the
// desktop wallpaper.
class FormWallpaper : public QWidget
{
    Q_OBJECT
public:
    explicit FormWallpaper(QWidget *parent = nullptr);
};
