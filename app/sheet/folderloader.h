// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/thumblist.h"
#include "platform/pictures/thumbnailbuilder.h"

#include <QObject>

#include <vector>

struct FolderSheet;

// What a load puts on the sheet for a listing's names: the items (none built) and a line
// each. Made before the load, on any thread.
struct SheetLists
{
    ThumbList items;
    ThumbInfo info;

    // For `names`; a long list's lines are made on a second thread.
    static SheetLists of(const QStringList &names);
};

// Builds the thumbnails of the shown folder through the worker pool and applies the results
// to the sheet: the folder load, and the rebuild after a size change. The cells the view
// shows, then those nearest them, are built first (again after each scroll); every picture
// is visited once. Holds BusyFlag from the start of a build to its end. Window thread only.
class FolderLoader : public QObject
{
    Q_OBJECT
public:
    enum class BuildKind { None, Load, Rebuild };

    explicit FolderLoader(FolderSheet &folder, QObject *parent = nullptr);
    ~FolderLoader() override;

    // Fills the sheet with the listing's names and builds their thumbnails.
    void startLoad();
    // As startLoad(), with the lists already made from the listing's names (on another
    // thread): the window thread only moves them into place. After startFirstScreen(), whose
    // names start the listing, their cells keep what was built and the build goes on.
    void startLoad(SheetLists lists);
    // The first names of a large folder while the rest is listed: the sheet shows and builds
    // them. The load goes on with startLoad(lists); stop() or another start drops them.
    void startFirstScreen(const QStringList &names);
    // Builds again, at the sheet's new size, every thumbnail the sheet had and every one
    // that a cancel left out; pictures that could not be read stay blank. With `only`,
    // just those positions, whose files changed: their information is read again too.
    void startRebuild(const std::vector<int> &only = {});
    // Esc: the load leaves the pictures not reached yet without thumbnail.
    void cancel();
    // Drops the running build at once, whatever its kind.
    void stop();
    // The view shows cells first..last: the build goes on from there.
    void viewChanged(int first, int last);

    bool isBuilding() const { return m_kind != BuildKind::None; }
    BuildKind kind() const { return m_kind; }

signals:
    // A cell got its thumbnail (or its failure) and should be painted.
    void cellBuilt(int index, bool highlighting);
    // The load has visited `count` pictures.
    void counted(int count);
    void progressed(int value);
    // A picture could not be read; the build goes on unless it was a rebuild.
    void pictureFailed(const QString &name, ThumbResult::Outcome outcome, const QString &reason);
    void finished(FolderLoader::BuildKind kind);
    // After startFirstScreen(): its names are built, or Esc wants no more of them.
    void firstScreenDone();

private:
    // Fills the sheet with the lists made from `names` and starts their load.
    void begin(SheetLists lists, const QStringList &names, bool firstScreen);
    void start(BuildKind kind);
    // startLoad() after startFirstScreen(): false when the lists do not start with its names.
    bool continueFirstScreen(SheetLists &lists);
    void onResult(const ThumbResult &result);
    void apply(const ThumbResult &result);
    void cancelRemainingLoad();
    void finish();

    FolderSheet &m_folder;
    ThumbnailBuilder *m_builder = nullptr;
    BuildKind m_kind = BuildKind::None;
    quint64 m_generation = 0;
    int m_done = 0; // results applied, in whatever order they came
    int m_viewFirst = 0, m_viewLast = 0; // the cells the view shows
    QStringList m_names; // the sheet's names when the build started: a result is for its place only
    bool m_applying = false; // a result is being applied (its message box may be open)
    bool m_firstScreen = false; // the load has the listing's first names only
    std::vector<bool> m_unreadable; // per item: reading it failed at the load
    std::vector<bool> m_wanted; // rebuild: the items to build
};
