#include "app/commands/commitorder.h"

#include "app/commands/batchjournal.h"
#include "app/commands/filecommands.h"
#include "core/naming.h"
#include "platform/files/fileops.h"
#include "platform/files/folderfilelist.h"

#include <QCoreApplication>
#include <QDir>

void commitOrder(ThumbList &list, const FolderFileList &listing, const CommitReport &report)
{
    const int n = int(list.size());
    const int digits = PositionDigits(n);
    const QDir folder = QDir::current();
    // Every pair is known, and journaled, before the first rename.
    RenameBatch batch = newBatch(BatchKind::Commit, folder.absolutePath(), folder.absolutePath());
    batch.pairs.reserve(std::size_t(n));
    std::vector<int> listedAt(std::size_t(n), -1);
    for (int p = 0; p < n; ++p) {
        const std::u16string &entry = list[std::size_t(p)].name;
        const int listed = listing.IndexOf(QString::fromStdU16String(entry));
        std::u16string renamed = OrderPrefix(p, digits) + entry;
        if (listed >= 0 && IsPlainFileName(renamed)) {
            listedAt[std::size_t(p)] = listed;
            batch.pairs.push_back({listing.at(listed).toStdU16String(), std::move(renamed)});
        }
    }
    JournaledBatch journal(batch, report.failed);

    std::size_t pair = 0;
    for (int p = 0; p < n; ++p) {
        std::u16string &entry = list[std::size_t(p)].name;
        if (listedAt[std::size_t(p)] < 0) {
            report.failed(QCoreApplication::translate("FileCommands", "Erreur en renommant %1").arg(QString::fromStdU16String(entry)));
        } else {
            const QString old = QString::fromStdU16String(batch.pairs[pair].oldName);
            const QString renamed = QString::fromStdU16String(batch.pairs[pair].newName);
            if (renameNoReplace(folder.filePath(old), folder.filePath(renamed))) {
                entry = batch.pairs[pair].newName;
                journal.done(pair);
            } else {
                report.failed(renameErrorText(old, renamed));
            }
            ++pair;
        }
        report.progressed(p);
    }
}
