#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Aide": how the program is used.
class FormAide : public QDialog
{
    Q_OBJECT
public:
    explicit FormAide(QWidget *parent = nullptr);
    static QStringList helpLines();

    QPlainTextEdit *Memo1 = nullptr;
};
