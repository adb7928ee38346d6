/*
 * Sets up the preferences window as its own top-level window, titled and sized, holding nothing
 * yet.
 */
#include "formpreferences.h"

FormPreferences::FormPreferences(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormPreferences"));
    setWindowTitle(tr("Préferences"));
    setAccessibleName(windowTitle());
    resize(696, 480);
}
