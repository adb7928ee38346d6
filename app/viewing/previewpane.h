// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

struct FolderSheet;
class LatestDecode;
class PictureView;
class QAbstractScrollArea;
class QWidget;

// The "Vue" page: the picture last pressed on the sheet, and on a click that picture
// enlarged over the visible sheet until the next click on it. Pictures are decoded off the
// window thread, the latest request winning. Window thread only.
class PreviewPane : public QObject
{
    Q_OBJECT
public:
    // The enlarged view lies over `sheetArea`'s viewport and is sized after it.
    PreviewPane(const FolderSheet &folder, QAbstractScrollArea *sheetArea, QObject *parent = nullptr);

    // The page widget, for the window's tabs.
    PictureView *page() const { return m_page; }
    PictureView *enlargedView() const { return m_enlarged; }
    // The name of the picture last shown in the page, as the sheet holds it.
    QString CurrentPicture() const { return m_currentPicture; }

    // Brings the page to the front for sheet item `index` (showing) and starts reading it;
    // the picture, or previewFailed, follows once it is decoded.
    void ShowInPreview(int index);
    // Starts showing CurrentPicture enlarged, when it is still there and is a JPEG or a
    // bitmap; the view appears, or enlargeFailed follows, once it is decoded.
    void ImageVueClick();
    // The shown picture's file was renamed: the page keeps showing it under its new name.
    void pictureRenamed(const QString &oldName, const QString &newName);
    // Empties the page, and drops a picture still being read, when its file has left the
    // folder: the page never shows a file that is no longer there.
    void dropIfGone();
    // A preview or enlarged picture still being decoded.
    bool isDecoding() const;
    void hideEnlargedView();

signals:
    // At the press, before the picture is read: the page should come to the front.
    void showing(const QString &name);
    void previewFailed(const QString &name, const QString &reason);
    void enlargeFailed(const QString &name);

private:
    const FolderSheet &m_folder;
    QAbstractScrollArea *m_sheetArea;
    PictureView *m_page;
    PictureView *m_enlarged;
    QString m_currentPicture;
    LatestDecode *m_previewDecode;
    LatestDecode *m_enlargeDecode;
};
