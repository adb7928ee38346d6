// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

// The column right of the sheet: the timestamp button, the slideshow speed, the stretch
// and name switches and the thumbnail size. The window connects to its controls; the
// timestamp is the panel's own: the button stamps the date and time on a label that sits
// on `stampHost` (the sheet's view).
class ControlPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ControlPanel(QWidget *stampHost, QWidget *parent = nullptr);

    QSlider *speedSlider() const { return m_speedSlider; }
    QCheckBox *stretchCheck() const { return m_stretchCheck; }
    QCheckBox *nameCheck() const { return m_nameCheck; }
    QComboBox *sizeCombo() const { return m_sizeCombo; }

private:
    void BtHorodatageClick();

    QLabel *m_timestampLabel = nullptr;
    QSlider *m_speedSlider = nullptr;
    QCheckBox *m_stretchCheck = nullptr;
    QCheckBox *m_nameCheck = nullptr;
    QComboBox *m_sizeCombo = nullptr;
};
