/*
 * Builds the side panel as four tabs: the given preview page, two plain text editors for info and
 * notes, and a list of file names. Only the list is kept as a member.
 */
#include "sidepages.h"

#include <QListWidget>
#include <QPlainTextEdit>

SidePages::SidePages(QWidget *previewPage, QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("pages"));
    setAccessibleName(QStringLiteral("Pages"));
    auto *info = new QPlainTextEdit;
    info->setAccessibleName(QStringLiteral("Info"));
    auto *notes = new QPlainTextEdit;
    notes->setAccessibleName(QStringLiteral("Notes"));
    m_fileList = new QListWidget;
    m_fileList->setObjectName(QStringLiteral("fileList"));
    m_fileList->setAccessibleName(QStringLiteral("Liste"));
    m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    addTab(previewPage, QStringLiteral("Vue"));
    addTab(info, QStringLiteral("Info"));
    addTab(notes, QStringLiteral("Notes"));
    addTab(m_fileList, QStringLiteral("Liste"));
}

void SidePages::setNames(const QStringList &names)
{
    // The list's whole content is replaced on each call, in the order given.
    m_fileList->clear();
    m_fileList->addItems(names);
}
