// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/turnpictures.h"

#include "platform/files/fileops.h"
#include "platform/files/journalfile.h"
#include "platform/pictures/losslessturn.h"
#include "platform/pictures/thumbnailcache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>


#include <sys/stat.h>
#include <unistd.h>

namespace {

// On an open failure this returns no bytes and sets `error`. On a read error it returns what was
// read, with `error` set. On success `error` is left untouched, so the caller must pass it in
// empty.
QByteArray readWhole(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        error = file.errorString();
    return bytes;
}

// The old bytes at `kept`: a second link to the file where both lie on one file system
// (the turned file is a new one renamed over the name, so the link holds the old bytes
// untouched), else a synced copy.
bool keepOldBytes(const QString &path, const QByteArray &bytes, const QString &kept)
{
    // The link fails when `kept` already exists or lies on another file system. The copy then goes
    // through QSaveFile, which writes to a temporary file and only puts it at `kept` on commit.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0)
        return true;
    QSaveFile copy(kept);
    return copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.commit();
}

// The cache is keyed by the cleaned absolute path, so the same spelling is used here.
void forgetThumbnails(const QString &path)
{
    ThumbnailCache().forget(QDir::cleanPath(QDir(path).absolutePath()));
}

} // namespace

QString turnCannotText(const QString &name)
{
    return QCoreApplication::translate("TurnPictures", "L'image %1 ne peut pas être tournée sans perte : son format ne le permet pas").arg(name);
}

QString turnCannotText(const QString &name, const QString &reason)
{
    return QCoreApplication::translate("TurnPictures", "L'image %1 ne peut pas être tournée sans perte : %2").arg(name, reason);
}

QString turnFailedText(const QString &name, const QString &reason)
{
    return QCoreApplication::translate("TurnPictures", "L'image %1 n'a pas pu être tournée : %2").arg(name, reason);
}

QString turnTrimmedText()
{
    return QCoreApplication::translate("TurnPictures", "Les bords qui ne formaient pas des blocs entiers ont été rognés pour tourner sans perte.");
}

// For example, 3 turned and 1 failed gives "3 images tournées, 1 échec"; the failure part is left
// off when none failed.
QString turnedSummary(int turned, int failed)
{
    QString text = turned == 0 ? QCoreApplication::translate("TurnPictures", "Aucune image tournée")
                   : turned == 1 ? QCoreApplication::translate("TurnPictures", "1 image tournée")
                                 : QCoreApplication::translate("TurnPictures", "%1 images tournées").arg(turned);
    if (failed > 0)
        text += failed == 1 ? QCoreApplication::translate("TurnPictures", ", 1 échec") : QCoreApplication::translate("TurnPictures", ", %1 échecs").arg(failed);
    return text;
}

QString turnUndoneSummary(int failed)
{
    QString text = QCoreApplication::translate("TurnPictures", "Rotation annulée");
    if (failed > 0)
        text += failed == 1 ? QCoreApplication::translate("TurnPictures", ", 1 échec") : QCoreApplication::translate("TurnPictures", ", %1 échecs").arg(failed);
    return text;
}

// Stale temporaries go first. The batch holds one same-name pair per name, so pair i, the kept
// copy named i and names[i] all refer to the same file.
std::vector<TurnOutcome> turnPictures(const QString &folder, const QStringList &names, Turn turn,
                                      const FileCommandReport &report)
{
    std::vector<TurnOutcome> outcomes;
    outcomes.reserve(std::size_t(names.size()));
    const QDir dir(folder);
    removeStaleMoveTemporaries(folder);
    RenameBatch batch = newBatch(BatchKind::Turn, folder, folder);
    for (const QString &name : names)
        batch.pairs.push_back({name.toStdU16String(), name.toStdU16String()});
    JournaledBatch log(batch, report.failed);
    // Without a journal there is nowhere to keep the old bytes: the turn goes on, as the
    // journal's message said, but cannot be undone.
    const QString kept = log.path().isEmpty() ? QString() : keptBytesFolder(log.path());
    // The mkdir result is not checked. If the folder cannot be made, keepOldBytes then fails for
    // each file, and each is reported without being turned.
    if (!kept.isEmpty())
        ::mkdir(QFile::encodeName(kept).constData(), 0700);
    bool trimmed = false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        TurnOutcome &outcome = outcomes.emplace_back();
        outcome.name = names[i];
        const QString path = dir.filePath(names[i]);
        QString error;
        const QByteArray bytes = readWhole(path, error);
        // A file that cannot be read is not passed to turnPicture. In the failure message below, a
        // read error takes precedence over picture.reason.
        const TurnedPicture picture = error.isEmpty() ? turnPicture(bytes, turn) : TurnedPicture{};
        if (!picture.ok()) {
            if (picture.status == TurnedPicture::Status::CannotTurn) {
                outcome.status = TurnOutcome::Status::CannotTurn;
                report.fail(picture.reason.isEmpty() ? turnCannotText(path) : turnCannotText(path, picture.reason));
            } else {
                report.fail(turnFailedText(path, error.isEmpty() ? picture.reason : error));
            }
        } else if (!kept.isEmpty() && !keepOldBytes(path, bytes, QDir(kept).filePath(QString::number(i)))) {
            report.fail(turnFailedText(path, QCoreApplication::translate("TurnPictures", "son contenu d'origine n'a pas pu être gardé pour l'annulation")));
        } else if (const FileOpResult written = replaceFileContents(path, picture.bytes); !written) {
            report.fail(turnFailedText(path, written.errorText()));
        } else {
            // The pair is recorded only once the new contents are in place.
            log.done(std::size_t(i));
            forgetThumbnails(path);
            const bool cut = picture.status == TurnedPicture::Status::Trimmed;
            outcome.status = cut ? TurnOutcome::Status::Trimmed : TurnOutcome::Status::Turned;
            trimmed |= cut;
        }
        // Progress goes out after every file, whether it was turned or not, with its position in
        // `names`.
        report.progress(int(i));
    }
    // Trimming is reported once for the whole command, after the loop, through the failure
    // channel, even though those files were turned.
    if (trimmed)
        report.fail(turnTrimmedText());
    return outcomes;
}

namespace {

// Whether the kept copy at `copy` stands for a file turned since: the file at `path` is no
// longer the one it links to. For a kept copy made by copying, the bytes decide.
enum class KeptState { NotKept, FileGone, Untouched, Turned };
// The checks run in this order: no copy means NotKept, and a copy without its file means FileGone.
// A link to the same inode means the turn never replaced the file. Otherwise the bytes decide:
// equal bytes mean Untouched, and differing bytes mean Turned, with the old bytes handed back.
KeptState keptState(const QString &path, const QString &copy, QByteArray *old)
{
    struct stat a, b;
    if (::lstat(QFile::encodeName(copy).constData(), &b) != 0)
        return KeptState::NotKept;
    if (::lstat(QFile::encodeName(path).constData(), &a) != 0)
        return KeptState::FileGone;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return KeptState::Untouched; // killed before its turn was renamed in
    QString error;
    QByteArray kept = readWhole(copy, error);
    // `error` is reused across both reads and not looked at; only the bytes are compared.
    if (readWhole(path, error) == kept)
        return KeptState::Untouched;
    if (old)
        *old = std::move(kept);
    return KeptState::Turned;
}

} // namespace

// This counts from the disk, not from the pairs the journal recorded as done. Each Turned
// comparison adds 1 to the count.
std::size_t turnedOnDisk(const StoredJournal &journal)
{
    const RenameBatch &batch = journal.record.batch;
    const QDir dir(QString::fromStdU16String(batch.folder));
    const QDir kept(keptBytesFolder(journal.path));
    std::size_t turned = 0;
    for (std::size_t i = 0; i < batch.pairs.size(); ++i)
        turned += keptState(dir.filePath(QString::fromStdU16String(batch.pairs[i].oldName)),
                            kept.filePath(QString::number(i)), nullptr)
                  == KeptState::Turned;
    return turned;
}

// The pairs are walked from last to first. Progress counts up as i goes down: with 5 pairs, i 4
// reports 0 and i 0 reports 4. Progress is only sent for a file actually restored.
int restoreTurnedFiles(const StoredJournal &journal, const FileCommandReport &report)
{
    const RenameBatch &batch = journal.record.batch;
    const QDir dir(QString::fromStdU16String(batch.folder));
    const QDir kept(keptBytesFolder(journal.path));
    int restored = 0;
    // The pairs recorded as done lag behind the disk: every kept copy counts.
    for (std::size_t i = batch.pairs.size(); i-- > 0;) {
        const QString path = dir.filePath(QString::fromStdU16String(batch.pairs[i].oldName));
        const QString copy = kept.filePath(QString::number(i));
        QByteArray old;
        switch (keptState(path, copy, &old)) {
        case KeptState::NotKept:
        case KeptState::Untouched: continue;
        case KeptState::FileGone: report.fail(undoGoneText(path)); continue;
        case KeptState::Turned: break;
        }
        if (const FileOpResult written = replaceFileContents(path, old); !written) {
            report.fail(turnFailedText(path, written.errorText()));
            continue;
        }
        // The restored file's thumbnails are forgotten as after a turn, so the sheet does not show
        // the turned picture.
        forgetThumbnails(path);
        ++restored;
        report.progress(int(batch.pairs.size() - 1 - i));
    }
    return restored;
}
