#pragma once

#include <QWidget>

// "Affichage Images": every picture of a chosen folder on one page of thumbnails.
class FSearchImg : public QWidget
{
    Q_OBJECT
public:
    explicit FSearchImg(QWidget *parent = nullptr);
};
