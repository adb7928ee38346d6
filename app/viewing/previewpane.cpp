// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewing/previewpane.h"

#include "app/sheet/foldersheet.h"
#include "app/viewing/latestdecode.h"
#include "app/viewing/pictureview.h"
#include "core/geometry.h"
#include "core/naming.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbrender.h"

#include <QAbstractScrollArea>
#include <QFileInfo>

PreviewPane::PreviewPane(const FolderSheet &folder, QAbstractScrollArea *sheetArea, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_sheetArea(sheetArea)
    , m_page(new PictureView)
    , m_enlarged(new PictureView(sheetArea->viewport()))
    , m_previewDecode(new LatestDecode(this))
    , m_enlargeDecode(new LatestDecode(this))
{
    m_page->setObjectName(QStringLiteral("preview"));
    m_page->setAccessibleName(tr("Vue"));
    m_page->setCursor(Qt::PointingHandCursor);
    connect(m_page, &PictureView::clicked, this, &PreviewPane::ImageVueClick);

    m_enlarged->setObjectName(QStringLiteral("enlargedView"));
    m_enlarged->setAccessibleName(tr("Image agrandie"));
    m_enlarged->setCursor(Qt::PointingHandCursor);
    m_enlarged->hide();
    connect(m_enlarged, &PictureView::clicked, this, &PreviewPane::hideEnlargedView);
}

void PreviewPane::ShowInPreview(int index)
{
    const QString name = m_folder.nameAt(index);
    if (name.isEmpty())
        return;
    emit showing(name);
    // The enlarged view belongs to the picture pressed before.
    m_enlargeDecode->cancel();
    m_previewDecode->start({m_folder.pathOf(name), m_page->size() * m_page->devicePixelRatio()},
                           [this, name](DecodedPicture picture) {
                               // A picture shown on the sheet with the red placeholder previews
                               // the same way, so that it can still be selected, moved or deleted.
                               if (showsPlaceholder(picture, name)) {
                                   picture.image = unreadablePlaceholder();
                                   picture.status = DecodedPicture::Status::Ok;
                               }
                               if (picture.status != DecodedPicture::Status::Ok) {
                                   emit previewFailed(name, picture.errorText);
                                   return;
                               }
                               m_page->setFittedPicture(picture.image);
                               m_currentPicture = name;
                           });
}

void PreviewPane::pictureRenamed(const QString &oldName, const QString &newName)
{
    if (m_currentPicture == oldName)
        m_currentPicture = newName;
}

void PreviewPane::dropIfGone()
{
    // A picture pressed just before the command may have been renamed or removed by it.
    m_previewDecode->cancel();
    if (m_currentPicture.isEmpty() || QFileInfo::exists(m_folder.pathOf(m_currentPicture)))
        return;
    hideEnlargedView();
    m_currentPicture.clear();
    m_page->setFittedPicture(QImage());
}

void PreviewPane::ImageVueClick()
{
    const QString name = m_currentPicture;
    const QString path = m_folder.pathOf(name);
    if (name.isEmpty() || !QFileInfo::exists(path))
        return;
    const QString ext = QString::fromStdU16String(ExtractFileExt(name.toStdU16String())).toUpper();
    if (ext != QLatin1String(".BMP") && ext != QLatin1String(".JPG") && ext != QLatin1String(".JPEG"))
        return;
    const int W = m_sheetArea->width() - 24;
    const int H = m_sheetArea->height() - 4;
    m_enlargeDecode->start({path, QSize(W, H)}, [this, name, W, H](const DecodedPicture &picture) {
        if (picture.status != DecodedPicture::Status::Ok) {
            emit enlargeFailed(name);
            return;
        }
        const Rect r = FitRect(picture.fullWidth, picture.fullHeight, W, H, false);
        m_enlarged->setGeometry(m_sheetArea->viewport()->rect());
        m_enlarged->setPicture(picture.image, QRect(r.left, r.top, r.width(), r.height()));
        m_enlarged->show();
        m_enlarged->raise();
    });
}

bool PreviewPane::isDecoding() const
{
    return m_previewDecode->isPending() || m_enlargeDecode->isPending();
}

void PreviewPane::hideEnlargedView()
{
    m_enlargeDecode->cancel();
    m_enlarged->hide();
}
