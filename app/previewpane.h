#pragma once

#include <QObject>
#include <QString>

struct FolderSheet;
class PictureView;
class QAbstractScrollArea;
class QWidget;

// The "Vue" page: the picture last pressed on the sheet, and on a click that picture
// enlarged over the visible sheet until the next click on it. Window thread only.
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

    // Shows sheet item `index` in the page; false (after previewFailed) when it cannot be read.
    bool ShowInPreview(int index);
    // Shows CurrentPicture enlarged, when it is still there and is a JPEG or a bitmap.
    void ImageVueClick();
    void EnlargedViewClick();

signals:
    // Before the picture is read: the page should come to the front.
    void showing(const QString &name);
    void previewFailed(const QString &name, const QString &reason);
    void enlargeFailed(const QString &name);

private:
    const FolderSheet &m_folder;
    QAbstractScrollArea *m_sheetArea;
    PictureView *m_page;
    PictureView *m_enlarged;
    QString m_currentPicture;
};
