// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/folderloader.h"

#include "app/sheet/foldersheet.h"
#include "app/sheet/thumbrefill.h"
#include "platform/pictures/qtthumbnail.h"

#include <QGuiApplication>
#include <QLocale>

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

void FolderLoader::startLoad()
{
    stop();
    ThumbSheet &sheet = m_folder.Sheet;
    sheet.ClearThumbs();
    for (const QString &name : m_folder.FileList.names())
        sheet.AppendName(name.toStdU16String());
    m_unreadable.assign(std::size_t(sheet.count()), false);
    m_folder.BeginBusy();
    m_folder.CancelFlag = false;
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
    start(BuildKind::Rebuild);
}

void FolderLoader::start(BuildKind kind)
{
    m_kind = kind;
    m_next = 0;
    if (m_folder.Sheet.count() == 0) {
        finish();
        return;
    }
    // Sharp on the sharpest screen: the thumbnails carry their ratio, the cells stay logical.
    m_generation = m_builder->start(m_folder.sheetPaths(), m_folder.Sheet.geometry.ThumbSize, qGuiApp->devicePixelRatio());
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
    if (m_kind == BuildKind::None || result.generation != m_generation || result.index != m_next
        || result.index >= sheet.count())
        return;
    const int i = result.index;
    ++m_next;
    const QString name = m_folder.nameAt(i);
    const bool built = result.outcome == ThumbResult::Outcome::Built;

    if (m_kind == BuildKind::Load) {
        if (built)
            sheet.thumbList[std::size_t(i)].thumbnail = builtThumbnail(m_folder, i, result);
        sheet.thumbInfo.push_back(built ? MakeInfoLine(result.fileSize, result.pictureWidth, result.pictureHeight,
                                                       decimalSeparator())
                                        : InfoLine{});
        sheet.thumbInfo.back().capture = result.capture;
        if (!built) {
            m_unreadable[std::size_t(i)] = true;
            emit pictureFailed(name, result.outcome, result.errorText);
            if (m_kind == BuildKind::None) // the message's event loop may have ended the load
                return;
        }
        emit cellBuilt(i, true);
        emit counted(i + 1);
        emit progressed(i);
        if (m_folder.CancelFlag)
            cancelRemainingLoad();
        else if (m_next == sheet.count())
            finish();
        return;
    }

    // Size rebuild. A picture that failed at the load stays blank; one that fails now
    // (gone since the load) ends the rebuild.
    emit progressed(i);
    if (!m_wanted[std::size_t(i)]) {
        if (m_next == sheet.count())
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
    if (m_next == sheet.count())
        finish();
}

void FolderLoader::cancel()
{
    if (m_folder.CancelFlag)
        return;
    m_folder.CancelFlag = true;
    if (m_kind == BuildKind::Load && !m_applying)
        cancelRemainingLoad();
}

void FolderLoader::cancelRemainingLoad()
{
    // The rest of the pictures stay without thumbnail; the progress bar still runs out.
    m_builder->cancel();
    ThumbSheet &sheet = m_folder.Sheet;
    while (m_next < sheet.count()) {
        sheet.thumbInfo.push_back(InfoLine{});
        emit progressed(m_next);
        ++m_next;
    }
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
    if (m_kind == BuildKind::None)
        return;
    m_builder->cancel();
    const BuildKind kind = m_kind;
    m_kind = BuildKind::None;
    // Keep the information list parallel to the names for what was not reached.
    if (kind == BuildKind::Load)
        while (int(m_folder.Sheet.thumbInfo.size()) < m_folder.Sheet.count())
            m_folder.Sheet.thumbInfo.push_back(InfoLine{});
    emit progressed(0);
    m_folder.EndBusy();
}
