#include "formwallpaper.h"

FormWallpaper::FormWallpaper(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormWallpaper"));
    setWindowTitle(QStringLiteral("WallPaper"));
    setAccessibleName(windowTitle());
    resize(800, 600);
}
