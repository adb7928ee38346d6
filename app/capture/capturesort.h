// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/captureorder.h"

#include <QObject>
#include <QString>

#include <vector>

struct FolderSheet;

// The sheet put in capture-time order, as a pending arrangement like a drag's, and the
// shown folder's camera clock offsets, which change that order only. The offsets are kept
// on disk for the folder until its order is committed. Window thread only.
class CaptureSort : public QObject
{
    Q_OBJECT
public:
    explicit CaptureSort(FolderSheet &folder, QObject *parent = nullptr);

    // A folder is shown: its kept offsets are read, the date order is not current.
    void folderShown();
    // Capture-time order, ties in name order, pictures without a time last: PendingMoves.
    void sortByCapture();
    // Back to the folder's (name) order: nothing pending any more.
    void sortByName();
    // Sets one camera's offset, keeps it on disk and re-sorts when the date order is the
    // current arrangement. False, with the reason, when it could not be kept.
    bool setOffset(const CameraId &camera, std::int64_t seconds, QString *errorText = nullptr);
    // The order was committed: the offsets have done their work and are forgotten.
    void committed();

    const ClockOffsets &offsets() const { return m_offsets; }
    std::int64_t offsetOf(const CameraId &camera) const;
    // Whether the last arrangement was the date sort (drags since then do not change it).
    bool isCurrent() const { return m_current; }

signals:
    // The sheet's order changed.
    void arranged();
    // The offsets changed (set, read for another folder, forgotten).
    void offsetsChanged();

private:
    std::vector<int> nameRanks() const;
    void arrange(const std::vector<int> &order);

    FolderSheet &m_folder;
    ClockOffsets m_offsets;
    bool m_current = false;
};
