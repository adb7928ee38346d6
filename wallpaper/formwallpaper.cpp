// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/formwallpaper.h"

#include "platform/desktop/calendartext.h"
#include "platform/desktop/dateformat.h"
#include "platform/desktop/desktopbackend.h"
#include "platform/desktop/desktopportal.h"
#include "platform/pictures/bitmapfile.h"
#include "platform/pictures/pictureregistry.h"
#include "wallpaper/calendarcommand.h"
#include "wallpaper/calendarsettings.h"
#include "wallpaper/calendarupdater.h"
#include "wallpaper/colourswatch.h"
#include "wallpaper/eyedropper.h"
#include "wallpaper/wallpapercomposer.h"
#include "wallpaper/wallpaperdialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Builds the default fonts for the three font panels and their dialogs. The size is set in pixels,
// not points, so it doesn't follow the screen's resolution.
QFont timesNewRoman(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Builds a titled box of radio buttons whose ids are their indexes in items. The QButtonGroup is
// handed back through group so the caller can read checkedId later. checked must be an index of
// items, because button(checked) is dereferenced.
QGroupBox *makeRadioGroup(QWidget *parent, const QString &name, const QString &title, const QStringList &items,
                          int checked, QButtonGroup *&group)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setAccessibleName(title.trimmed());
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    // The button group is parented to the box, so it lives and dies with it.
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        button->setAccessibleName(items[i].trimmed());
        group->addButton(button, i);
        layout->addWidget(button);
    }
    group->button(checked)->setChecked(true);
    return box;
}

// A spin edit that keeps any typed integer while it has the focus (QSpinBox refuses the
// keystroke that leaves its range: 45 would stay 4) and brings a value out of range back to
// the nearest limit when the field is left.
class LimitedSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

    // Take a 0 to 30 field holding "4" while the user types "5". The base validate rejects 45, but
    // 45 parses as an integer, so Intermediate is returned and the text stays. A lone sign also
    // passes, so a negative number can be started.
    QValidator::State validate(QString &input, int &pos) const override
    {
        const QValidator::State state = QSpinBox::validate(input, pos);
        const QString typed = input.trimmed();
        const bool integerOnItsWay = typed == u'-' || typed == u'+' || typedInteger(input);
        return state == QValidator::Invalid && integerOnItsWay ? QValidator::Intermediate : state;
    }

    // Runs on Intermediate text, as when the field is left. In a 0 to 30 field, 45 becomes 30 and
    // -5 becomes 0. Text that is no integer falls back to QSpinBox's own correction.
    void fixup(QString &input) const override
    {
        if (const auto typed = typedInteger(input))
            input = textFromValue(std::clamp(*typed, minimum(), maximum()));
        else
            QSpinBox::fixup(input);
    }

private:
    // Surrounding spaces are trimmed before parsing. Letters, an empty text, or a number beyond
    // int's range make toInt fail, giving nullopt.
    std::optional<int> typedInteger(const QString &input) const
    {
        bool ok = false;
        const int value = input.trimmed().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }
};

QSpinBox *makeSpin(QWidget *parent, const QString &name, const QString &accessibleName, int min, int max, int value)
{
    auto *spin = new LimitedSpinBox(parent);
    spin->setObjectName(name);
    spin->setAccessibleName(accessibleName);
    spin->setRange(min, max);
    spin->setValue(value);
    // CorrectToNearestValue makes Qt's own correction also go to the nearest limit, in line with
    // fixup.
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return spin;
}

// A spin edit's value: its text as a decimal integer, or `lowerLimit` when the text is
// not one (an emptied field).
int readSpin(const QSpinBox *spin, int lowerLimit)
{
    // The text is read instead of value(), so a number still being typed is taken as it stands. In
    // a 0 to 30 field, typed 45 gives 45.
    bool ok = false;
    const int value = spin->cleanText().trimmed().toInt(&ok);
    return ok ? value : lowerLimit;
}

// The selected item of a frame style list: a typed text matching no item (letter case
// ignored) selects none.
FrameStyle readFrame(const QComboBox *list)
{
    // MatchFixedString compares whole texts ignoring case, so "epais" selects item 1. When nothing
    // matches, findText's -1 is passed on as it is.
    return FrameStyleFromIndex(list->findText(list->currentText(), Qt::MatchFixedString));
}

// One cell of a 3 by 3 placement grid. tag is both the button id and the placement number that
// gets stored; row and column place it in the grid.
struct PlacementButton
{
    int tag;
    int row;
    int column;
    const char *hint; // translated in the "FormWallpaper" context
    const char16_t *arrow;
};

// Tag 0 is the centre cell. Tags 1 to 8 go clockwise around it, starting from the top-left corner.
constexpr PlacementButton placementButtons[] = {
    {0, 1, 1, QT_TRANSLATE_NOOP("FormWallpaper", "Centrer"), u"•"},
    {1, 0, 0, QT_TRANSLATE_NOOP("FormWallpaper", "Coin Gauche Haut"), u"↖"},
    {2, 0, 1, QT_TRANSLATE_NOOP("FormWallpaper", "Centrer en Haut"), u"↑"},
    {3, 0, 2, QT_TRANSLATE_NOOP("FormWallpaper", "Coin Droit haut"), u"↗"},
    {4, 1, 2, QT_TRANSLATE_NOOP("FormWallpaper", "Centrer à Droite"), u"→"},
    {5, 2, 2, QT_TRANSLATE_NOOP("FormWallpaper", "Coin Droit Bas"), u"↘"},
    {6, 2, 1, QT_TRANSLATE_NOOP("FormWallpaper", "Centrer en Bas"), u"↓"},
    {7, 2, 0, QT_TRANSLATE_NOOP("FormWallpaper", "Coin Gauche Bas"), u"↙"},
    {8, 1, 0, QT_TRANSLATE_NOOP("FormWallpaper", "Centrer à Gauche"), u"←"},
};

// The object names and translatable label for one line of the element grid. element says which
// entry of m_rows and of the options' Styles the line's controls fill.
struct ElementRowText
{
    Element element;
    const char *fontDropper;
    const char *backgroundDropper;
    const char *label; // translated in the "FormWallpaper" context
    const char *font;
    const char *background;
    const char *frameColour;
    const char *frame;
    const char *transparency;
};

// Rows are laid out in this order. Days, DayNames and MonthTitle each bring their font panel on
// the line above them.
constexpr ElementRowText elementRows[] = {
    {Element::Days, "ImagePipetteJour", "Image4", QT_TRANSLATE_NOOP("FormWallpaper", "Jours Communs"), "ShapeJourFonte", "ShapeJourFond", "ShapeCadreJour", "EncadreJour", "Trans_Jour"},
    {Element::Today, "Image8", "Image9", QT_TRANSLATE_NOOP("FormWallpaper", "Aujourd'hui"), "ShapePoliceJourEnCours", "ShapeFondJourEnCours", "ShapeCadreAujourdhui",
     "EncadreJourEnCours", "Trans_JourEnCours"},
    {Element::WeekNumbers, "Image10", "Image11", QT_TRANSLATE_NOOP("FormWallpaper", "N° de Semaine"), "ShapePoliceNoSemaine", "ShapeFondNoSemaine", "ShapeCadreNoSemaine",
     "EncadreNoSemaine", "Trans_NoSemaine"},
    {Element::Weekend, "Image12", "Image13", QT_TRANSLATE_NOOP("FormWallpaper", "Jours Week End"), "ShapePoliceWeekEnd", "ShapeFondWeekEnd", "ShapeCadreWeeKend",
     "Encadre_WeekEnd", "Trans_WeekEnd"},
    {Element::DayNames, "ImagePipetteFonte", "Image3", QT_TRANSLATE_NOOP("FormWallpaper", "Libellé des jours"), "ShapeCouleurPolice", "ShapeSemaineFond", "ShapeCadreSemaine",
     "EnCadreSemaine", "Trans_Semaine"},
    {Element::MonthTitle, "Image5", "Image6", QT_TRANSLATE_NOOP("FormWallpaper", "Libellé du Mois"), "ShapeFonteMois", "ShapeMoisFond", "ShapeCadreMois", "EnCadreMois",
     "Trans_Mois"},
};

} // namespace

// A null dialogs or desktop pointer is replaced by a default, so every later m_dialogs and
// m_desktop call has an object. The three dialog fonts are what each font dialog opens with;
// setOptions later overwrites them with the panels' fonts.
FormWallpaper::FormWallpaper(std::shared_ptr<WallpaperDialogs> dialogs, std::shared_ptr<DesktopBackend> desktop,
                             QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<WallpaperDialogs>())
    , m_desktop(desktop ? std::move(desktop) : std::shared_ptr<DesktopBackend>(DesktopBackend::forSession()))
    , m_dayFontDialog(timesNewRoman(11))
    , m_dayNameFontDialog(timesNewRoman(11))
    , m_titleFontDialog(timesNewRoman(19, true))
{
    setObjectName(QStringLiteral("FormWallpaper"));
    setWindowTitle(tr("WallPaper"));
    setAccessibleName(windowTitle());
    // 11-pixel Tahoma for the window. Children inherit it unless given a font of their own, as the
    // font panels are.
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    auto *top = new QHBoxLayout;

    // Left: the two placement grids.
    auto *placements = new QVBoxLayout;
    // Group 1 is the calendar grid and group 2 the picture grid; makePlacementGrid and MMPos1Click
    // rely on these numbers. Only the calendar grid gets tooltips.
    placements->addWidget(makePlacementGrid(1, tr("Placement calendrier"), true));
    placements->addWidget(makePlacementGrid(2, tr("Placement Image"), false));
    placements->addStretch();
    top->addLayout(placements);

    // Middle: the calendar's shape.
    auto *middle = new QGridLayout;
    // Button ids are the item indexes, and the number before the group pointer is the button
    // checked at start. options() stores each checkedId as it is, except weeks per line.
    middle->addWidget(makeRadioGroup(this, QStringLiteral("Sens"), tr(" Orinentation des Semaines "),
                                     {tr("Horizontalement"), tr("Verticalement")}, 0,
                                     m_orientation),
                      0, 0);
    middle->addWidget(makeRadioGroup(this, QStringLiteral("joursemaine"), tr(" Libellé jour de la Semaine "),
                                     {tr("Complèt (Lundi,Mardi,Mercredi...)"),
                                      tr("Abregé  (Lun.,Mar.,Mer...........) "),
                                      tr("Lettre    (L,M,M,J,V,S,D)")},
                                     1, m_dayNameStyle),
                      1, 0);
    middle->addWidget(makeRadioGroup(this, QStringLiteral("Libellemois"), tr(" Libellés des Mois "),
                                     {tr("Complet (Janvier,Février,Mars....)"),
                                      tr("Abrege  (Janv.,Févr.,Mars...)")},
                                     0, m_monthNameStyle),
                      2, 0);
    // Id 1 here means two weeks per line, which options() stores as 2.
    middle->addWidget(makeRadioGroup(this, QStringLiteral("semaine"), tr(" Apparence des Mois "),
                                     {tr("Une semaine"), tr("Deux Semaines")}, 0,
                                     m_weeksPerLine),
                      0, 1);
    middle->addWidget(makeRadioGroup(this, QStringLiteral("Debutsemaine"),
                                     tr(" Commencement de la Semaine "),
                                     {tr("Lundi"), tr("Dimanche")}, 1, m_weekStart),
                      1, 1);
    auto *checks = new QVBoxLayout;
    m_showWeekNumbers = new QCheckBox(tr("Numéro des Semaines"), this);
    m_showWeekNumbers->setObjectName(QStringLiteral("AfficheSemaine"));
    // Stays disabled until semaineClick runs with one week per line checked. That happens on a
    // click in that group or from setOptions.
    m_showWeekNumbers->setEnabled(false);
    m_addYear = new QCheckBox(tr("Ajouter l'année"), this);
    m_addYear->setObjectName(QStringLiteral("afficheannee"));
    m_addYear->setChecked(true);
    checks->addWidget(m_showWeekNumbers);
    checks->addWidget(m_addYear);
    middle->addLayout(checks, 2, 1);
    auto *desktopRow = new QHBoxLayout;
    auto *desktopLabel = new QLabel(tr("Couleur de fond de l'image"), this);
    // The swatch starts with the default options' desktop colour. FormCreate then replaces it with
    // the desktop's own colour when the backend reports one.
    m_desktopColour = makeSwatch(CalendarOptions().DesktopColour, QStringLiteral("ShapeFondImage"), desktopLabel->text());
    desktopRow->addWidget(desktopLabel);
    desktopRow->addWidget(m_desktopColour);
    desktopRow->addStretch();
    middle->addLayout(desktopRow, 3, 0, 1, 2);
    top->addLayout(middle);

    // Right: margins, intervals, the picture's arrangement, the timestamp, the picture.
    auto *right = new QVBoxLayout;
    auto *margins = new QGroupBox(tr(" Marges (Pixels) "), this);
    margins->setAccessibleName(margins->title().trimmed());
    auto *marginGrid = new QGridLayout(margins);
    marginGrid->setContentsMargins(6, 2, 6, 2);
    // Margins range from 0 to 30. readSpin falls back to 0 for an emptied field.
    m_marginLeft = makeSpin(margins, QStringLiteral("MMGauche"), tr("Gauche"), 0, 30, 10);
    m_marginTop = makeSpin(margins, QStringLiteral("MMHaut"), tr("Haut"), 0, 30, 20);
    m_marginRight = makeSpin(margins, QStringLiteral("MMDroite"), tr("Droite"), 0, 30, 20);
    m_marginBottom = makeSpin(margins, QStringLiteral("MMBas"), tr("Bas"), 0, 30, 10);
    // Two label and spin pairs per grid row. For example, cell 2 (Droite) lands on row 1, with its
    // label in column 0 and its spin in column 1. Labels reuse the spins' accessible names, and
    // setBuddy ties each to its field.
    int cell = 0;
    for (QSpinBox *spin : {m_marginLeft, m_marginTop, m_marginRight, m_marginBottom}) {
        auto *label = new QLabel(spin->accessibleName(), margins);
        label->setBuddy(spin);
        marginGrid->addWidget(label, cell / 2, (cell % 2) * 2);
        marginGrid->addWidget(spin, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    }
    right->addWidget(margins);
    auto *gaps = new QGroupBox(tr(" Intervalles "), this);
    gaps->setAccessibleName(gaps->title().trimmed());
    auto *gapGrid = new QGridLayout(gaps);
    gapGrid->setContentsMargins(6, 2, 6, 2);
    // Gaps may go down to -3, the same value readSpin returns for an emptied field.
    m_columnGap = makeSpin(gaps, QStringLiteral("SpinEdit1"), tr("Colonnes"), -3, 30, 3);
    m_rowGap = makeSpin(gaps, QStringLiteral("SpinEdit2"), tr("Lignes"), -3, 30, 3);
    gapGrid->addWidget(new QLabel(tr("Colonnes"), gaps), 0, 0);
    gapGrid->addWidget(m_columnGap, 0, 1);
    gapGrid->addWidget(new QLabel(tr("Lignes"), gaps), 0, 2);
    gapGrid->addWidget(m_rowGap, 0, 3);
    right->addWidget(gaps);
    right->addWidget(makeRadioGroup(this, QStringLiteral("Arrange_Image"), tr("Arrange_Image"),
                                    {tr("Alignement"), tr("Mosaîque"), tr("Etirer")},
                                    2, m_arrangement));
    m_showTimestamp = new QCheckBox(tr("Horodateur"), this);
    m_showTimestamp->setObjectName(tr("Horodateur"));
    right->addWidget(m_showTimestamp);
    m_backgroundView = new QLabel(this);
    m_backgroundView->setObjectName(QStringLiteral("Image1"));
    m_backgroundView->setAccessibleName(tr("Image de fond"));
    // The picture is shown squeezed to 137 by 121, ignoring its aspect ratio. The full-size image
    // is kept apart in m_backgroundPicture for composing.
    m_backgroundView->setFixedSize(137, 121);
    m_backgroundView->setScaledContents(true);
    m_backgroundView->setFrameShape(QFrame::StyledPanel);
    right->addWidget(m_backgroundView);
    auto *chooseBackground = new QPushButton(tr("... Choisir Une Image de fond"), this);
    chooseBackground->setObjectName(QStringLiteral("SpeedButton6"));
    connect(chooseBackground, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    right->addWidget(chooseBackground);
    right->addStretch();
    top->addLayout(right);

    // Bottom: the element grid, and the results of an application beside it.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(makeElementGrid(), 1);
    auto *results = new QVBoxLayout;
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Image2"));
    m_preview->setAccessibleName(tr("Aperçu du fond d'écran"));
    m_preview->setFixedSize(200, 150);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_preview->setFrameShape(QFrame::StyledPanel);
    results->addWidget(m_preview);
    m_dayList = new QTreeWidget(this);
    m_dayList->setObjectName(QStringLiteral("ListView1"));
    m_dayList->setAccessibleName(tr("Positions des jours"));
    m_dayList->setRootIsDecorated(false);
    m_dayList->setHeaderLabels({tr("N° Du Jour"), tr("Position Y"), tr("Position X")});
    m_dayList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_dayList->setFixedWidth(200);
    results->addWidget(m_dayList, 1);
    m_apply = new QPushButton(tr("&Appliquer les Changements"), this);
    m_apply->setObjectName(QStringLiteral("SpeedButton1"));
    connect(m_apply, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    results->addWidget(m_apply);
    m_autoUpdate = new QCheckBox(tr("Mettre à jour le calendrier automatiquement"), this);
    m_autoUpdate->setObjectName(QStringLiteral("autoUpdate"));
    m_updater = std::make_unique<CalendarUpdater>(QCoreApplication::applicationFilePath());
    // The box is set before toggled is connected, so showing an installed update neither installs
    // nor removes anything.
    m_autoUpdate->setChecked(m_updater->isInstalled());
    connect(m_autoUpdate, &QCheckBox::toggled, this, &FormWallpaper::autoUpdateToggled);
    results->addWidget(m_autoUpdate);
    bottom->addLayout(results);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addLayout(bottom, 1);

    // These connects come after the groups exist, since makeRadioGroup only fills the pointers
    // when called.
    connect(m_weekStart, &QButtonGroup::idClicked, this, [this] { DebutsemaineClick(); });
    connect(m_weeksPerLine, &QButtonGroup::idClicked, this, [this] { semaineClick(); });
    connect(m_orientation, &QButtonGroup::idClicked, this, [this] { SensClick(); });

    resize(786, 590);
    // FormCreate needs every widget built, because it reads m_weekStart and writes
    // m_desktopColour. With automatic updates on, the saved settings then override both the
    // defaults and the desktop colour.
    FormCreate();
    // Kept current by the daily update: the window starts from what it composes.
    if (m_autoUpdate->isChecked()) {
        QString error;
        // A failed load leaves the defaults in place; its error text is not shown.
        if (const std::optional<SavedCalendar> saved = loadCalendarSettings(error))
            setOptions(saved->options, saved->background);
    }
}

FormWallpaper::~FormWallpaper() = default;

void FormWallpaper::setCurrentPictureSource(std::function<QString()> source)
{
    // SpeedButton6Click calls this to get a path. An empty function counts as no picture chosen.
    m_currentPicture = std::move(source);
}

QWidget *FormWallpaper::makePlacementGrid(int group, const QString &title, bool withHints)
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, box));
    auto *grid = new QFrame(box);
    grid->setObjectName(group == 1 ? QStringLiteral("ImagePositionCalendrier") : QStringLiteral("ImagePosition"));
    grid->setFrameShape(QFrame::StyledPanel);
    grid->setAutoFillBackground(true);
    grid->setBackgroundRole(QPalette::Base);
    auto *cells = new QGridLayout(grid);
    cells->setSpacing(8);
    auto *buttons = new QButtonGroup(box);
    for (const PlacementButton &p : placementButtons) {
        auto *button = new QToolButton(grid);
        const QString hint = tr(p.hint);
        button->setText(QString::fromUtf16(p.arrow));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(20, 20);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(tr("%1 : %2").arg(title, hint));
        if (withHints)
            button->setToolTip(hint);
        button->setProperty("Tag", p.tag);
        buttons->addButton(button, p.tag);
        cells->addWidget(button, p.row, p.column);
    }
    // The calendar starts on tag 3 (top-right cell) and the picture on tag 0 (centre). FormCreate
    // writes these same values into the placement fields.
    buttons->button(group == 1 ? 3 : 0)->setChecked(true);
    // group is captured by value, so each grid reports its own number along with the clicked tag.
    connect(buttons, &QButtonGroup::idClicked, this, [this, group](int tag) { MMPos1Click(group, tag); });
    (group == 1 ? m_calendarPlacementButtons : m_picturePlacementButtons) = buttons;
    layout->addWidget(grid, 0, Qt::AlignLeft);
    return box;
}

ColourSwatch *FormWallpaper::makeSwatch(ColourRef colour, const QString &name, const QString &accessibleName)
{
    auto *swatch = new ColourSwatch(colour, this);
    swatch->setObjectName(name);
    swatch->setAccessibleName(accessibleName);
    // The slot captures the swatch it serves, so one method handles every swatch.
    connect(swatch, &ColourSwatch::pressed, this, [this, swatch] { chooseSwatchColour(swatch); });
    return swatch;
}

Eyedropper *FormWallpaper::makeEyedropper(const QString &name, ColourSwatch *swatch, FontPanel *panel)
{
    auto *dropper = new Eyedropper(this);
    dropper->setObjectName(name);
    dropper->setAccessibleName(tr("Pipette : %1").arg(swatch->accessibleName()));
    // index is the picker's position in m_pickers. The three lambdas capture it and look the
    // picker up again with at().
    const int index = int(m_pickers.size());
    m_pickers.push_back({dropper, swatch, panel});
    connect(dropper, &Eyedropper::pressed, this, [this, index] { PipetteMouseDown(index); });
    connect(dropper, &Eyedropper::moved, this, [this, index] { PipetteMouseMove(index); });
    connect(dropper, &Eyedropper::released, this, [this, index] { PipetteMouseUp(index); });
    return dropper;
}

QWidget *FormWallpaper::makeElementGrid()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);

    m_dayFontPanel = new FontPanel(
        tr("Options des jours (Couleur d'écriture,de fond,encadrement,% de transparence,Couleur Cadre)"),
        timesNewRoman(11), box);
    m_dayFontPanel->setObjectName(QStringLiteral("Panel3"));
    m_dayFontPanel->setToolTip(tr("Click pour choisir la fonte des caractères"));
    m_dayNameFontPanel =
        new FontPanel(tr("Options pour les noms des jours de la semaine"), timesNewRoman(13), box);
    m_dayNameFontPanel->setObjectName(QStringLiteral("Panel1"));
    m_titleFontPanel = new FontPanel(tr("Options Titre du Mois"), timesNewRoman(21, true), box);
    m_titleFontPanel->setObjectName(QStringLiteral("Panel2"));
    connect(m_dayFontPanel, &FontPanel::pressed, this, [this] { Panel3MouseDown(); });
    connect(m_dayNameFontPanel, &FontPanel::pressed, this, [this] { Panel1MouseDown(); });
    connect(m_titleFontPanel, &FontPanel::pressed, this, [this] { Panel2MouseDown(); });

    const CalendarOptions defaults;
    const QStringList frameItems = {tr("Aucun"), tr("Epais"), tr("Simple Cadre"),
                                    tr("Double Cadre")};
    int line = 0;
    for (const ElementRowText &text : elementRows) {
        // Before the rows of Days, DayNames and MonthTitle, their font panel takes a full-width
        // line of 8 columns. line therefore counts panels and rows together: 9 lines for 6 rows.
        if (text.element == Element::Days)
            grid->addWidget(m_dayFontPanel, line++, 0, 1, 8);
        else if (text.element == Element::DayNames)
            grid->addWidget(m_dayNameFontPanel, line++, 0, 1, 8);
        else if (text.element == Element::MonthTitle)
            grid->addWidget(m_titleFontPanel, line++, 0, 1, 8);

        const QString label = tr(text.label);
        // Every control of the row starts from the default options' style for its element.
        const ElementStyle &style = defaults.style(text.element);
        // m_rows is indexed by Element value. options() and setOptions pair m_rows[i] with
        // Styles[i] on that basis.
        ElementRow &row = m_rows[std::size_t(text.element)];
        row.font = makeSwatch(style.fontColour, QLatin1String(text.font), tr("%1 : écriture").arg(label));
        row.background = makeSwatch(style.background, QLatin1String(text.background), tr("%1 : fond").arg(label));
        row.frameColour =
            makeSwatch(style.frameColour, QLatin1String(text.frameColour), tr("%1 : cadre").arg(label));
        row.frame = new QComboBox(box);
        row.frame->setObjectName(QLatin1String(text.frame));
        row.frame->setAccessibleName(tr("%1 : encadrement").arg(label));
        // Editable so a frame name can be typed. NoInsert keeps typed text out of the list, and
        // readFrame maps it back to an item.
        row.frame->setEditable(true);
        row.frame->setInsertPolicy(QComboBox::NoInsert);
        row.frame->addItems(frameItems);
        row.frame->setCurrentIndex(int(style.frame));
        // No limits at all: any percentage can be typed, the blend copes with it.
        row.transparency = makeSpin(box, QLatin1String(text.transparency), tr("%1 : transparence").arg(label),
                                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), style.transparency);

        // Only the day-name and month-title rows tie their font dropper to a panel. A colour
        // picked there also colours that panel's caption.
        FontPanel *captionPanel = text.element == Element::DayNames     ? m_dayNameFontPanel
                                  : text.element == Element::MonthTitle ? m_titleFontPanel
                                                                        : nullptr;
        Eyedropper *fontDropper = makeEyedropper(QLatin1String(text.fontDropper), row.font, captionPanel);
        Eyedropper *backgroundDropper = makeEyedropper(QLatin1String(text.backgroundDropper), row.background, nullptr);

        grid->addWidget(new QLabel(label, box), line, 0);
        grid->addWidget(fontDropper, line, 1);
        grid->addWidget(row.font, line, 2);
        grid->addWidget(backgroundDropper, line, 3);
        grid->addWidget(row.background, line, 4);
        grid->addWidget(row.frame, line, 5);
        grid->addWidget(row.transparency, line, 6);
        grid->addWidget(row.frameColour, line, 7);
        ++line;
    }
    // A stretching row after the last line keeps the rows packed at the top.
    grid->setRowStretch(line, 1);
    return box;
}

CalendarOptions FormWallpaper::options() const
{
    CalendarOptions o;
    o.WeekOrientation = m_orientation->checkedId();
    // Button id 1 gives two weeks per line; anything else gives one.
    o.WeeksPerLine = m_weeksPerLine->checkedId() == 1 ? 2 : 1;
    o.WeekStart = m_weekStart->checkedId();
    // Taken from the stored field kept by FormCreate and DebutsemaineClick, not recomputed from
    // the buttons.
    o.WeekStartCode = m_weekStartCode;
    o.DayNameStyle = m_dayNameStyle->checkedId();
    o.MonthNameStyle = m_monthNameStyle->checkedId();
    o.AddYear = m_addYear->isChecked();
    o.ShowWeekNumbers = m_showWeekNumbers->isChecked();
    o.MarginLeft = readSpin(m_marginLeft, 0);
    o.MarginTop = readSpin(m_marginTop, 0);
    o.MarginRight = readSpin(m_marginRight, 0);
    o.MarginBottom = readSpin(m_marginBottom, 0);
    // An emptied gap field reads as -3, its lower limit.
    o.ColumnGap = readSpin(m_columnGap, -3);
    o.RowGap = readSpin(m_rowGap, -3);
    o.CalendarPlacement = m_calendarPlacement;
    o.PicturePlacement = m_picturePlacement;
    o.PictureArrangement = m_arrangement->checkedId();
    o.DesktopColour = m_desktopColour->colour();
    o.ShowTimestamp = m_showTimestamp->isChecked();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const ElementRow &row = m_rows[i];
        o.Styles[i] = {row.font->colour(), row.background->colour(), row.frameColour->colour(), readFrame(row.frame),
                       readSpin(row.transparency, 0)};
    }
    // The fonts come from the panels, which hold the last font each dialog returned.
    o.DayFont = toFontSpec(m_dayFontPanel->font());
    o.DayNameFont = toFontSpec(m_dayNameFontPanel->font());
    o.TitleFont = toFontSpec(m_titleFontPanel->font());
    return o;
}

void FormWallpaper::setOptions(const CalendarOptions &o, const QImage &background)
{
    // An id with no button, as from an unknown saved value, leaves that group as it was.
    auto check = [](QButtonGroup *group, int id) {
        if (QAbstractButton *button = group->button(id))
            button->setChecked(true);
    };
    check(m_orientation, o.WeekOrientation);
    // Reverses options(): 2 weeks per line checks button 1, and anything else checks button 0.
    check(m_weeksPerLine, o.WeeksPerLine == 2 ? 1 : 0);
    check(m_weekStart, o.WeekStart);
    check(m_dayNameStyle, o.DayNameStyle);
    check(m_monthNameStyle, o.MonthNameStyle);
    check(m_arrangement, o.PictureArrangement);
    check(m_calendarPlacementButtons, o.CalendarPlacement);
    check(m_picturePlacementButtons, o.PicturePlacement);
    m_weekStartCode = o.WeekStartCode;
    m_calendarPlacement = o.CalendarPlacement;
    m_picturePlacement = o.PicturePlacement;
    m_addYear->setChecked(o.AddYear);
    // This runs after weeks per line is checked, so the box's enabled state is current when the
    // next line reads it. Saved WeeksPerLine 2 with ShowWeekNumbers true leaves the box disabled
    // and unchecked.
    semaineClick();
    m_showWeekNumbers->setChecked(o.ShowWeekNumbers && m_showWeekNumbers->isEnabled());
    m_showTimestamp->setChecked(o.ShowTimestamp);
    const std::pair<QSpinBox *, int> spins[] = {{m_marginLeft, o.MarginLeft},   {m_marginTop, o.MarginTop},
                                                {m_marginRight, o.MarginRight}, {m_marginBottom, o.MarginBottom},
                                                {m_columnGap, o.ColumnGap},     {m_rowGap, o.RowGap}};
    for (const auto &[spin, value] : spins)
        spin->setValue(value);
    m_desktopColour->setColour(o.DesktopColour);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const ElementStyle &style = o.Styles[i];
        m_rows[i].font->setColour(style.fontColour);
        m_rows[i].background->setColour(style.background);
        m_rows[i].frameColour->setColour(style.frameColour);
        m_rows[i].frame->setCurrentIndex(int(style.frame));
        m_rows[i].transparency->setValue(style.transparency);
    }
    m_dayFontPanel->setFont(toQFont(o.DayFont));
    m_dayNameFontPanel->setFont(toQFont(o.DayNameFont));
    m_titleFontPanel->setFont(toQFont(o.TitleFont));
    // The font dialogs will reopen on the restored fonts.
    m_dayFontDialog = m_dayFontPanel->font();
    m_dayNameFontDialog = m_dayNameFontPanel->font();
    m_titleFontDialog = m_titleFontPanel->font();
    m_backgroundPicture = background;
    // A null picture clears the view; any other is shown scaled to the view's size.
    m_backgroundView->setPixmap(background.isNull() ? QPixmap()
                                                    : QPixmap::fromImage(background.scaled(m_backgroundView->size(), Qt::IgnoreAspectRatio,
                                                                                           Qt::SmoothTransformation)));
}

void FormWallpaper::FormCreate()
{
    // The placement fields get the tags of the buttons makePlacementGrid checked first, and the
    // week-start code follows the initially checked button.
    m_weekStartCode = WeekStartCodeFor(m_weekStart->checkedId());
    m_calendarPlacement = 3;
    m_picturePlacement = 0;
    // When the desktop reports no colour, the swatch keeps the default.
    if (const std::optional<QColor> colour = m_desktop->desktopColour())
        m_desktopColour->setColour(toColourRef(*colour));
}

void FormWallpaper::DebutsemaineClick()
{
    m_weekStartCode = WeekStartCodeFor(m_weekStart->checkedId());
}

void FormWallpaper::semaineClick()
{
    // Week numbers are laid out only with one week per line.
    if (m_weeksPerLine->checkedId() == 1) {
        m_showWeekNumbers->setChecked(false);
        m_showWeekNumbers->setEnabled(false);
    } else {
        m_showWeekNumbers->setEnabled(true);
    }
}

void FormWallpaper::SensClick()
{
    // With two weeks per line and vertical orientation, the week numbers are unchecked again.
    if (m_weeksPerLine->checkedId() == 1 && m_orientation->checkedId() == 1)
        m_showWeekNumbers->setChecked(false);
}

void FormWallpaper::MMPos1Click(int group, int tag)
{
    // Tags outside 0 to 8 are ignored, and a group other than 1 or 2 changes nothing.
    if (tag < 0 || tag >= 9)
        return;
    if (group == 1)
        m_calendarPlacement = tag;
    else if (group == 2)
        m_picturePlacement = tag;
}

void FormWallpaper::chooseSwatchColour(ColourSwatch *swatch)
{
    // The dialog opens on the last colour chosen from any swatch, not on this swatch's own colour.
    // Cancelling leaves both unchanged.
    const std::optional<QColor> chosen = m_dialogs->chooseColour(this, m_lastChosenColour);
    if (!chosen)
        return;
    m_lastChosenColour = *chosen;
    swatch->setColour(toColourRef(*chosen));
    // The title's font colour also shows in its panel's caption.
    if (swatch == m_rows[std::size_t(Element::MonthTitle)].font)
        m_titleFontPanel->setCaptionColour(*chosen);
}

void FormWallpaper::Panel3MouseDown()
{
    // A cancelled dialog gives nullopt, keeping both the dialog's starting font and the panel's
    // font.
    if (const std::optional<QFont> font = m_dialogs->chooseFont(this, m_dayFontDialog, true)) {
        m_dayFontDialog = *font;
        m_dayFontPanel->setFont(*font);
    }
}

void FormWallpaper::Panel1MouseDown()
{
    if (const std::optional<QFont> font = m_dialogs->chooseFont(this, m_dayNameFontDialog, false)) {
        m_dayNameFontDialog = *font;
        m_dayNameFontPanel->setFont(*font);
    }
}

void FormWallpaper::Panel2MouseDown()
{
    if (const std::optional<QFont> font = m_dialogs->chooseFont(this, m_titleFontDialog, true)) {
        m_titleFontDialog = *font;
        m_titleFontPanel->setFont(*font);
    }
}

void FormWallpaper::SpeedButton6Click()
{
    // With no source set, the path is empty and the message below is shown.
    const QString path = m_currentPicture ? m_currentPicture() : QString();
    // A folder path counts as no picture chosen.
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        m_dialogs->showMessage(this, tr("Aucune image choisie : cliquez d'abord sur une image de la planche."));
        return;
    }
    const DecodedPicture picture = PictureRegistry::instance().read({path, QSize()});
    // On a failed read the previous background picture and its view are kept.
    if (picture.status != DecodedPicture::Status::Ok) {
        m_dialogs->showMessage(this, picture.errorText.isEmpty()
                                         ? tr("Impossible de lire l'image %1").arg(path)
                                         : tr("Impossible de lire l'image %1 : %2").arg(path, picture.errorText));
        return;
    }
    // The full-size image is kept for composing; the view gets a scaled copy.
    m_backgroundPicture = picture.image;
    m_backgroundView->setPixmap(QPixmap::fromImage(
        m_backgroundPicture.scaled(m_backgroundView->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void FormWallpaper::SpeedButton1Click()
{
    // The list is cleared first, so it only ever shows the positions from this application.
    m_dayList->clear();
    const CalendarOptions o = options();
    LectureWallpaper();
    const QSize screenSize = screenPixels();
    // Composition uses the screen size in device pixels. The day positions are listed and every
    // error is shown even when installing fails.
    const CalendarInstall done = composeAndInstallCalendar(o, m_backgroundPicture, screenSize, palette(), *m_desktop);
    for (const DayEntry &e : done.composition.layout.DayEntries)
        new QTreeWidgetItem(m_dayList, {QString::number(e.day), QString::number(e.top), QString::number(e.left)});
    for (const QString &error : done.errors)
        m_dialogs->showMessage(this, error);
    // Saving and the preview refresh only follow a successful install.
    if (!done.installed)
        return;
    // Reloads the desktop's wallpaper into the preview, reporting a picture it cannot read.
    WMWinIniChange();
    // The daily update composes what was applied last.
    QString error;
    if (m_autoUpdate->isChecked() && !saveForUpdates(error))
        m_dialogs->showMessage(this, error);

    // The reduced composition then replaces whatever refreshPreview has just shown.
    const QImage reduced = reduceComposition(done.composition.picture, m_preview->width(), m_preview->height());
    m_preview->setPixmap(QPixmap::fromImage(reduced));
}

QSize FormWallpaper::screenPixels()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Logical size times the pixel ratio gives device pixels: 1920 by 1080 at ratio 1.5 gives 2880
    // by 1620. Without a primary screen, 1024 by 768 is used.
    return screen ? (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize() : QSize(1024, 768);
}

bool FormWallpaper::saveForUpdates(QString &error) const
{
    // Saves the options, screen size and full-size picture together, so the daily update composes
    // what this window would.
    return saveCalendarSettings({options(), screenPixels(), m_backgroundPicture}, error);
}

void FormWallpaper::setCalendarUpdater(std::unique_ptr<CalendarUpdater> updater)
{
    m_updater = std::move(updater);
    // The blocker stops setChecked from calling autoUpdateToggled and installing or removing
    // again.
    const QSignalBlocker quiet(m_autoUpdate);
    m_autoUpdate->setChecked(m_updater->isInstalled());
}

void FormWallpaper::autoUpdateToggled(bool on)
{
    QString error;
    if (!on) {
        if (!m_updater->remove(error))
            m_dialogs->showMessage(this, error);
        return;
    }
    // Passed in and out: install may change it to Autostart, which the message below reports.
    CalendarUpdater::Way way = CalendarUpdater::Way::Timer;
    // The settings are saved before installing. If either step fails, any partial install is
    // removed and the box is unchecked without re-entering this slot.
    if (!saveForUpdates(error) || !m_updater->install(way, error)) {
        m_dialogs->showMessage(this, error);
        QString ignored;
        m_updater->remove(ignored);
        const QSignalBlocker quiet(m_autoUpdate);
        m_autoUpdate->setChecked(false);
        return;
    }
    if (way == CalendarUpdater::Way::Autostart)
        m_dialogs->showMessage(this, tr("Le gestionnaire de services de l'utilisateur (systemd) ne fonctionne pas ici : "
                                        "le calendrier sera mis à jour à chaque ouverture de session."));
}

void FormWallpaper::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system. Only a show asked for by the program
    // refreshes the preview, and it does so without reporting unreadable pictures.
    if (!event->spontaneous())
        refreshPreview(false);
}

void FormWallpaper::LectureWallpaper()
{
    // When the backend reports no wallpaper, the last path read stays.
    if (const std::optional<QString> path = m_desktop->wallpaper())
        m_currentWallpaperPath = *path;
}

void FormWallpaper::WMWinIniChange()
{
    refreshPreview(true);
}

void FormWallpaper::refreshPreview(bool reportUnreadable)
{
    LectureWallpaper();
    // No path clears the preview. A path to a missing file leaves the preview as it was.
    if (m_currentWallpaperPath.isEmpty()) {
        m_preview->clear();
        return;
    }
    if (!QFileInfo::exists(m_currentWallpaperPath))
        return;
    const DecodedPicture picture = PictureRegistry::instance().read({m_currentWallpaperPath, QSize()});
    if (picture.status != DecodedPicture::Status::Ok) {
        if (reportUnreadable)
            m_dialogs->showMessage(this, tr("Impossible de lire l'image %1").arg(m_currentWallpaperPath));
        return;
    }
    // The picture is shown at full size, aligned top-left and clipped by the 200 by 150 label.
    m_preview->setPixmap(QPixmap::fromImage(picture.image));
}

namespace {

std::optional<QColor> grabScreenPixel(const QPoint &point)
{
    // The point is in global coordinates; screenAt gives null when no screen contains it, and then
    // no colour is returned.
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        return std::nullopt;
    // The grab takes coordinates relative to the screen. A second screen at x 1920 with the
    // pointer at (2000, 50) grabs local (80, 50).
    const QPoint local = point - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull())
        return std::nullopt;
    return pixel.pixelColor(0, 0);
}

} // namespace

void FormWallpaper::setScreenPixelSource(ScreenPixel source)
{
    // An injected source replaces the screen grab, and also makes PipetteMouseDown skip the
    // portal.
    m_screenPixel = std::move(source);
}

void FormWallpaper::PipetteMouseDown(int index)
{
    // Where the desktop portal offers it (on Wayland no program may read the screen), the
    // desktop lets the user pick and hands the colour back.
    if (!m_screenPixel && desktopportal::offers(QStringLiteral("org.freedesktop.portal.Screenshot"), 2)) {
        // On the portal path the colour arrives later through the callback. The button gets no
        // pressed look and no override cursor, and m_picking stays false.
        desktopportal::pickColor(this, [this, index](std::optional<QColor> colour) {
            if (colour)
                pickedColour(index, *colour);
        });
        return;
    }
    m_pickers.at(std::size_t(index)).dropper->setPressedLook(true);
    // The cursor is pushed only once. m_picking pairs it with the single restore in
    // PipetteMouseUp, keeping the override stack balanced.
    if (!m_picking)
        QApplication::setOverrideCursor(Eyedropper::pickCursor());
    m_picking = true;
}

void FormWallpaper::PipetteMouseMove(int index)
{
    // Moves without a local pick under way, as during a portal pick, do nothing.
    if (!m_picking)
        return;
    // Where the pointer is on the screen, not where the event says it is on the button.
    const std::optional<QColor> colour = m_screenPixel ? m_screenPixel(QCursor::pos()) : grabScreenPixel(QCursor::pos());
    // A failed grab leaves the swatch as it was; the next move tries again.
    if (colour)
        pickedColour(index, *colour);
}

void FormWallpaper::pickedColour(int index, const QColor &colour)
{
    const Picker &picker = m_pickers.at(std::size_t(index));
    picker.swatch->setColour(toColourRef(colour));
    // Only font droppers of the day-name and month-title rows have a panel.
    if (picker.panel)
        picker.panel->setCaptionColour(colour);
}

void FormWallpaper::PipetteMouseUp(int index)
{
    m_pickers.at(std::size_t(index)).dropper->setPressedLook(false);
    // Restores only if PipetteMouseDown pushed a cursor, so a release after a portal pick pops
    // nothing.
    if (m_picking)
        QApplication::restoreOverrideCursor();
    m_picking = false;
}
