// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QCommandLineParser;

// The program's options: -h/--help, -v/--version, and the folder or pictures to open.
void addStartOptions(QCommandLineParser &parser);

// Answers --help and --version on standard output and ends the process with status 0,
// before any display is opened; returns when neither is asked for. `argc` and `argv` are
// main's, untouched.
void answerInformationOptions(int &argc, char **argv);

// What the command line asks Orvalis to open at start: nothing, a folder, or pictures of one
// folder, which is opened with all of them selected and the first one shown. Whatever is left
// out is told in one French message.
struct StartArgument
{
    QString folder; // absolute; empty: open nothing
    QStringList pictures; // file names of `folder` to select once it is shown; the first is shown
    QString error; // the message for the arguments left out, or empty
};

// `arguments` are the positional arguments, relative paths resolved against `startDir`,
// where the program was started. One folder, or any number of pictures: the first picture's
// folder is opened with the pictures it holds; the other folders' pictures, a second folder,
// missing paths and files that are no pictures are left out. `isPicture` says whether a file
// name is one the sheet would show.
StartArgument readStartArgument(const QStringList &arguments, const QString &startDir,
                                const std::function<bool(const QString &)> &isPicture);
