// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/controlpanel.h"

#include "platform/desktop/dateformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

ControlPanel::ControlPanel(QWidget *stampHost, QWidget *parent)
    : QWidget(parent)
{
    // As wide as its texts need in the current style and font, and never narrower than before.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMinimumWidth(159);
    // The label's parent is stampHost, not this panel: the layout never places it, and it sits
    // over the sheet's view at a fixed spot. Until the first stamp, it paints its own background.
    m_timestampLabel = new QLabel(tr("Horodatage"), stampHost);
    m_timestampLabel->setObjectName(QStringLiteral("timestampLabel"));
    m_timestampLabel->setAutoFillBackground(true);
    m_timestampLabel->move(408, 401);
    m_timestampLabel->adjustSize();

    auto *layout = new QVBoxLayout(this);

    // Its state is read by nothing, as the switch has always been.
    auto *timestampCheck = new QCheckBox(tr("Horodatage"), this);
    timestampCheck->setObjectName(QStringLiteral("timestampCheck"));
    auto *timestampButton = new QPushButton(tr("Horodatage"), this);
    timestampButton->setObjectName(QStringLiteral("timestampButton"));
    // A fixed size keeps the button the same whatever its translated text.
    timestampButton->setFixedSize(89, 25);
    connect(timestampButton, &QPushButton::clicked, this, &ControlPanel::BtHorodatageClick);

    auto *speed = new QLabel(tr("Vitesse de défilement"), this);
    m_speedSlider = new QSlider(Qt::Horizontal, this);
    m_speedSlider->setObjectName(QStringLiteral("speedSlider"));
    m_speedSlider->setAccessibleName(speed->text());
    // Speed notches run from 1 to 16, starting at 8. A page step of 1 makes the page keys move one
    // notch at a time.
    m_speedSlider->setRange(1, 16);
    m_speedSlider->setValue(8);
    m_speedSlider->setPageStep(1);
    m_speedSlider->setTickPosition(QSlider::TicksAbove);
    speed->setBuddy(m_speedSlider);

    m_stretchCheck = new QCheckBox(tr("Strech"), this);
    m_stretchCheck->setObjectName(QStringLiteral("stretchCheck"));
    m_stretchCheck->setChecked(true);
    m_nameCheck = new QCheckBox(tr("Nom"), this);
    m_nameCheck->setObjectName(QStringLiteral("nameCheck"));

    auto *sizeLabel = new QLabel(tr("Taille des vignettes"), this);
    m_sizeCombo = new QComboBox(this);
    m_sizeCombo->setObjectName(QStringLiteral("sizeCombo"));
    m_sizeCombo->setAccessibleName(sizeLabel->text());
    // The entries are texts with leading spaces; index 0, 1 and 2 stand for 64, 80 and 96 pixels.
    m_sizeCombo->addItems({QStringLiteral("  64x64"), QStringLiteral("  80x80"), QStringLiteral("  96x96")});
    sizeLabel->setBuddy(m_sizeCombo);

    layout->addWidget(timestampCheck);
    layout->addWidget(timestampButton, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(speed);
    layout->addWidget(m_speedSlider);
    layout->addSpacing(12);
    layout->addWidget(m_stretchCheck);
    layout->addWidget(m_nameCheck);
    layout->addSpacing(12);
    layout->addWidget(sizeLabel);
    layout->addWidget(m_sizeCombo);
    // The stretch pushes all controls to the top of the column.
    layout->addStretch(1);
}

void ControlPanel::BtHorodatageClick()
{
    // Without background fill, the stamped text shows over the picture beneath it. adjustSize
    // refits the label to the date text's length, and raise keeps it above the host's other
    // children.
    m_timestampLabel->setAutoFillBackground(false);
    m_timestampLabel->setText(DateFormat::formatDateTime(QDateTime::currentDateTime()));
    m_timestampLabel->adjustSize();
    m_timestampLabel->raise();
}
