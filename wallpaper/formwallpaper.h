// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CalendarUpdater;
class ColourSwatch;
class DesktopBackend;
class Eyedropper;
class FontPanel;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class WallpaperDialogs;

// "WallPaper": composes the calendar of the month onto a picture and installs it as the
// desktop wallpaper. The controls are the option store: options() reads them when the
// user applies, nothing is recomputed while editing. Window thread only.
class FormWallpaper : public QWidget
{
    Q_OBJECT
public:
    // `dialogs` shows the colour and font dialogs and the messages; nullptr means the real
    // ones.
    // `desktop` sets and reads the desktop's settings; nullptr means the session's own.
    explicit FormWallpaper(std::shared_ptr<WallpaperDialogs> dialogs = nullptr,
                           std::shared_ptr<DesktopBackend> desktop = nullptr, QWidget *parent = nullptr);
    ~FormWallpaper() override;

    // The picture last pressed on the main window's sheet, as a path; the background
    // picture button loads it.
    void setCurrentPictureSource(std::function<QString()> source);

    // Every option as the controls hold it now.
    CalendarOptions options() const;
    // The controls set to `options`, and the background picture to `background`.
    void setOptions(const CalendarOptions &options, const QImage &background);
    // The background picture; null when none was chosen.
    QImage backgroundPicture() const { return m_backgroundPicture; }

    // Handlers.
    void FormCreate();
    void DebutsemaineClick();
    void semaineClick();
    void SensClick();
    // A placement button of `group` (1 calendar, 2 picture) carrying `tag`.
    void MMPos1Click(int group, int tag);
    // Any of the colour swatches.
    void chooseSwatchColour(ColourSwatch *swatch);
    void Panel3MouseDown();
    void Panel1MouseDown();
    void Panel2MouseDown();
    void SpeedButton6Click();
    // "&Appliquer les Changements": composes, saves and installs the wallpaper.
    void SpeedButton1Click();
    // Reads the desktop's wallpaper setting into CurrentWallpaperPath; keeps it when the
    // setting cannot be read.
    void LectureWallpaper();
    // The preview follows the desktop's wallpaper setting.
    void WMWinIniChange();

    QString currentWallpaperPath() const { return m_currentWallpaperPath; }

    // What installs the daily update ("Mettre à jour le calendrier automatiquement"); the
    // switch shows whether it is installed. Tests put one with their own systemctl.
    void setCalendarUpdater(std::unique_ptr<CalendarUpdater> updater);
    void autoUpdateToggled(bool on);

    // The twelve eyedroppers, by their place in the element grid (rows in order, font
    // then background): a press starts a pick, each move while held sets the swatch to
    // the screen pixel under the pointer, the release ends it.
    void PipetteMouseDown(int index);
    void PipetteMouseMove(int index);
    void PipetteMouseUp(int index);
    bool isPicking() const { return m_picking; }
    // The colour of the screen at a point in screen coordinates; nothing where no screen
    // shows. Tests replace it.
    using ScreenPixel = std::function<std::optional<QColor>(const QPoint &)>;
    void setScreenPixelSource(ScreenPixel source);

protected:
    // The desktop's wallpaper may have changed while the window was hidden.
    void showEvent(QShowEvent *event) override;

private:
    // WMWinIniChange's work; a desktop wallpaper we cannot read (an animated slideshow
    // description, say) is only reported when the setting has just changed, not at each show.
    void refreshPreview(bool reportUnreadable);
    // A colour picked by eyedropper `index`: its swatch, and its panel's caption if any.
    void pickedColour(int index, const QColor &colour);
    struct ElementRow
    {
        ColourSwatch *font = nullptr;
        ColourSwatch *background = nullptr;
        ColourSwatch *frameColour = nullptr;
        QComboBox *frame = nullptr;
        QSpinBox *transparency = nullptr;
    };

    static QSize screenPixels();
    // Saves the options, the screen's size and the background for the daily update.
    bool saveForUpdates(QString &error) const;

    QWidget *makePlacementGrid(int group, const QString &title, bool withHints);
    QWidget *makeElementGrid();
    ColourSwatch *makeSwatch(ColourRef colour, const QString &name, const QString &accessibleName);
    Eyedropper *makeEyedropper(const QString &name, ColourSwatch *swatch, FontPanel *panel);

    std::shared_ptr<WallpaperDialogs> m_dialogs;
    std::shared_ptr<DesktopBackend> m_desktop;
    std::function<QString()> m_currentPicture;
    QString m_currentWallpaperPath;

    // Radio groups, by their selected id.
    QButtonGroup *m_orientation = nullptr;
    QButtonGroup *m_weeksPerLine = nullptr;
    QButtonGroup *m_weekStart = nullptr;
    QButtonGroup *m_dayNameStyle = nullptr;
    QButtonGroup *m_monthNameStyle = nullptr;
    QButtonGroup *m_arrangement = nullptr;
    QButtonGroup *m_calendarPlacementButtons = nullptr;
    QButtonGroup *m_picturePlacementButtons = nullptr;

    QCheckBox *m_addYear = nullptr;
    QCheckBox *m_showWeekNumbers = nullptr;
    QCheckBox *m_showTimestamp = nullptr;
    QSpinBox *m_marginLeft = nullptr;
    QSpinBox *m_marginTop = nullptr;
    QSpinBox *m_marginRight = nullptr;
    QSpinBox *m_marginBottom = nullptr;
    QSpinBox *m_columnGap = nullptr;
    QSpinBox *m_rowGap = nullptr;

    QLabel *m_backgroundView = nullptr;
    QImage m_backgroundPicture;
    ColourSwatch *m_desktopColour = nullptr;

    std::array<ElementRow, ElementCount> m_rows;
    struct Picker
    {
        Eyedropper *dropper = nullptr;
        ColourSwatch *swatch = nullptr;
        FontPanel *panel = nullptr; // whose caption follows the pick, if any
    };
    std::vector<Picker> m_pickers;
    bool m_picking = false;
    ScreenPixel m_screenPixel;
    FontPanel *m_dayFontPanel = nullptr;
    FontPanel *m_dayNameFontPanel = nullptr;
    FontPanel *m_titleFontPanel = nullptr;
    // Each font dialog opens on the font last confirmed in it.
    QFont m_dayFontDialog;
    QFont m_dayNameFontDialog;
    QFont m_titleFontDialog;
    // The shared colour dialog opens on the colour last chosen in it.
    QColor m_lastChosenColour = Qt::white;

    QLabel *m_preview = nullptr;
    QTreeWidget *m_dayList = nullptr;
    QPushButton *m_apply = nullptr;
    QCheckBox *m_autoUpdate = nullptr;
    std::unique_ptr<CalendarUpdater> m_updater;

    int m_weekStartCode = 7;
    int m_calendarPlacement = 3;
    int m_picturePlacement = 0;
};
