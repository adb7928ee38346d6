#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Tout Renommer": asks for the base name that every file of the folder will take. It lives
// for the whole run and keeps its text between uses.
class FormRenAll : public QDialog
{
    Q_OBJECT
public:
    explicit FormRenAll(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn2 = nullptr; // OK
    QPushButton *BitBtn1 = nullptr; // Annuler
};
