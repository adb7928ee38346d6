// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window as the window tests use it: started in a fresh temporary folder, its
// questions answered and its messages recorded, with the rename windows its commands open.
// A test class derives from it after QObject and calls makeFolder() in init() and
// tearDown() in cleanup().

#include "app/commands/formrenall.h"
#include "app/commands/formrenone.h"
#include "app/formorvalis.h"
#include "tests/app/recordingdialogs.h"

#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class WindowFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<FormRenAll> m_renAll;
    std::unique_ptr<FormRenOne> m_renOne;
    std::unique_ptr<FormOrvalis> m_w;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // A fresh test folder; false when it could not be made.
    bool makeFolder()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        return m_dir->isValid();
    }

    // Starts the window in `startDir` (the test folder by default) and shows it, resized to
    // `size` when one is given.
    FormOrvalis &startWindow(QSize size = {}, const QString &startDir = {})
    {
        m_dialogs = std::make_shared<RecordingDialogs>();
        m_w = std::make_unique<FormOrvalis>(startDir.isEmpty() ? m_dir->path() : startDir, m_dialogs);
        m_renAll = std::make_unique<FormRenAll>();
        m_renOne = std::make_unique<FormRenOne>();
        m_w->setSecondaryWindows({m_renAll.get(), nullptr, m_renOne.get()});
        if (size.isValid())
            m_w->resize(size);
        m_w->show();
        return *m_w;
    }

    // Shows `folder` (the test folder by default) and waits for its load to end.
    bool showFolder(const QString &folder = {})
    {
        return m_w->openFolder(folder.isEmpty() ? m_dir->path() : folder) && loadEnded();
    }

    bool loadEnded()
    {
        return QTest::qWaitFor([this] { return !m_w->isBuilding(); }, 60000);
    }

    // The window goes before the windows it points to, and the folder last.
    void tearDown()
    {
        m_w.reset();
        m_renAll.reset();
        m_renOne.reset();
        m_dir.reset();
    }
};
