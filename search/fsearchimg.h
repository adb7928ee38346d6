// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class ThumbPage;
class ThumbnailBuilder;
struct SearchListing;
struct ThumbResult;

// "Affichage Images": every picture of a chosen folder (not its sub-folders) on one page of
// framed thumbnails. The folder is listed and its names ranked on a thread of its own, the
// thumbnails decoded on the builder's workers; the window thread only places the results.
// Window thread only.
class FSearchImg : public QMainWindow
{
    Q_OBJECT

public:
    explicit FSearchImg(QWidget *parent = nullptr);
    ~FSearchImg() override;

    // Asks for a folder: (parent, title, start folder) -> the chosen folder, empty when
    // cancelled. A folder dialog unless replaced (tests answer without one).
    using FolderChooser = std::function<QString(QWidget *, const QString &, const QString &)>;
    void setFolderChooser(FolderChooser chooser);

    // "Recherche Images ..." and F3: asks for the folder, starting at the previous one, and
    // searches it. A cancelled dialog changes nothing.
    void Action1Execute();
    // The search of one folder, the dialog left out. Replaces the page, and any search still
    // running; returns at once, listed() and searchFinished() tell the steps.
    void searchFolder(const QString &folder);
    // Esc: ends a running search early, its listing too; the pictures found so far stay.
    void stopSearch();
    // "Quitter": hides the window; the page stays for the next showing.
    void Exit1Click();

    bool isSearching() const;
    // The folder of the last search; empty before the first.
    QString directory() const;
    ThumbPage *page() const;

signals:
    // The folder is listed: `candidates` files with a picture's extension are to be read.
    void listed(int candidates);
    void searchFinished(int count);

private:
    void onListed(quint64 search, const SearchListing &listing);
    void onResult(const ThumbResult &result);
    void finishSearch();
    // Drops the running listing: its result never reaches the page.
    void dropListing();

    ThumbPage *m_page = nullptr;
    ThumbnailBuilder *m_builder = nullptr;
    QAction *m_searchAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_stopAction = nullptr;
    FolderChooser m_chooseFolder;
    QString m_directory;
    QThreadPool m_lister; // one listing at a time
    std::shared_ptr<std::atomic<bool>> m_stopListing; // the running listing's
    quint64 m_search = 0; // the latest search's number: an older listing is dropped
    QStringList m_names; // the running search's candidates, in the builder's order
    std::vector<int> m_ranks; // their places at the end
    quint64 m_generation = 0;
    bool m_searching = false;
    int m_count = 0;
};
