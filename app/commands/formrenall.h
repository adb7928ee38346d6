// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Tout Renommer": asks for the base name that every file of the folder will take. It only
// collects the name; it lives for the whole run and keeps its text between uses.
class FormRenAll : public QDialog
{
    Q_OBJECT
public:
    explicit FormRenAll(QWidget *parent = nullptr);

    QString baseName() const;
    void setBaseName(const QString &name); // the proposal, made in advance


private:
    QLineEdit *m_baseNameEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
