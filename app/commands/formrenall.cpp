#include "formrenall.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRenAll::FormRenAll(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRenAll"));
    setWindowTitle(QStringLiteral("Tout Renommer"));
    setAccessibleName(windowTitle());

    Label1 = new QLabel(QStringLiteral("Au nom ci-dessous on ajoutera :"), this);
    Label4 = new QLabel(QStringLiteral("1) Un numéro d'ordre pour différencier les noms"), this);
    Label2 = new QLabel(QStringLiteral("2) L'extension origine du fichier "), this);
    Label3 = new QLabel(QStringLiteral("Modifiez éventuellement puis validez."), this);
    Edit1 = new QLineEdit(QStringLiteral("Edit1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Nom de base"));
    Label3->setBuddy(Edit1);

    auto *buttons = new QDialogButtonBox(this);
    BitBtn2 = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    BitBtn1 = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    BitBtn2->setDefault(true);
    BitBtn2->setAccessibleName(QStringLiteral("OK"));
    BitBtn1->setAccessibleName(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    for (QLabel *label : {Label1, Label4, Label2})
        layout->addWidget(label);
    layout->addSpacing(8);
    layout->addWidget(Edit1);
    layout->addWidget(Label3);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}
