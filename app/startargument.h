#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the command line asks Orvalis to open at start: nothing, a folder, or a picture, whose
// folder is opened and which is then pressed on the sheet. Anything else is refused with a
// French message and nothing is opened.
struct StartArgument
{
    QString folder; // absolute; empty: open nothing
    QString picture; // a file name of `folder` to press once it is shown, or empty
    QString error; // the message for refused arguments
};

// `arguments` are the program's own, without its name and with Qt's options already taken
// out; relative paths are resolved against `startDir`, where the program was started.
// `isPicture` says whether a file name is one the sheet would show.
StartArgument readStartArgument(const QStringList &arguments, const QString &startDir,
                                const std::function<bool(const QString &)> &isPicture);
