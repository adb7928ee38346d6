#pragma once

#include <QWidget>

// "Préferences": an empty window for now.
class FormPreferences : public QWidget
{
    Q_OBJECT
public:
    explicit FormPreferences(QWidget *parent = nullptr);
};
