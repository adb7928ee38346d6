#pragma once

#include <QDialog>

// "Renommer le fichier": asks for the new name of the one selected file.
class FormRenOne : public QDialog
{
    Q_OBJECT
public:
    explicit FormRenOne(QWidget *parent = nullptr);
};
