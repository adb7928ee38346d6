// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/thumbrefill.h"

#include "app/sheet/foldersheet.h"
#include "core/geometry.h"
#include "platform/pictures/qtthumbnail.h"
#include "platform/pictures/thumbnailbuilder.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <utility>

QImage pictureOnly(const QImage &thumbnail, int pictureWidth, int pictureHeight, int thumbSize)
{
    // Built at device pixels: the square is thumbSize logical pixels wide.
    const qreal ratio = thumbnail.devicePixelRatio();
    const int side = qRound(thumbSize * ratio);
    const Rect r = FitRect(pictureWidth, pictureHeight, side, side, true);
    if (thumbnail.size() != QSize(side, side) || r.width() <= 0 || r.height() <= 0)
        return thumbnail;
    QImage picture = thumbnail.copy(r.left, r.top, r.width(), r.height());
    picture.setDevicePixelRatio(ratio);
    return picture;
}

ThumbRefill::ThumbRefill(FolderSheet &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_builder(new ThumbnailBuilder(0, this))
{
    connect(m_builder, &ThumbnailBuilder::resultReady, this, &ThumbRefill::onResult);
    // Cells that moved while their refill ran are asked for again, where they are now.
    connect(m_builder, &ThumbnailBuilder::finished, this, [this] {
        if (std::exchange(m_stale, false))
            viewChanged(m_first, m_last);
    });
}

ThumbRefill::~ThumbRefill()
{
    m_builder->cancel();
}

void ThumbRefill::viewChanged(int first, int last)
{
    ThumbSheet &sheet = m_folder.Sheet;
    const int n = sheet.count();
    const int side = std::max(1, sheet.geometry.ThumbSize);
    // A refill for this very view is under way: restarting it would only lose its decodes.
    if (first == m_first && last == m_last && side == m_size && m_builder->isRunning())
        return;
    m_first = first;
    m_last = last;
    const int shown = std::max(1, last - first + 1);
    const int budgetCells = int(std::max<qint64>(shown, BudgetBytes / (qint64(side) * side * 4)));
    const int margin = std::min(MarginScreens * shown, (budgetCells - shown) / 2);
    m_folder.KeptFirst = std::max(0, first - margin);
    m_folder.KeptLast = std::min(n - 1, last + margin);

    // One pass over the sheet: linear in the count, and only after the view moved.
    std::vector<Wanted> wanted;
    for (int i = 0; i < n; ++i) {
        auto *thumb = static_cast<QtThumbnail *>(sheet.thumbList[std::size_t(i)].thumbnail.get());
        if (!thumb)
            continue;
        if (!m_folder.keepsPixels(i))
            thumb->image = QImage();
        else if (thumb->image.isNull())
            wanted.push_back({i, m_folder.nameAt(i)});
    }
    // The shown cells first, then outwards from the view.
    const auto distance = [first, last](int i) { return i < first ? first - i : i > last ? i - last : 0; };
    std::stable_sort(wanted.begin(), wanted.end(),
                     [&](const Wanted &a, const Wanted &b) { return distance(a.index) < distance(b.index); });
    if (wanted.empty())
        return;
    m_wanted = std::move(wanted);
    m_size = side;
    QStringList paths;
    QList<QSize> sizes; // as the load read them: the cache's entry is all a refill reads
    paths.reserve(qsizetype(m_wanted.size()));
    sizes.reserve(qsizetype(m_wanted.size()));
    const QDir folder(m_folder.CurrentFolder);
    for (const Wanted &w : m_wanted) {
        paths << folder.filePath(w.name);
        const InfoLine *info = std::size_t(w.index) < sheet.thumbInfo.size() ? &sheet.thumbInfo[std::size_t(w.index)] : nullptr;
        sizes << (info && info->width > 0 && info->height > 0 ? QSize(info->width, info->height) : QSize());
    }
    m_generation = m_builder->start(paths, sizes, side, qGuiApp->devicePixelRatio());
}

void ThumbRefill::onResult(const ThumbResult &result)
{
    if (result.generation != m_generation || result.index < 0 || result.index >= int(m_wanted.size())
        || result.outcome != ThumbResult::Outcome::Built)
        return;
    // The sheet may have changed since the request: only the same picture, still kept and
    // still without pixels, at the same size, takes the result.
    const Wanted &w = m_wanted[std::size_t(result.index)];
    ThumbSheet &sheet = m_folder.Sheet;
    if (m_size != sheet.geometry.ThumbSize || !sheet.IsValidItem(w.index) || !m_folder.keepsPixels(w.index)
        || m_folder.nameAt(w.index) != w.name) {
        m_stale = true;
        return;
    }
    auto *thumb = static_cast<QtThumbnail *>(sheet.thumbList[std::size_t(w.index)].thumbnail.get());
    if (!thumb->image.isNull())
        return;
    thumb->image = pictureOnly(result.thumbnail, result.pictureWidth, result.pictureHeight, m_size);
    emit cellRefilled(w.index);
}
