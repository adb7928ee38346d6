// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// "Renommer le fichier": asks for the new name of the one selected file, offering the name
// last confirmed. It only collects the name; its fields are filled anew before each use.
class FormRenOne : public QDialog
{
    Q_OBJECT
public:
    explicit FormRenOne(QWidget *parent = nullptr);

    // `currentName` goes into the new-name field, `otherName` (LastNewName) beside it.
    void setNames(const QString &currentName, const QString &otherName);
    QString newName() const;

public slots:
    // Puts the other proposed name into the new-name field.
    void SpeedButton1Click();

private:
    QLineEdit *m_otherNameEdit = nullptr;
    QToolButton *m_useOtherButton = nullptr;
    QLineEdit *m_newNameEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
