// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs/formpreferences.h"

#include "app/dialogs/userdialogs.h"
#include "platform/files/preferencesfile.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// The box is ticked before the constructor connects its toggled signal, so the initial state set
// here never calls applySwitches or rewrites the file. The accessible name is the caption, so a
// screen reader announces the same words that are shown.
QCheckBox *switchBox(const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setAccessibleName(caption);
    box->setChecked(checked);
    return box;
}

} // namespace

FormPreferences::FormPreferences(std::shared_ptr<UserDialogs> dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<UserDialogs>())
{
    setObjectName(QStringLiteral("FormPreferences"));
    setWindowTitle(tr("Préferences"));
    setAccessibleName(windowTitle());
    resize(696, 480);

    // The ticks start from the options already in force, which loadPreferences set at start from
    // preferences.ini or the defaults.
    const PictureOptions options = pictureOptions();
    m_uprightCheck = switchBox(tr("Redresser les photos d'après leur orientation"),
                               options.upright, this);
    m_embeddedCheck = switchBox(tr("Utiliser les vignettes enregistrées dans les photos"),
                                options.embeddedThumbnails, this);
    m_sharedCacheCheck = switchBox(tr("Partager les vignettes avec les autres applications"),
                                   options.sharedCache, this);
    m_extraFormatsCheck = switchBox(tr("Afficher aussi les images HEIC, AVIF, WebP, TIFF et RAW, et les vidéos"),
                                    options.extraFormats, this);
    m_companionsCheck = switchBox(tr("Renommer et déplacer aussi les fichiers associés (RAW, XMP, vidéo)"),
                                  options.companionsFollow, this);

    auto *layout = new QVBoxLayout(this);
    for (QCheckBox *box : {m_uprightCheck, m_embeddedCheck, m_sharedCacheCheck, m_extraFormatsCheck,
                            m_companionsCheck}) {
        layout->addWidget(box);
        // Any one toggle rebuilds the options from all five boxes, so the boxes themselves are the
        // record of the current settings.
        connect(box, &QCheckBox::toggled, this, &FormPreferences::applySwitches);
    }
    layout->addStretch(1);
}

FormPreferences::~FormPreferences() = default;

void FormPreferences::loadPreferences()
{
    setPictureOptions(readPreferences(preferencesPath()));
}

void FormPreferences::applySwitches()
{
    // The options in force before the toggle are kept only to see whether extraFormats changed.
    const PictureOptions before = pictureOptions();
    PictureOptions options;
    options.upright = m_uprightCheck->isChecked();
    options.embeddedThumbnails = m_embeddedCheck->isChecked();
    options.sharedCache = m_sharedCacheCheck->isChecked();
    options.extraFormats = m_extraFormatsCheck->isChecked();
    options.companionsFollow = m_companionsCheck->isChecked();
    setPictureOptions(options);
    // The switch holds for this session even when the file cannot keep it.
    const SettingsWriteResult written = writePreferences(preferencesPath(), options);
    if (!written.ok)
        m_dialogs->showMessage(this, tr("Impossible d'enregistrer le fichier %1 : %2")
                                             .arg(preferencesPath(), written.errorText));
    // Only the extra-formats switch changes which files the folder lists, so only that switch
    // signals. The other switches act on the next picture that is asked for.
    if (options.extraFormats != before.extraFormats)
        emit extraFormatsChanged();
}
