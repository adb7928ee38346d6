// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/searchpage.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

#include <vector>

// One found picture.
struct FileEntry
{
    QString Name; // without folder
    QImage Bitmap; // the thumbnail, at most ThumbWidth x ThumbHeight
    int Rank = 0; // its place once the page is sorted
};

// The search window's page: the found pictures as framed thumbnails with their names,
// scrolled vertically. Owns the entries. Window thread only.
class ThumbPage : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ThumbPage(QWidget *parent = nullptr);

    const PageLayout &layout() const { return m_layout; }
    const std::vector<FileEntry> &entries() const { return m_fileList; }

    // Empties the page and scrolls back to the top.
    void ClearEntries();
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
    void FormPaint(QPainter &painter, const QRect &area);

    PageLayout m_layout;
    std::vector<FileEntry> m_fileList;
};
