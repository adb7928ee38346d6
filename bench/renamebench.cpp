// renamebench: the cost of committing an order over a whole folder. Renames N small files
// to their order prefix + name with renameNoReplace, one by one in order, and times a shell
// loop of `mv -n` over as many files for comparison. Each figure is the median of 5 runs,
// each run on freshly made files.

#include "fileops.h"
#include "naming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 5;

void usage()
{
    std::fprintf(stderr,
                 "usage: renamebench [COUNT [FOLDER]]\n"
                 "  COUNT   files per run (default 10000)\n"
                 "  FOLDER  where the run folders are made (default the temporary folder)\n");
}

// Names in the order a sheet would hold them; returns an empty list on failure.
QStringList makeFiles(const QString &dir, int count)
{
    QStringList names;
    names.reserve(count);
    const QByteArray bytes(64, 'x');
    for (int i = 0; i < count; ++i) {
        const QString name = u"photo %1.jpg"_s.arg(i, 5, 10, QChar(u'0'));
        QFile file(dir + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        names.append(name);
    }
    return names;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString runsText(const std::vector<double> &values)
{
    QStringList parts;
    for (const double v : values)
        parts.append(QString::number(v, 'f', 1));
    return parts.join(u' ');
}

// One run of renameNoReplace over `count` fresh files; -1 on any failure.
double timeRenames(const QString &parent, int count)
{
    QTemporaryDir dir(parent + u"/renamebench-XXXXXX"_s);
    const QStringList names = dir.isValid() ? makeFiles(dir.path(), count) : QStringList();
    if (names.size() != count)
        return -1;
    const int digits = PositionDigits(count);
    const QString base = dir.path() + u'/';

    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < count; ++p) {
        const QString &name = names.at(p);
        const QString prefix = QString::fromStdU16String(OrderPrefix(p, digits));
        const FileOpResult result = renameNoReplace(base + name, base + prefix + name);
        if (!result) {
            std::fprintf(stderr, "renameNoReplace %s: %s\n", qPrintable(result.failedPath),
                         qPrintable(result.errorText()));
            return -1;
        }
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// One run of the shell loop over `count` fresh files; -1 on any failure.
double timeShellLoop(const QString &parent, int count)
{
    QTemporaryDir dir(parent + u"/renamebench-XXXXXX"_s);
    if (!dir.isValid() || makeFiles(dir.path(), count).size() != count)
        return -1;

    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    shell.start(u"/bin/bash"_s,
                {u"-c"_s, u"for f in *; do mv -n -- \"$f\" \"A$f\"; done"_s});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit
        || shell.exitCode() != 0)
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;

    const QStringList renamed = QDir(dir.path()).entryList({u"Aphoto *"_s}, QDir::Files);
    return renamed.size() == count ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool ok = true;
    const int count = args.size() > 0 ? args.at(0).toInt(&ok) : 10000;
    if (!ok || count < 1 || args.size() > 2) {
        usage();
        return 2;
    }
    const QString parent = args.size() > 1 ? args.at(1) : QDir::tempPath();

    std::vector<double> ours, shell;
    for (int run = 0; run < Runs; ++run) {
        ours.push_back(timeRenames(parent, count));
        shell.push_back(timeShellLoop(parent, count));
        if (ours.back() < 0 || shell.back() < 0) {
            std::fprintf(stderr, "renamebench: run %d failed\n", run + 1);
            return 1;
        }
    }

    const double oursMs = median(ours);
    const double shellMs = median(shell);
    std::printf("renamebench: %d files in %s, median of %d runs\n", count, qPrintable(parent),
                Runs);
    std::printf("  renameNoReplace loop : %10.1f ms  (runs: %s)\n", oursMs,
                qPrintable(runsText(ours)));
    std::printf("  bash mv -n loop      : %10.1f ms  (runs: %s)\n", shellMs,
                qPrintable(runsText(shell)));
    std::printf("  ratio shell / ours   : %10.1f\n", shellMs / oursMs);
    return 0;
}
