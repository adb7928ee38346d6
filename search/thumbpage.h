// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/searchpage.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

class ThumbnailBuilder;
struct ThumbResult;

// One found picture.
struct FileEntry
{
    QString Name; // without folder
    QImage Bitmap; // the thumbnail, at most ThumbWidth x ThumbHeight; null while far from the view
    int Rank = 0; // its place once the page is sorted
    QSize Picture; // the picture's full size, to get the thumbnail back without reading it
};

// The search window's page: the found pictures as framed thumbnails with their names,
// scrolled vertically. Owns the entries. Thumbnail pixels stay in memory only near the
// view, within a budget: the shown cells and a margin of a few screens around them, and,
// until the page is sorted, the cells that the sort will bring to its top. A cell coming
// back near the view gets its thumbnail again from the shared thumbnail cache, or a new
// decode. Window thread only.
class ThumbPage : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr qint64 BudgetBytes = qint64(32) << 20;
    static constexpr int MarginScreens = 2; // on each side of the view

    explicit ThumbPage(QWidget *parent = nullptr);
    ~ThumbPage() override;

    const PageLayout &layout() const { return m_layout; }
    const std::vector<FileEntry> &entries() const { return m_fileList; }

    // Empties the page and scrolls back to the top; the entries to come are pictures of
    // `folder`.
    void ClearEntries(const QString &folder = {});
    // Adds an entry after the others and repaints its cell when it shows.
    void appendEntry(FileEntry entry);
    // Puts the entries in the order of their ranks and repaints.
    void sortEntries();
    // The scroll bar's range from the number of entries and the columns that fit.
    void UpdateScrollRange();

    // The geometry at the current width and scroll position.
    PageGeometry metrics() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Wanted
    {
        int index;
        int rank;
    };

    void FormPaint(QPainter &painter, const QRect &area);
    bool keepsPixels(int index) const;
    // Moves the kept range to the view: frees the pixels that left it, asks for the missing
    // ones inside it, the shown cells first.
    void keepNearView();
    void onRefilled(const ThumbResult &result);

    PageLayout m_layout;
    std::vector<FileEntry> m_fileList;
    QString m_folder;
    bool m_sorted = false;
    int m_keptFirst = 0, m_keptLast = -1; // entries whose pixels stay
    int m_topRanks = 0; // before the sort, entries of lower rank keep theirs too
    ThumbnailBuilder *m_refill = nullptr;
    quint64 m_refillGeneration = 0;
    std::vector<Wanted> m_wanted; // the running refill's entries, in its order
};
