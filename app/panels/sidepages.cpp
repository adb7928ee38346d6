// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/sidepages.h"

#include <QListWidget>
#include <QPlainTextEdit>

SidePages::SidePages(QWidget *previewPage, QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("pages"));
    setAccessibleName(tr("Pages"));
    m_info = new QPlainTextEdit;
    m_info->setObjectName(QStringLiteral("infoPage"));
    m_info->setAccessibleName(tr("Info"));
    m_info->setReadOnly(true);
    auto *notes = new QPlainTextEdit;
    notes->setAccessibleName(tr("Notes"));
    m_fileList = new QListWidget;
    m_fileList->setObjectName(QStringLiteral("fileList"));
    m_fileList->setAccessibleName(tr("Liste"));
    m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One line per name: no row measured apart, and 100 000 names laid out in batches
    // between the window's events.
    m_fileList->setUniformItemSizes(true);
    m_fileList->setLayoutMode(QListView::Batched);
    addTab(previewPage, tr("Vue"));
    addTab(m_info, tr("Info"));
    addTab(notes, tr("Notes"));
    addTab(m_fileList, tr("Liste"));
}

void SidePages::setNames(const QStringList &names)
{
    m_fileList->clear();
    m_fileList->addItems(names);
}

void SidePages::setPictureInfo(const QString &text, const QStringList &companions)
{
    QString page = text + u'\n';
    if (companions.isEmpty())
        page += tr("Aucun fichier associé");
    else
        page += tr("Fichiers associés :") + u'\n' + companions.join(u'\n');
    m_info->setPlainText(page);
}
