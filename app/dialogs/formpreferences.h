// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureoptions.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class UserDialogs;

// "Préferences": the switches on how pictures are read and which are listed. A toggle
// applies at once (setPictureOptions: the next picture asked for follows it) and is kept in
// preferences.ini; the file is read once at start, before the windows are built
// (loadPreferences). Window thread only.
class FormPreferences : public QWidget
{
    Q_OBJECT
public:
    // `dialogs` shows the messages; nullptr means the real message boxes.
    explicit FormPreferences(std::shared_ptr<UserDialogs> dialogs = nullptr, QWidget *parent = nullptr);
    ~FormPreferences() override;

    // Reads preferences.ini and applies it; the defaults when it is missing or damaged.
    static void loadPreferences();

signals:
    // The extra formats were switched on or off: the folder's list changes.
    void extraFormatsChanged();

private:
    void applySwitches();

    std::shared_ptr<UserDialogs> m_dialogs;
    QCheckBox *m_uprightCheck = nullptr;
    QCheckBox *m_embeddedCheck = nullptr;
    QCheckBox *m_sharedCacheCheck = nullptr;
    QCheckBox *m_extraFormatsCheck = nullptr;
    QCheckBox *m_companionsCheck = nullptr;
};
