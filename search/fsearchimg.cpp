#include "fsearchimg.h"

FSearchImg::FSearchImg(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FSearchImg"));
    setWindowTitle(QStringLiteral("Affichage Images"));
    setAccessibleName(windowTitle());
    resize(800, 600);
}
