// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/fsearchimg.h"

#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "search/makethumbnail.h"
#include "search/searchlisting.h"
#include "search/thumbpage.h"

#include <QFileDialog>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

// QFileDialog returns an empty string when the dialog is cancelled, which Action1Execute takes to
// mean "do nothing".
QString chooseFolderWithDialog(QWidget *parent, const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

} // namespace

FSearchImg::FSearchImg(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
    , m_page(new ThumbPage(this))
    , m_builder(new ThumbnailBuilder(0, this))
    , m_chooseFolder(chooseFolderWithDialog)
{
    setObjectName(u"FSearchImg"_s);
    setWindowTitle(tr("Affichage Images"));
    setAccessibleName(windowTitle());
    setCentralWidget(m_page);
    m_page->setAccessibleName(windowTitle());
    m_builder->setRenderer(MakeThumbnail);
    // With one thread, a new listing waits until the previous job returns. That job stops early
    // because dropListing has set its flag.
    m_lister.setMaxThreadCount(1);

    m_searchAction = new QAction(tr("Recherche Images ..."), this);
    m_searchAction->setShortcut(QKeySequence(Qt::Key_F3));
    m_exitAction = new QAction(tr("Quitter"), this);
    m_stopAction = new QAction(this);
    m_stopAction->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(m_stopAction); // no menu entry: the key only

    QMenu *fichier = menuBar()->addMenu(tr("Fichier"));
    fichier->addAction(m_searchAction);
    fichier->addSeparator();
    fichier->addAction(m_exitAction);

    connect(m_searchAction, &QAction::triggered, this, &FSearchImg::Action1Execute);
    connect(m_exitAction, &QAction::triggered, this, &FSearchImg::Exit1Click);
    connect(m_stopAction, &QAction::triggered, this, &FSearchImg::stopSearch);
    connect(m_builder, &ThumbnailBuilder::resultReady, this, &FSearchImg::onResult);
    // A finished signal from a generation that has since been replaced is ignored, so an old build
    // cannot end the current search.
    connect(m_builder, &ThumbnailBuilder::finished, this, [this](quint64 generation) {
        if (generation == m_generation)
            finishSearch();
    });

    // A page 796 x 502 pixels: six columns.
    resize(796, 502 + menuBar()->sizeHint().height());
}

// The order matters. Cancelling and flagging first lets the listing job return quickly, and
// waitForDone() then guarantees it has posted before the window is gone.
FSearchImg::~FSearchImg()
{
    // No result may reach a page that is going away, and no listing post to this window.
    m_builder->cancel();
    dropListing();
    m_lister.waitForDone();
}

void FSearchImg::setFolderChooser(FolderChooser chooser)
{
    // Passing an empty function restores the folder dialog.
    m_chooseFolder = chooser ? std::move(chooser) : chooseFolderWithDialog;
}

void FSearchImg::Action1Execute()
{
    const QString folder = m_chooseFolder(this, tr("Choix du répertoire à parcourir"), m_directory);
    if (folder.isEmpty())
        return;
    searchFolder(folder);
}

// The old build and listing are stopped before the state is reset, so their late results fail the
// generation or search-number check.
void FSearchImg::searchFolder(const QString &folder)
{
    m_builder->cancel();
    dropListing();
    m_directory = folder;
    m_page->ClearEntries(folder);
    m_names.clear();
    m_ranks.clear();
    m_count = 0;
    m_searching = true;
    m_page->viewport()->setCursor(Qt::BusyCursor);

    // The job keeps its own copy of the shared stop flag, so resetting m_stopListing here or in
    // dropListing never frees a flag the job still reads.
    const quint64 search = ++m_search;
    m_stopListing = std::make_shared<std::atomic<bool>>(false);
    // extraFormats is read on the window thread when the search starts; the job only uses the
    // copied value.
    m_lister.start([this, search, folder, stop = m_stopListing, extra = pictureOptions().extraFormats] {
        SearchListing listing = listSearchFolder(folder, extra, *stop);
        // The destructor waits for this job: the window is still there to post to.
        QMetaObject::invokeMethod(
                this, [this, search, listing = std::move(listing)] { onListed(search, listing); },
                Qt::QueuedConnection);
    });
}

// Bumping m_search also covers a listing that has already posted: its onListed call then sees a
// stale number and returns.
void FSearchImg::dropListing()
{
    if (m_stopListing)
        m_stopListing->store(true);
    m_stopListing.reset();
    ++m_search;
}

// The builder receives the paths in listing order, so result.index also indexes m_names and
// m_ranks.
void FSearchImg::onListed(quint64 search, const SearchListing &listing)
{
    if (search != m_search)
        return;
    m_stopListing.reset();
    m_names = listing.names;
    m_ranks = listing.ranks;
    emit listed(int(m_names.size()));
    m_generation = m_builder->start(listing.paths, m_page->layout().ThumbWidth);
}

void FSearchImg::onResult(const ThumbResult &result)
{
    // The index check also rejects results arriving after finishSearch cleared m_names.
    if (result.generation != m_generation || result.index < 0 || result.index >= m_names.size())
        return;
    // A file that cannot be read or decoded is left out without a word.
    if (result.outcome != ThumbResult::Outcome::Built || result.placeholder
        || result.thumbnail.isNull())
        return;
    ++m_count;
    // The rank goes into the entry so that sortEntries can put the page in name order once every
    // result is in.
    m_page->appendEntry({m_names.at(result.index), result.thumbnail, m_ranks[std::size_t(result.index)],
                         QSize(result.pictureWidth, result.pictureHeight)});
    setWindowTitle(tr("%n images trouvées", nullptr, m_count));
}

// Ends the search at once rather than waiting for the builder to report.
void FSearchImg::stopSearch()
{
    if (!m_searching)
        return;
    m_builder->cancel();
    dropListing();
    finishSearch();
}

// Clearing the names makes any later result fail onResult's index check. The scroll range is set
// before sorting so that keepNearView inside sortEntries sees the final page.
void FSearchImg::finishSearch()
{
    m_searching = false;
    m_names.clear();
    m_ranks.clear();
    m_page->UpdateScrollRange();
    m_page->sortEntries();
    m_page->viewport()->unsetCursor();
    setWindowTitle(tr("Recherche des image d'un répertoire (%n images trouvées)", nullptr, m_count));
    emit searchFinished(m_count);
}

void FSearchImg::Exit1Click()
{
    close();
}

bool FSearchImg::isSearching() const
{
    return m_searching;
}

QString FSearchImg::directory() const
{
    return m_directory;
}

ThumbPage *FSearchImg::page() const
{
    return m_page;
}
