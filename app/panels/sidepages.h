// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>

class NameList;
class QPlainTextEdit;

// The pages under the folder tree: "Vue" (the preview), "Info", "Notes" and "Liste", the
// shown folder's file names, which the slideshow walks.
class SidePages : public QTabWidget
{
    Q_OBJECT
public:
    SidePages(QWidget *previewPage, QWidget *parent = nullptr);

    NameList *fileList() const { return m_fileList; }
    void setNames(const QStringList &names);
    // The "Info" page: what is known of the picture last pressed, then the files that go
    // with it.
    void setPictureInfo(const QString &text, const QStringList &companions);
    void showPreview() { setCurrentIndex(PreviewPage); }
    void showList() { setCurrentIndex(ListPage); }

private:
    static constexpr int PreviewPage = 0;
    static constexpr int ListPage = 3;
    NameList *m_fileList = nullptr;
    QPlainTextEdit *m_info = nullptr;
};
