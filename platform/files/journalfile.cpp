// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/journalfile.h"

#include "platform/files/fileops.h"
#include "platform/files/ownfolder.h"
#include "platform/files/posixio.h"
#include "platform/files/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int WriteEvery = 32; // done records held before a write
// Done records reach the kernel every few records, so that a killed process loses at most
// those; they reach the disk every few seconds only. A sync waits for every rename made so
// far to be written, which would double the time of a large commit; a record lost to a
// power cut costs nothing, as the files on disk then tell what was done.
constexpr qint64 SyncInterval = 3000; // ms
constexpr qint64 LargestJournal = 256 * 1024 * 1024;
const QString Suffix = QStringLiteral(".journal");
const QString TemporarySuffix = QStringLiteral(".journal.tmp");

void syncFolder(const QString &folder)
{
    posixio::syncFolder(QFile::encodeName(folder));
}

QByteArray utf8(const std::u16string &text)
{
    return QString::fromStdU16String(text).toUtf8();
}

// Journals are numbered in the order batches start: "s<number>.journal". The clock
// plays no part, so that a clock set wrong once never puts an older batch first. Journals
// named from the clock (digits first) are older than every numbered one.
constexpr QChar SequenceMark = u's';
constexpr int LongestSequence = 15; // digits

// The number of a numbered journal's name, or -1.
qint64 sequenceOf(const QString &name)
{
    if (!name.startsWith(SequenceMark))
        return -1;
    const qsizetype dot = name.indexOf(u'.');
    const QStringView digits = QStringView(name).mid(1, dot - 1);
    bool ok = false;
    const qint64 value = digits.size() <= LongestSequence ? digits.toLongLong(&ok) : -1;
    return ok && value >= 0 && digits.front().isDigit() ? value : -1;
}

// A temporary name no other batch takes, in this process or another.
QString temporaryJournalName()
{
    return QStringLiteral("t%1").arg(QRandomGenerator::global()->generate64(), 0, 36) + TemporarySuffix;
}

// Whether another open file holds the lock of `path`.
bool isLocked(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// Opens a journal to read it: never through a link, never waiting on a FIFO, and only a
// regular file; false otherwise.
bool openJournal(const QString &path, QFile &file)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info;
    if (fd < 0)
        return false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

// Reads a journal's start into `batch`; false when it is damaged, or larger than a journal
// of its count of pairs can be (such a file is refused whole, unread).
bool readStart(QFile &file, RenameBatch &batch)
{
    std::size_t pairs = 0;
    const QByteArray start = file.read(qint64(JournalStartBytes));
    return ParseJournalStart(QString::fromUtf8(start).toStdU16String(), batch, pairs)
        && file.size() <= qint64(std::min<std::size_t>(LargestJournalFor(pairs), LargestJournal));
}

bool readRecord(const QString &path, JournalRecord &record)
{
    QFile file;
    RenameBatch start;
    if (!openJournal(path, file) || !readStart(file, start) || !file.seek(0))
        return false;
    return ParseJournal(QString::fromUtf8(file.readAll()).toStdU16String(), record);
}

// The start (kind and folders) and the end state of a journal, without reading it whole.
bool readSummary(const QString &path, JournalSummary &summary)
{
    QFile file;
    if (!openJournal(path, file) || !readStart(file, summary.batch))
        return false;
    const qint64 tail = std::min<qint64>(file.size(), 64);
    if (!file.seek(file.size() - tail))
        return false;
    summary.state = JournalEndState(QString::fromUtf8(file.read(tail)).toStdU16String());
    summary.path = path;
    return true;
}

// Batches write journals as plain files only: a link or a FIFO in their place is refused
// once, quietly, and goes (the link, not what it points to).
void dropIfNotAFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::lstat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        ::unlink(native.constData());
}

QStringList journalNames(const QString &folder, const QString &suffix)
{
    QStringList names = QDir(folder).entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden | QDir::System);
    if (suffix == Suffix)
        names.removeIf([](const QString &n) { return n.endsWith(TemporarySuffix); });
    // Newest first: numbered ones by their number, then the clock-named ones by name.
    std::vector<std::pair<qint64, QString>> keyed;
    keyed.reserve(std::size_t(names.size()));
    for (QString &name : names)
        keyed.emplace_back(sequenceOf(name), std::move(name));
    std::sort(keyed.begin(), keyed.end(), std::greater<>());
    names.clear();
    for (auto &[sequence, name] : keyed)
        names.append(std::move(name));
    return names;
}

// Keeps the newest journals; an older one goes unless it is a batch cut short that the
// user has not answered yet. Heads that never got their name go too.
void prune(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = journalNames(folder, Suffix);
    for (qsizetype i = KeptJournals; i < names.size(); ++i) {
        const QString path = dir.filePath(names[i]);
        JournalSummary summary;
        if (isLocked(path) || (readSummary(path, summary) && summary.state == BatchState::Running))
            continue;
        QFile::remove(path);
        QDir(keptBytesFolder(path)).removeRecursively();
    }
    for (const QString &name : journalNames(folder, TemporarySuffix))
        if (!isLocked(dir.filePath(name)))
            QFile::remove(dir.filePath(name));
}

} // namespace

QString journalFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/orvalis");
}

QString keptBytesFolder(const QString &journalPath)
{
    return journalPath + QStringLiteral(".kept");
}

JournalWriter::~JournalWriter()
{
    if (m_fd >= 0) {
        flush(false);
        ::close(m_fd);
    }
}

bool JournalWriter::start(const RenameBatch &batch)
{
    const QString folder = journalFolder();
    // Private to the user, and never reached through a link.
    const int folderFd = openOwnFolder(QFileInfo(folder).absolutePath(), {QFileInfo(folder).fileName()}, true);
    if (folderFd < 0) {
        m_error = QStringLiteral("%1 : %2").arg(folder, systemErrorText(errno ? errno : EACCES));
        return false;
    }
    ::close(folderFd);
    const QString temporary = QDir(folder).filePath(temporaryJournalName());
    const QByteArray native = QFile::encodeName(temporary);
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("%1 : %2").arg(temporary, systemErrorText(errno));
        return false;
    }
    // Locked before it has its name, so that it is never seen unfinished and free.
    ::flock(fd, LOCK_EX);
    const QByteArray head = utf8(JournalHead(batch));
    if (!posixio::writeAll(fd, head.constData(), size_t(head.size())) || ::fsync(fd) != 0) {
        m_error = QStringLiteral("%1 : %2").arg(temporary, systemErrorText(errno));
        ::unlink(native.constData());
        ::close(fd);
        return false;
    }
    // The next number; when another process takes it first, the one after.
    FileOpResult named;
    for (int attempt = 0; attempt < 100 && !named; ++attempt) {
        const QStringList names = journalNames(folder, Suffix);
        const qint64 last = names.isEmpty() ? -1 : sequenceOf(names.first());
        m_path = QDir(folder).filePath(SequenceMark + QString::number(last + 1) + Suffix);
        named = renameNoReplace(temporary, m_path);
        if (!named && named.error != EEXIST)
            break;
    }
    if (!named) {
        m_error = QStringLiteral("%1 : %2").arg(m_path, named.errorText());
        ::unlink(native.constData());
        ::close(fd);
        return false;
    }
    syncFolder(folder);
    m_fd = fd;
    m_sinceSync.start();
    return true;
}

bool JournalWriter::resume(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        m_error = QStringLiteral("%1 : %2").arg(path, systemErrorText(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_sinceSync.start();
    return true;
}

void JournalWriter::markDone(std::size_t index)
{
    if (m_fd < 0)
        return;
    m_pending += utf8(DoneLine(index));
    if (++m_pendingCount >= WriteEvery)
        flush(m_sinceSync.elapsed() >= SyncInterval);
}

void JournalWriter::flush(bool sync)
{
    if (!m_pending.isEmpty()) {
        posixio::writeAll(m_fd, m_pending.constData(), size_t(m_pending.size()));
        m_pending.clear();
        m_pendingCount = 0;
    }
    if (sync) {
        ::fdatasync(m_fd);
        m_sinceSync.restart();
    }
}

void JournalWriter::finish(BatchState state)
{
    if (m_fd < 0)
        return;
    // Written, not synced, for the same reason: after a power cut the batch is offered
    // again, and finishing it finds every file done.
    m_pending += utf8(StateLine(state));
    flush(false);
    ::close(m_fd);
    m_fd = -1;
    prune(journalFolder());
}

void forEachJournalSummary(const std::function<bool(const JournalSummary &)> &visit)
{
    const QString folder = journalFolder();
    for (const QString &name : journalNames(folder, Suffix)) {
        const QString path = QDir(folder).filePath(name);
        JournalSummary summary;
        if (!readSummary(path, summary))
            dropIfNotAFile(path);
        else if (!visit(summary))
            return;
    }
}

std::vector<JournalSummary> journalSummaries()
{
    std::vector<JournalSummary> summaries;
    forEachJournalSummary([&](const JournalSummary &summary) {
        summaries.push_back(summary);
        return true;
    });
    return summaries;
}

bool readJournal(const QString &path, StoredJournal &journal)
{
    journal.path = path;
    if (!readRecord(path, journal.record))
        return false;
    journal.inUse = journal.record.state == BatchState::Running && isLocked(path);
    return true;
}

bool markJournal(const QString &path, BatchState state)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const QByteArray line = utf8(StateLine(state));
    const bool ok = posixio::writeAll(fd, line.constData(), size_t(line.size())) && ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}
