#include "formrenone.h"

FormRenOne::FormRenOne(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRenOne"));
    setWindowTitle(QStringLiteral("Renommer le fichier"));
    setAccessibleName(windowTitle());
}
