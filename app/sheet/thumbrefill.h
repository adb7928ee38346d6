// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <vector>

struct FolderSheet;
class ThumbnailBuilder;
struct ThumbResult;

// The part of a square thumbnail that the picture fills (its margins are the sheet's to
// paint), or the thumbnail itself when the picture's size does not place it.
QImage pictureOnly(const QImage &thumbnail, int pictureWidth, int pictureHeight, int thumbSize);

// Keeps the sheet's thumbnail pixels in memory only near the view: the shown cells and a
// margin of a few screens around them, within a budget. Cells leaving that range drop their
// pixels but stay built; cells coming back get them again from the shared thumbnail cache
// or a new build, those nearest the view first. Window thread only.
class ThumbRefill : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 BudgetBytes = qint64(64) << 20; // at the largest cell size
    static constexpr int MarginScreens = 2; // on each side of the view

    explicit ThumbRefill(FolderSheet &folder, QObject *parent = nullptr);
    ~ThumbRefill() override;

    // The view shows cells first..last: sets the folder's kept range, frees the pixels
    // outside it and asks for the missing ones inside it.
    void viewChanged(int first, int last);

signals:
    // Cell `index` has its pixels again.
    void cellRefilled(int index);

private:
    struct Wanted
    {
        int index;
        QString name;
    };
    void onResult(const ThumbResult &result);

    FolderSheet &m_folder;
    ThumbnailBuilder *m_builder = nullptr;
    quint64 m_generation = 0;
    int m_size = 0; // the thumbnail side of the running refill
    int m_first = -1, m_last = -1; // the view it was asked for
    bool m_stale = false; // a result found its cell changed
    std::vector<Wanted> m_wanted; // the running refill's cells, in its order
};
