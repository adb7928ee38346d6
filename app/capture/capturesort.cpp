// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/capture/capturesort.h"

#include "app/sheet/foldersheet.h"
#include "platform/files/clockoffsetsfile.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <numeric>

CaptureSort::CaptureSort(FolderSheet &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
}

void CaptureSort::folderShown()
{
    // A newly shown folder's sheet is in its name order, so the date order stays not current until
    // sortByCapture runs.
    m_current = false;
    m_offsets = readClockOffsets(m_folder.CurrentFolder);
    emit offsetsChanged();
}

std::vector<int> CaptureSort::nameRanks() const
{
    // Each sheet line's rank is its name's index in FileList; a name missing there gets INT_MAX
    // and so sorts after every listed one, and a name listed twice keeps its last index because
    // insert overwrites.
    QHash<QString, int> listed;
    const QStringList names = m_folder.FileList.names();
    listed.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        listed.insert(names[i], i);
    std::vector<int> ranks;
    ranks.reserve(std::size_t(m_folder.Sheet.count()));
    for (int i = 0; i < m_folder.Sheet.count(); ++i)
        ranks.push_back(listed.value(m_folder.nameAt(i), INT_MAX));
    return ranks;
}

void CaptureSort::arrange(const std::vector<int> &order)
{
    m_folder.Sheet.Arrange(order);
    emit arranged();
}

void CaptureSort::sortByCapture()
{
    // An empty sheet is left alone, so m_current and PendingMoves keep their values.
    if (m_folder.Sheet.count() == 0)
        return;
    arrange(CaptureOrder(m_folder.Sheet.thumbInfo, nameRanks(), m_offsets));
    m_current = true;
    // The date order is an arrangement still to be committed, like a drag's.
    m_folder.PendingMoves = true;
}

void CaptureSort::sortByName()
{
    const std::vector<int> ranks = nameRanks();
    std::vector<int> order(ranks.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps lines with equal ranks, such as all the unlisted INT_MAX ones, in
    // their present relative order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ranks[std::size_t(a)] < ranks[std::size_t(b)]; });
    arrange(order);
    m_current = false;
    m_folder.PendingMoves = false;
}

std::int64_t CaptureSort::offsetOf(const CameraId &camera) const
{
    const auto it = m_offsets.find(camera);
    return it == m_offsets.end() ? 0 : it->second;
}

bool CaptureSort::setOffset(const CameraId &camera, std::int64_t seconds, QString *errorText)
{
    // Clamped before the comparison, so repeating an out-of-range value already stored as the
    // limit changes nothing and returns true.
    seconds = std::clamp(seconds, -MaxClockOffsetSeconds, MaxClockOffsetSeconds);
    if (offsetOf(camera) == seconds)
        return true;
    // Zero is kept as absence, so m_offsets holds only non-zero offsets and offsetOf's default of
    // 0 agrees.
    if (seconds == 0)
        m_offsets.erase(camera);
    else
        m_offsets[camera] = seconds;
    // The sheet answers first; the disk after.
    if (m_current)
        sortByCapture();
    // The result reports the disk write only; the new offset is in effect for the session whether
    // or not it was kept.
    const bool kept = writeClockOffsets(m_folder.CurrentFolder, m_offsets, errorText);
    emit offsetsChanged();
    return kept;
}

void CaptureSort::committed()
{
    m_offsets.clear();
    m_current = false;
    // The write's result is not looked at: the offsets are forgotten in memory either way.
    writeClockOffsets(m_folder.CurrentFolder, m_offsets);
    emit offsetsChanged();
}
