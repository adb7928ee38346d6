// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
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
    // The "À propos d'Orvalis" box: name, version, licence and the libraries used.
    static QString aboutText();

    QPlainTextEdit *Memo1 = nullptr;
};
