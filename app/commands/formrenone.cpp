// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/formrenone.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// In the grid, the other proposed name sits on row 1 with the arrow button beside it in column 1.
// The new name sits on row 3, and the buttons span both columns on row 4.
FormRenOne::FormRenOne(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRenOne"));
    setWindowTitle(tr("Renommer le fichier"));
    setAccessibleName(windowTitle());
    setFont(QFont(QStringLiteral("Arial")));

    auto *otherLabel = new QLabel(tr("Autre nom proposé"), this);
    m_otherNameEdit = new QLineEdit(this);
    m_otherNameEdit->setObjectName(QStringLiteral("m_otherNameEdit"));
    m_otherNameEdit->setAccessibleName(otherLabel->text());
    otherLabel->setBuddy(m_otherNameEdit);

    m_useOtherButton = new QToolButton(this);
    m_useOtherButton->setObjectName(QStringLiteral("m_useOtherButton"));
    m_useOtherButton->setArrowType(Qt::DownArrow);
    m_useOtherButton->setToolTip(tr("Reprendre l'autre nom proposé"));
    m_useOtherButton->setAccessibleName(m_useOtherButton->toolTip());
    // A click copies the other proposed name into the new-name field; see SpeedButton1Click.
    connect(m_useOtherButton, &QToolButton::clicked, this, &FormRenOne::SpeedButton1Click);

    auto *newLabel = new QLabel(tr("Nouveau nom"), this);
    m_newNameEdit = new QLineEdit(this);
    m_newNameEdit->setObjectName(QStringLiteral("m_newNameEdit"));
    m_newNameEdit->setAccessibleName(newLabel->text());
    newLabel->setBuddy(m_newNameEdit);

    auto *buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_cancelButton = buttons->addButton(tr("Annuler"), QDialogButtonBox::RejectRole);
    m_okButton->setDefault(true);
    m_okButton->setAccessibleName(tr("OK"));
    m_cancelButton->setAccessibleName(tr("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(otherLabel, 0, 0);
    layout->addWidget(m_otherNameEdit, 1, 0);
    layout->addWidget(m_useOtherButton, 1, 1);
    layout->addWidget(newLabel, 2, 0);
    layout->addWidget(m_newNameEdit, 3, 0);
    layout->addWidget(buttons, 4, 0, 1, 2);
    setMinimumWidth(380);
}

// This is meant to be called before each exec(). Focus and the full selection go to the new-name
// field, so typing replaces the whole current name at once.
void FormRenOne::setNames(const QString &currentName, const QString &otherName)
{
    m_newNameEdit->setText(currentName);
    m_otherNameEdit->setText(otherName);
    m_newNameEdit->setFocus();
    m_newNameEdit->selectAll();
}

// The field's text is returned unchecked; the extension rule and plain-name checks are the
// caller's.
QString FormRenOne::newName() const { return m_newNameEdit->text(); }

// The other-name field is editable, so whatever it holds at the moment, edits included, overwrites
// the new name. The user can still change it before OK.
void FormRenOne::SpeedButton1Click() { m_newNameEdit->setText(m_otherNameEdit->text()); }
