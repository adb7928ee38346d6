// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/sidepages.h"

#include "app/panels/namelist.h"

#include <QPlainTextEdit>

SidePages::SidePages(QWidget *previewPage, QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("pages"));
    setAccessibleName(tr("Pages"));
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    m_info = new QPlainTextEdit;
    m_info->setObjectName(QStringLiteral("infoPage"));
    m_info->setAccessibleName(tr("Info"));
    m_info->setReadOnly(true);
    // Notes is not kept as a member and is left editable, unlike Info.
    auto *notes = new QPlainTextEdit;
    notes->setAccessibleName(tr("Notes"));
    m_fileList = new NameList;
    m_fileList->setObjectName(QStringLiteral("fileList"));
    m_fileList->setAccessibleName(tr("Liste"));
    // The order of the tabs must match PreviewPage (0) and ListPage (3), which showPreview and
    // showList select by index.
    addTab(previewPage, tr("Vue"));
    addTab(m_info, tr("Info"));
    addTab(notes, tr("Notes"));
    addTab(m_fileList, tr("Liste"));
}

void SidePages::setNames(const QStringList &names)
{
    m_fileList->setNames(names);
}

void SidePages::setPictureInfo(const QString &text, const QStringList &companions)
{
    // With text "a.jpg" and companions {"a.xmp"}, the page reads "a.jpg", "Fichiers associés :",
    // "a.xmp" on three lines.
    QString page = text + u'\n';
    if (companions.isEmpty())
        page += tr("Aucun fichier associé");
    else
        page += tr("Fichiers associés :") + u'\n' + companions.join(u'\n');
    m_info->setPlainText(page);
}
