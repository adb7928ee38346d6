// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs/userdialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

void UserDialogs::showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvalis"), text, QMessageBox::Ok, parent);
    box.exec();
}

bool UserDialogs::confirm(QWidget *parent, const QString &text)
{
    // A carriage return breaks a question in two lines, as the texts are written.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvalis"), QString(text).replace(u'\r', u'\n'),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("UserDialogs", "&Oui"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("UserDialogs", "&Non"));
    return box.exec() == QMessageBox::Yes;
}

namespace {

// Qt's own folder dialog greys its accept button out for a typed folder that does not exist
// and refuses it on Enter; this one lets the typed path through. (A desktop's native dialog
// has its own way of making folders.)
class FolderDialog : public QFileDialog
{
public:
    FolderDialog(QWidget *parent, const QString &title, const QString &start)
        : QFileDialog(parent, title, start)
    {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
    }

    void accept() override
    {
        const QString typed = selectedFiles().value(0);
        if (!typed.isEmpty() && !QFileInfo::exists(typed))
            QDialog::accept();
        else
            QFileDialog::accept();
    }

protected:
    // Qt makes its widgets only when no native dialog is shown.
    void showEvent(QShowEvent *event) override
    {
        QFileDialog::showEvent(event);
        if (m_accept)
            return;
        if (auto *buttons = findChild<QDialogButtonBox *>())
            m_accept = buttons->button(QDialogButtonBox::Open);
        if (m_accept)
            m_accept->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_accept && event->type() == QEvent::EnabledChange && !m_accept->isEnabled()
            && !typedText().isEmpty())
            m_accept->setEnabled(true);
        return QFileDialog::eventFilter(watched, event);
    }

private:
    QString typedText() const
    {
        const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        return edit ? edit->text().trimmed() : QString();
    }

    QPushButton *m_accept = nullptr;
};

} // namespace

void UserDialogs::showAbout(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::about(parent, title, text);
}

QString UserDialogs::chooseFolder(QWidget *parent, const QString &title, const QString &start)
{
    FolderDialog dialog(parent, title, start);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return QDir::cleanPath(dialog.selectedFiles().value(0));
}

int UserDialogs::choose(QWidget *parent, const QString &text, const QStringList &answers)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvalis"), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> buttons;
    for (const QString &answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}
