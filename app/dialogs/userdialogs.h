// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The message boxes and folder dialogs that the windows show. Tests replace it to read the
// messages and give the answers. Window thread only.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // A plain message with one OK button.
    virtual void showMessage(QWidget *parent, const QString &text);
    // A question with Yes and No; true for Yes.
    virtual bool confirm(QWidget *parent, const QString &text);
    // A question with one button per answer; the index of the one pressed, -1 when closed.
    virtual int choose(QWidget *parent, const QString &text, const QStringList &answers);
    // The program's "about" box, titled `title`.
    virtual void showAbout(QWidget *parent, const QString &title, const QString &text);
    // A folder chooser; empty when cancelled. A typed folder that does not exist yet is
    // returned as typed: the caller asks whether to create it.
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &start);
};
