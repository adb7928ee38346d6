// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/captureorder.h"

#include <QDialog>

#include <vector>

class CaptureSort;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
struct FolderSheet;

// "Appareils": the cameras of the shown folder, each with its pictures, first and last
// capture time and clock offset; the offset of the chosen camera is edited below the list,
// or set by "Caler sur deux photos" from two pictures selected on the sheet. Collects
// values only: CaptureSort keeps the offsets and re-sorts. Window thread only.
class FormAppareils : public QDialog
{
    Q_OBJECT
public:
    FormAppareils(const FolderSheet &folder, CaptureSort &sort, QWidget *parent = nullptr);

    // Reads the cameras of the sheet again.
    void refresh();
    // The two pictures selected on the sheet were taken at the same moment: the camera
    // chosen in the list (or the second picture's, when neither is chosen) gets the offset
    // that makes them read the same instant. Says in the window why when it cannot.
    void alignOnTwoPictures();

private:
    void showOffsetOfChosen();
    void offsetEdited();
    int chosenRow() const;

    const FolderSheet &m_folder;
    CaptureSort &m_sort;
    std::vector<CameraSummary> m_cameras;
    bool m_filling = false;

    QTableWidget *m_table = nullptr;
    QComboBox *m_sign = nullptr;
    QSpinBox *m_days = nullptr;
    QSpinBox *m_hours = nullptr;
    QSpinBox *m_minutes = nullptr;
    QSpinBox *m_seconds = nullptr;
    QPushButton *m_alignButton = nullptr;
    QLabel *m_status = nullptr;
};
