// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialogs/userdialogs.h"

#include <QQueue>
#include <QStringList>

// Records the messages and questions a window shows and answers the questions from a queue
// (Yes when the queue is empty; the last answer of a choice).
class RecordingDialogs : public UserDialogs
{
public:
    QStringList messages;
    QStringList questions;
    QQueue<bool> answers;
    QString folderAnswer;
    QStringList choiceQuestions;
    QQueue<int> choices; // the last answer when empty

    int choose(QWidget *, const QString &text, const QStringList &answers) override
    {
        choiceQuestions << text;
        return choices.isEmpty() ? int(answers.size()) - 1 : choices.dequeue();
    }

    void showMessage(QWidget *, const QString &text) override { messages << text; }
    QStringList abouts; // "title: text"
    void showAbout(QWidget *, const QString &title, const QString &text) override { abouts << title + QStringLiteral(": ") + text; }
    bool confirm(QWidget *, const QString &text) override
    {
        questions << text;
        return answers.isEmpty() ? true : answers.dequeue();
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return folderAnswer; }
};
