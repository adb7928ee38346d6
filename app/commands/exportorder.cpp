// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/exportorder.h"

#include "core/naming.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <numeric>

QString exportExistsText(const QString &destination)
{
    return QCoreApplication::translate("ExportOrder", "Copie impossible. Le fichier %1 existe déjà").arg(destination);
}

QString exportFailedText(const QString &source, const QString &reason)
{
    return QCoreApplication::translate("ExportOrder", "La copie du fichier %1 a échoué : %2").arg(source, reason);
}

QString exportedSummary(int copied, const QString &destination, int failed)
{
    // Three forms: none, one, many. For example, exportedSummary(3, "/x", 2) gives "3 fichiers
    // copiés dans /x, 2 échecs".
    QString text = copied == 0 ? QCoreApplication::translate("ExportOrder", "Aucun fichier copié dans %1").arg(destination)
                   : copied == 1 ? QCoreApplication::translate("ExportOrder", "1 fichier copié dans %1").arg(destination)
                                 : QCoreApplication::translate("ExportOrder", "%1 fichiers copiés dans %2").arg(copied).arg(destination);
    if (failed > 0)
        text += failed == 1 ? QCoreApplication::translate("ExportOrder", ", 1 échec") : QCoreApplication::translate("ExportOrder", ", %1 échecs").arg(failed);
    return text;
}

QString exportName(const QStringList &sheetNames, int position, ExportNames names)
{
    // `position` must be a valid index into sheetNames; nothing here checks it.
    const QString &name = sheetNames[position];
    if (names == ExportNames::Original)
        return name;
    // The digit count comes from the whole sheet, not from the exported subset, so the names match
    // what "Valider" would give.
    return QString::fromStdU16String(OrderPrefix(position, PositionDigits(int(sheetNames.size())))) + name;
}

std::vector<ExportOutcome> exportInOrder(const QString &folder, const QStringList &sheetNames,
                                         std::vector<int> positions, const QString &destination,
                                         ExportNames names, qint64 now, const FileCommandReport &report,
                                         const std::function<bool()> &cancelled)
{
    if (positions.empty()) {
        // An empty list means every position. iota fills it with 0 to n-1 in sheet order.
        positions.resize(std::size_t(sheetNames.size()));
        std::iota(positions.begin(), positions.end(), 0);
    }
    const QDir from(folder);
    const QDir to(destination);
    // Copies killed before left their temporaries there.
    removeStaleMoveTemporaries(destination);
    std::vector<ExportOutcome> outcomes(positions.size());
    // The times end at `now`. With now = 1000 and three files, the times are 998, 999 and 1000.
    // Times are tied to the slot k, so a slot that fails leaves a one-second gap.
    const qint64 first = now - qint64(positions.size()) + 1;
    bool stop = false;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        ExportOutcome &outcome = outcomes[k];
        const int p = positions[k];
        outcome.source = from.filePath(sheetNames[p]);
        outcome.destination = to.filePath(exportName(sheetNames, p, names));
        // Once `cancelled` answers true it is not asked again. Every later file is marked
        // Cancelled and reports no progress.
        stop = stop || (cancelled && cancelled());
        if (stop) {
            outcome.status = ExportOutcome::Status::Cancelled;
            continue;
        }
        std::optional<qint64> mtime;
        if (names == ExportNames::Original)
            mtime = first + qint64(k);
        outcome.result = copyFileNoReplace(outcome.source, outcome.destination, mtime);
        if (outcome.result) {
            outcome.status = ExportOutcome::Status::Copied;
        } else if (outcome.result.error == EEXIST) {
            // Any EEXIST result is counted as the destination existing.
            outcome.status = ExportOutcome::Status::Exists;
            report.fail(exportExistsText(outcome.destination));
        } else {
            // The status stays at its default, Failed.
            report.fail(exportFailedText(outcome.source, outcome.result.errorText()));
        }
        report.progress(int(k));
    }
    return outcomes;
}
