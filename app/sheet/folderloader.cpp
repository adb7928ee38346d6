// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/folderloader.h"

#include "app/sheet/foldersheet.h"
#include "app/sheet/thumbrefill.h"
#include "platform/pictures/qtthumbnail.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>

#include <thread>
#include <utility>

namespace {

char16_t decimalSeparator()
{
    return char16_t(QLocale().decimalPoint().at(0).unicode());
}

// A built cell's thumbnail: the picture's own pixels near the view, none (but built) further.
ThumbHandle builtThumbnail(const FolderSheet &folder, int index, const ThumbResult &result)
{
    if (!folder.keepsPixels(index))
        return std::make_unique<QtThumbnail>(QImage());
    return std::make_unique<QtThumbnail>(pictureOnly(result.thumbnail, result.pictureWidth, result.pictureHeight,
                                                     folder.Sheet.geometry.ThumbSize));
}

} // namespace

FolderLoader::FolderLoader(FolderSheet &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_builder(new ThumbnailBuilder(0, this))
{
    connect(m_builder, &ThumbnailBuilder::resultReady, this, &FolderLoader::onResult);
}

FolderLoader::~FolderLoader()
{
    m_builder->cancel();
}

SheetLists SheetLists::of(const QStringList &names)
{
    SheetLists lists;
    // A line per item from the start: the results come nearest the view first, not in order.
    const auto makeLines = [&lists, &names] { lists.info.resize(std::size_t(names.size())); };
    std::thread lines;
    if (names.size() >= 10000 && std::thread::hardware_concurrency() > 1)
        lines = std::thread(makeLines);
    else
        makeLines();
    lists.items.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        lists.items.push_back(ThumbItem{name.toStdU16String(), nullptr});
    if (lines.joinable())
        lines.join();
    return lists;
}

void FolderLoader::startLoad()
{
    startLoad(SheetLists::of(m_folder.FileList.names()));
}

void FolderLoader::startFirstScreen(const QStringList &names)
{
    begin(SheetLists::of(names), names, true);
}

bool FolderLoader::continueFirstScreen(SheetLists &lists)
{
    ThumbSheet &sheet = m_folder.Sheet;
    const std::size_t shown = sheet.thumbList.size();
    if (!std::exchange(m_firstScreen, false) || m_kind != BuildKind::Load || lists.items.size() < shown)
        return false;
    for (std::size_t i = 0; i < shown; ++i)
        if (lists.items[i].name != sheet.thumbList[i].name)
            return false;
    // The cells shown keep their thumbnails, lines and marks; results still on their way
    // keep their indices.
    for (std::size_t i = 0; i < shown; ++i) {
        lists.items[i].thumbnail = std::move(sheet.thumbList[i].thumbnail);
        lists.info[i] = std::move(sheet.thumbInfo[i]);
    }
    sheet.thumbList = std::move(lists.items);
    sheet.thumbInfo = std::move(lists.info);
    m_unreadable.resize(std::size_t(sheet.count()), false);
    m_folder.BeginBusy();
    m_folder.CancelFlag = false;
    m_names = m_folder.FileList.names();
    m_builder->extend(m_names);
    m_builder->focus(m_viewFirst, m_viewLast);
    return true;
}

void FolderLoader::startLoad(SheetLists lists)
{
    if (!continueFirstScreen(lists))
        begin(std::move(lists), m_folder.FileList.names(), false);
}

void FolderLoader::begin(SheetLists lists, const QStringList &names, bool firstScreen)
{
    stop();
    ThumbSheet &sheet = m_folder.Sheet;
    sheet.ClearThumbs();
    sheet.thumbList = std::move(lists.items);
    sheet.thumbInfo = std::move(lists.info);
    m_unreadable.assign(std::size_t(sheet.count()), false);
    // The layout that follows tells where the view is; until then, the top.
    m_viewFirst = m_viewLast = 0;
    m_folder.BeginBusy();
    m_folder.CancelFlag = false;
    // The names the items were made from: a result is for its place only.
    m_names = names;
    m_firstScreen = firstScreen;
    start(BuildKind::Load);
}

void FolderLoader::startRebuild(const std::vector<int> &only)
{
    stop();
    ThumbSheet &sheet = m_folder.Sheet;
    m_unreadable.resize(std::size_t(sheet.count()), false);
    m_wanted.assign(std::size_t(sheet.count()), only.empty());
    for (const int i : only)
        if (i >= 0 && i < sheet.count()) {
            m_wanted[std::size_t(i)] = true;
            m_unreadable[std::size_t(i)] = false;
            if (std::size_t(i) < sheet.thumbInfo.size())
                sheet.thumbInfo[std::size_t(i)].sizeText.clear();
        }
    for (int i = 0; i < sheet.count(); ++i) {
        m_wanted[std::size_t(i)] = m_wanted[std::size_t(i)] && !m_unreadable[std::size_t(i)];
        if (m_wanted[std::size_t(i)])
            sheet.thumbList[std::size_t(i)].thumbnail.reset();
    }
    m_folder.BeginBusy();
    m_names = m_folder.sheetNames();
    start(BuildKind::Rebuild);
}

void FolderLoader::start(BuildKind kind)
{
    m_kind = kind;
    m_done = 0;
    if (m_folder.Sheet.count() == 0) {
        finish();
        return;
    }
    // Sharp on the sharpest screen: the thumbnails carry their ratio, the cells stay logical.
    // A first screen's build stays open for the rest of the names.
    const int side = m_folder.Sheet.geometry.ThumbSize;
    m_generation = m_firstScreen ? m_builder->startOpen(m_folder.CurrentFolder, m_names, side, qGuiApp->devicePixelRatio())
                                 : m_builder->start(m_folder.CurrentFolder, m_names, side, qGuiApp->devicePixelRatio());
    m_builder->focus(m_viewFirst, m_viewLast);
}

void FolderLoader::viewChanged(int first, int last)
{
    m_viewFirst = first;
    m_viewLast = last;
    if (m_kind != BuildKind::None)
        m_builder->focus(first, last);
}

void FolderLoader::onResult(const ThumbResult &result)
{
    // The builder hands results over one at a time, also while a message box of the
    // previous one is open; Esc meanwhile only raises CancelFlag, acted on once it closes.
    m_applying = true;
    apply(result);
    m_applying = false;
}

void FolderLoader::apply(const ThumbResult &result)
{
    ThumbSheet &sheet = m_folder.Sheet;
    if (m_kind == BuildKind::None || result.generation != m_generation || result.index < 0
        || result.index >= sheet.count())
        return;
    const int i = result.index;
    ++m_done;
    const QString name = m_names.at(i);
    // Only the picture it was built for takes a result; nothing moves a picture during a
    // build today, but the order of results no longer says where it stands.
    const bool samePlace = m_folder.nameAt(i) == name;
    const bool built = result.outcome == ThumbResult::Outcome::Built;

    if (m_kind == BuildKind::Load) {
        if (samePlace) {
            if (built)
                sheet.thumbList[std::size_t(i)].thumbnail = builtThumbnail(m_folder, i, result);
            InfoLine &info = sheet.thumbInfo[std::size_t(i)];
            info = built ? MakeInfoLine(result.fileSize, result.pictureWidth, result.pictureHeight, decimalSeparator())
                         : InfoLine{};
            info.capture = result.capture;
        }
        if (!built) {
            m_unreadable[std::size_t(i)] = true;
            emit pictureFailed(name, result.outcome, result.errorText);
            if (m_kind == BuildKind::None) // the message's event loop may have ended the load
                return;
        }
        emit cellBuilt(i, true);
        emit counted(m_done);
        emit progressed(m_done - 1);
        // With the first names only, the listing's end decides (Esc included).
        if (m_firstScreen) {
            if (m_done == sheet.count())
                emit firstScreenDone();
            return;
        }
        if (m_folder.CancelFlag)
            cancelRemainingLoad();
        else if (m_done == sheet.count())
            finish();
        return;
    }

    // Size rebuild. A picture that failed at the load stays blank; one that fails now
    // (gone since the load) ends the rebuild.
    emit progressed(m_done - 1);
    if (!m_wanted[std::size_t(i)] || !samePlace) {
        if (m_done == sheet.count())
            finish();
        return;
    }
    if (!built) {
        m_unreadable[std::size_t(i)] = true;
        emit pictureFailed(name, result.outcome, result.errorText);
        if (m_kind == BuildKind::None)
            return;
        m_builder->cancel();
        finish();
        return;
    }
    sheet.thumbList[std::size_t(i)].thumbnail = builtThumbnail(m_folder, i, result);
    // A picture that a cancel left out gets its information now; marks stay.
    InfoLine &info = sheet.thumbInfo[std::size_t(i)];
    if (info.sizeText.empty()) {
        const bool selected = info.selected;
        info = MakeInfoLine(result.fileSize, result.pictureWidth, result.pictureHeight,
                            decimalSeparator());
        info.selected = selected;
    }
    if (!info.capture.time.known())
        info.capture = result.capture;
    emit cellBuilt(i, false);
    if (m_done == sheet.count())
        finish();
}

void FolderLoader::cancel()
{
    if (m_folder.CancelFlag)
        return;
    m_folder.CancelFlag = true;
    if (m_firstScreen) {
        m_builder->cancel();
        emit firstScreenDone();
    } else if (m_kind == BuildKind::Load && !m_applying) {
        cancelRemainingLoad();
    }
}

void FolderLoader::cancelRemainingLoad()
{
    // The rest of the pictures stay without thumbnail; the progress bar still runs out.
    m_builder->cancel();
    for (; m_done < m_folder.Sheet.count(); ++m_done)
        emit progressed(m_done);
    finish();
}

void FolderLoader::finish()
{
    const BuildKind kind = m_kind;
    m_kind = BuildKind::None;
    emit progressed(0);
    m_folder.EndBusy();
    emit finished(kind);
}

void FolderLoader::stop()
{
    m_firstScreen = false;
    if (m_kind == BuildKind::None)
        return;
    m_builder->cancel();
    m_kind = BuildKind::None;
    emit progressed(0);
    m_folder.EndBusy();
}
