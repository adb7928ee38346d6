// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/formrenall.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The OK button is the default, so Return in the name field accepts the dialog. accept and reject
// give exec() its result, and the caller reads baseName() afterwards.
FormRenAll::FormRenAll(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRenAll"));
    setWindowTitle(tr("Tout Renommer"));
    setAccessibleName(windowTitle());

    auto *intro = new QLabel(tr("Au nom ci-dessous on ajoutera :"), this);
    auto *number = new QLabel(tr("1) Un numéro d'ordre pour différencier les noms"), this);
    auto *extension = new QLabel(tr("2) L'extension origine du fichier "), this);
    auto *hint = new QLabel(tr("Modifiez éventuellement puis validez."), this);
    m_baseNameEdit = new QLineEdit(QStringLiteral("Edit1"), this);
    m_baseNameEdit->setObjectName(QStringLiteral("m_baseNameEdit"));
    m_baseNameEdit->setAccessibleName(tr("Nom de base"));
    hint->setBuddy(m_baseNameEdit);

    auto *buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_cancelButton = buttons->addButton(tr("Annuler"), QDialogButtonBox::RejectRole);
    m_okButton->setDefault(true);
    m_okButton->setAccessibleName(tr("OK"));
    m_cancelButton->setAccessibleName(tr("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    // The three labels explaining what will be added sit above the field; the hint sits below it,
    // just before the buttons.
    for (QLabel *label : {intro, number, extension})
        layout->addWidget(label);
    layout->addSpacing(8);
    layout->addWidget(m_baseNameEdit);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

// The text is returned as typed, not trimmed and possibly empty; nothing here checks it.
QString FormRenAll::baseName() const { return m_baseNameEdit->text(); }

// This replaces whatever the field kept from the last use, so the proposal is what the dialog
// opens with.
void FormRenAll::setBaseName(const QString &name) { m_baseNameEdit->setText(name); }
