// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/capture/formappareils.h"

#include "app/capture/captureinfo.h"
#include "app/capture/capturesort.h"
#include "app/sheet/foldersheet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { CameraColumn, PicturesColumn, FirstColumn, LastColumn, OffsetColumn, ColumnCount };

QString offsetText(std::int64_t seconds)
{
    const OffsetParts p = SplitOffset(seconds);
    // The sign uses U+2212 MINUS SIGN, the same character as the sign box's second item; parts
    // negative, 1 day, 2 h, 3 min, 4 s read "−1 j 02:03:04".
    return FormAppareils::tr("%1%2 j %3:%4:%5")
        .arg(p.negative ? QChar(0x2212) : QLatin1Char('+'))
        .arg(p.days)
        .arg(p.hours, 2, 10, QLatin1Char('0'))
        .arg(p.minutes, 2, 10, QLatin1Char('0'))
        .arg(p.seconds, 2, 10, QLatin1Char('0'));
}

QSpinBox *part(const char *name, int maximum, const QString &suffix, const QString &accessible)
{
    // Every part is unsigned, from 0 to its maximum: the sign lives in a separate combo box.
    auto *box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, maximum);
    box->setSuffix(suffix);
    box->setAccessibleName(accessible);
    return box;
}

} // namespace

FormAppareils::FormAppareils(const FolderSheet &folder, CaptureSort &sort, QWidget *parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_sort(sort)
{
    setObjectName(QStringLiteral("camerasWindow"));
    setWindowTitle(tr("Appareils"));
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("cameraTable"));
    m_table->setAccessibleName(tr("Appareils"));
    m_table->setHorizontalHeaderLabels({tr("Appareil"), tr("Photos"), tr("Première"), tr("Dernière"), tr("Décalage")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();

    m_sign = new QComboBox;
    m_sign->setObjectName(QStringLiteral("offsetSign"));
    m_sign->setAccessibleName(tr("Sens du décalage"));
    // Index 0 is plus and index 1 is minus; showOffsetOfChosen and offsetEdited both rely on index
    // 1 meaning negative.
    m_sign->addItems({QStringLiteral("+"), QString(QChar(0x2212))});
    // One day below the limit's whole days, so the days box with hours, minutes and seconds at
    // 23:59:59 stays under the limit when that is a whole number of days; setOffset clamps any
    // combination beyond it.
    m_days = part("offsetDays", int(MaxClockOffsetSeconds / 86400) - 1, tr(" j"), tr("Jours"));
    m_hours = part("offsetHours", 23, tr(" h"), tr("Heures"));
    m_minutes = part("offsetMinutes", 59, tr(" min"), tr("Minutes"));
    m_seconds = part("offsetSeconds", 59, tr(" s"), tr("Secondes"));
    auto *offsetRow = new QHBoxLayout;
    auto *offsetLabel = new QLabel(tr("Décalage de l'horloge :"));
    offsetRow->addWidget(offsetLabel);
    for (QWidget *w : std::initializer_list<QWidget *>{m_sign, m_days, m_hours, m_minutes, m_seconds})
        offsetRow->addWidget(w);
    offsetRow->addStretch();

    m_alignButton = new QPushButton(tr("Caler sur deux photos"));
    m_alignButton->setObjectName(QStringLiteral("alignButton"));
    m_alignButton->setToolTip(tr("Sélectionnez sur la planche deux photos de deux appareils prises au même moment"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("alignStatus"));
    m_status->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Fermer"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(offsetRow);
    layout->addWidget(m_alignButton);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(640, 360);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &FormAppareils::showOffsetOfChosen);
    // Each edit of the sign or of a part sets the offset at once; m_filling keeps the dialog's own
    // fills from being taken as edits.
    connect(m_sign, &QComboBox::currentIndexChanged, this, &FormAppareils::offsetEdited);
    for (QSpinBox *box : {m_days, m_hours, m_minutes, m_seconds})
        connect(box, &QSpinBox::valueChanged, this, &FormAppareils::offsetEdited);
    connect(m_alignButton, &QPushButton::clicked, this, &FormAppareils::alignOnTwoPictures);
    // Any change of offsets, including those this dialog makes through setOffset, rebuilds the
    // table and refills the fields.
    connect(&m_sort, &CaptureSort::offsetsChanged, this, &FormAppareils::refresh);
    refresh();
}

int FormAppareils::chosenRow() const
{
    const auto rows = m_table->selectionModel()->selectedRows();
    // Single selection, so the first selected row is the only one; -1 when nothing is chosen.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FormAppareils::refresh()
{
    // The chosen camera is remembered by identity, because the rebuilt list can list the cameras
    // differently.
    const int chosen = chosenRow();
    const CameraId kept = chosen >= 0 && std::size_t(chosen) < m_cameras.size() ? m_cameras[std::size_t(chosen)].camera
                                                                                  : CameraId{};
    m_cameras = SummariseCameras(m_folder.Sheet.thumbInfo, m_sort.offsets());
    // Set while rows are rebuilt: setRowCount and selectRow can emit itemSelectionChanged, whose
    // fill of the fields would otherwise write offsets back through offsetEdited.
    m_filling = true;
    m_table->setRowCount(int(m_cameras.size()));
    int reselect = -1;
    for (int row = 0; row < int(m_cameras.size()); ++row) {
        const CameraSummary &s = m_cameras[std::size_t(row)];
        const auto set = [&](int column, const QString &text) {
            m_table->setItem(row, column, new QTableWidgetItem(text));
        };
        set(CameraColumn, CaptureInfo::cameraText(s.camera.name, s.camera.serial));
        set(PicturesColumn, QString::number(s.pictures));
        set(FirstColumn, s.timed ? CaptureInfo::instantText(s.first) : QString());
        set(LastColumn, s.timed ? CaptureInfo::instantText(s.last) : QString());
        set(OffsetColumn, offsetText(m_sort.offsetOf(s.camera)));
        // Only when a row was chosen before and the same camera is still listed.
        if (chosen >= 0 && s.camera == kept)
            reselect = row;
    }
    if (reselect >= 0)
        m_table->selectRow(reselect);
    m_filling = false;
    // Called directly, since selectRow emits nothing when the row is already selected and the
    // fields must still show the new offset.
    showOffsetOfChosen();
}

void FormAppareils::showOffsetOfChosen()
{
    const int row = chosenRow();
    const bool any = row >= 0 && std::size_t(row) < m_cameras.size();
    // With no camera chosen the fields show zero and are disabled below.
    const OffsetParts p = SplitOffset(any ? m_sort.offsetOf(m_cameras[std::size_t(row)].camera) : 0);
    // The flag is restored rather than cleared, because refresh calls this with it already set.
    const bool wasFilling = m_filling;
    m_filling = true;
    m_sign->setCurrentIndex(p.negative ? 1 : 0);
    m_days->setValue(int(p.days));
    m_hours->setValue(p.hours);
    m_minutes->setValue(p.minutes);
    m_seconds->setValue(p.seconds);
    m_filling = wasFilling;
    for (QWidget *w : std::initializer_list<QWidget *>{m_sign, m_days, m_hours, m_minutes, m_seconds})
        w->setEnabled(any);
}

void FormAppareils::offsetEdited()
{
    const int row = chosenRow();
    // Edits made while filling, or with no camera chosen, are ignored.
    if (m_filling || row < 0 || std::size_t(row) >= m_cameras.size())
        return;
    OffsetParts p;
    p.negative = m_sign->currentIndex() == 1;
    p.days = m_days->value();
    p.hours = m_hours->value();
    p.minutes = m_minutes->value();
    p.seconds = m_seconds->value();
    QString error;
    // On success setOffset emits offsetsChanged, so refresh refills the fields with the offset as
    // stored, clamped if the parts went beyond the limit.
    if (!m_sort.setOffset(m_cameras[std::size_t(row)].camera, JoinOffset(p), &error))
        m_status->setText(tr("Le décalage ne pourra pas être retrouvé à la prochaine ouverture du dossier : %1").arg(error));
}

void FormAppareils::alignOnTwoPictures()
{
    const ThumbSheet &sheet = m_folder.Sheet;
    std::vector<int> picked;
    // The selected lines in sheet order, so the first picture is the one higher on the sheet.
    for (int i = 0; i < sheet.count(); ++i)
        if (sheet.IsSelected(i))
            picked.push_back(i);
    const auto captureAt = [&](int i) -> const PictureCapture & { return sheet.thumbInfo[std::size_t(i)].capture; };
    // Exactly two pictures from two cameras; two from one camera cannot set one camera against
    // another.
    if (picked.size() != 2 || CameraOf(captureAt(picked[0])) == CameraOf(captureAt(picked[1]))) {
        m_status->setText(tr("Sélectionnez sur la planche deux photos de deux appareils différents, prises au même moment."));
        return;
    }
    // A picture whose time has not been read cannot be matched.
    if (!captureAt(picked[0]).time.known() || !captureAt(picked[1]).time.known()) {
        m_status->setText(tr("L'heure de prise de vue de ces photos n'est pas encore lue."));
        return;
    }
    // The chosen camera is the one corrected; the other is the reference.
    const int row = chosenRow();
    // The second picture's camera is corrected unless the camera chosen in the list is the first
    // picture's; a chosen camera that is neither's also leaves the second one corrected.
    int corrected = 1;
    if (row >= 0 && std::size_t(row) < m_cameras.size() && m_cameras[std::size_t(row)].camera == CameraOf(captureAt(picked[0])))
        corrected = 0;
    // Copies: the re-sort that the new offset makes moves the sheet's lines.
    const PictureCapture other = captureAt(picked[std::size_t(corrected)]);
    const PictureCapture reference = captureAt(picked[std::size_t(1 - corrected)]);
    // The reference's own current offset is passed in, so the corrected camera lines up with the
    // reference as it is already corrected.
    const std::int64_t offset = OffsetToMatch(reference, m_sort.offsetOf(CameraOf(reference)), other);
    QString error;
    const bool kept = m_sort.setOffset(CameraOf(other), offset, &error);
    m_status->setText(kept ? tr("%1 calé sur %2 : %3")
                                 .arg(CaptureInfo::cameraText(other.camera, other.serial),
                                      CaptureInfo::cameraText(reference.camera, reference.serial), offsetText(offset))
                           : tr("Le décalage ne pourra pas être retrouvé à la prochaine ouverture du dossier : %1").arg(error));
}
