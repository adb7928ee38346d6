#include "formorvalis.h"

#include "commands/commitorder.h"
#include "commands/formrenall.h"
#include "foldertree.h"
#include "naming.h"
#include "pictureview.h"
#include "previewpane.h"
#include "settingsfile.h"
#include "sheetview.h"
#include "slide.h"
#include "slideshow.h"
#include "startargument.h"
#include "userdialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char *const FileMask = "*.jpg;*.jpeg;*.bmp;*.gif;*.png";

// A label of the bottom panel: blue, with the hand cursor, like a link.
QLabel *shortcutLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(caption);
    label->setCursor(Qt::PointingHandCursor);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
    label->setAccessibleName(caption);
    return label;
}

void showWindow(QWidget *w)
{
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

QString FormOrvalis::caption()
{
    return QStringLiteral("Orvalis   Version 1.32");
}

FormOrvalis::FormOrvalis(std::shared_ptr<UserDialogs> dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<UserDialogs>())
    , m_loader(new FolderLoader(m_folder, this))
    , m_launcher(DesktopLauncher::system())
{
    setObjectName(QStringLiteral("FormOrvalis"));
    setWindowTitle(caption());
    setAccessibleName(caption());
    resize(1127, 657);
    buildActions();
    buildMenus();
    buildToolbar();
    buildCentralArea();
    buildStatusBar();
    connectParts();
    FormCreate();
}

FormOrvalis::~FormOrvalis()
{
    ClearThumbs();
}

void FormOrvalis::setSecondaryWindows(const SecondaryWindows &windows)
{
    m_windows = windows;
}

void FormOrvalis::setDesktopLauncher(std::unique_ptr<DesktopLauncher> launcher)
{
    m_launcher = std::move(launcher);
}

// ---------------------------------------------------------------------------------------
// Building the window

void FormOrvalis::buildActions()
{
    auto make = [this](const QString &text, const QString &hint, const QString &icon, void (FormOrvalis::*handler)()) {
        auto *a = new QAction(text, this);
        if (!icon.isEmpty())
            a->setIcon(QIcon::fromTheme(icon));
        a->setToolTip(hint);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        else
            a->setEnabled(false); // shown greyed: nothing stands behind it yet
        return a;
    };
    m_showAction = make(QStringLiteral("Afficher"), QStringLiteral("Afficher les images du répertoire courant"),
                        QStringLiteral("view-refresh"), nullptr);
    m_searchAction = make(QStringLiteral("Recherche"), QStringLiteral("Recherche de toutes les images  dans l'arborescence"),
                          QStringLiteral("system-search"), &FormOrvalis::BitBtnFindClick);
    m_retouchAction = make(QStringLiteral("Retouche image"), QStringLiteral("Retouche image"),
                           QStringLiteral("applications-graphics"), nullptr);
    m_slideshowAction = make(QStringLiteral("Diaporama"), QStringLiteral("Diaporama"),
                             QStringLiteral("media-playback-start"), &FormOrvalis::BitBtnDiapoClick);
    m_deleteAction = make(QStringLiteral("Supprimer"), QStringLiteral("Supprimer fichiers selectionnés"),
                          QStringLiteral("edit-delete"), &FormOrvalis::Supprimer1Click);
    m_captureAction = make(QStringLiteral("Capture image écran"), QStringLiteral("Capture image écran"),
                           QStringLiteral("camera-photo"), nullptr);
    m_fullScreenAction = make(QStringLiteral("Voir image en plein écran"), QStringLiteral("Voir image en plein écran"),
                              QStringLiteral("view-fullscreen"), nullptr);
    m_renameOneAction = make(QStringLiteral("Renommer"), QStringLiteral("Renommer fichier  selectionné"),
                             QStringLiteral("accessories-text-editor"), &FormOrvalis::Fichier1Click);
    m_renameAllAction = make(QStringLiteral("Renommer tout"), QStringLiteral("Tout Renommer "),
                             QStringLiteral("edit-find-replace"), &FormOrvalis::Renommertout1Click);
    m_commitAction = make(QStringLiteral("Valider"), QStringLiteral("Valider pour tout renommer"),
                          QStringLiteral("document-save"), &FormOrvalis::Valider1Click);
    m_commitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_moveAction = make(QStringLiteral("Déplacer"), QStringLiteral("Déplacer"), QStringLiteral("go-jump"), &FormOrvalis::Dplacer1Click);
    m_helpAction = make(QStringLiteral("Aide"), QStringLiteral("Aide"), QStringLiteral("help-browser"),
                        &FormOrvalis::BitBtnAideClick);
    m_browseAction = make(QStringLiteral("Parcourir nouveau Dossier"), QStringLiteral("Parcourir nouveau Dossier"),
                          QStringLiteral("folder-open"), &FormOrvalis::ParcourirnouveauDossier1Click);
    m_stripPrefixAction = make(QStringLiteral("Axx"), QStringLiteral("Axx"), {}, &FormOrvalis::Axx1Click);
    m_quitAction = make(QStringLiteral("Quitter"), QStringLiteral("Quitter"), QStringLiteral("application-exit"),
                        &FormOrvalis::Quitter1Click);
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_hideNamesAction = make(QStringLiteral("Masquer Nom image"), QStringLiteral("Masquer Nom image"), {},
                             &FormOrvalis::AffichageNomimage1Click);
    m_hideNamesAction->setCheckable(true);
    m_hideNamesAction->setChecked(true);
    // "Masquer Nom image" keeps its tick whatever happens.
    connect(m_hideNamesAction, &QAction::toggled, m_hideNamesAction, [this] { m_hideNamesAction->setChecked(true); });
    m_stopAction = make(QStringLiteral("Arreter affichage"), QStringLiteral("Arreter affichage"), {},
                        &FormOrvalis::Arreteraffichage1Click);
    m_stopAction->setShortcut(QKeySequence(Qt::Key_Escape));
    m_stopAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_stopAction);
    m_quitApplicationAction = make(QStringLiteral("Quitter l'Application"), QStringLiteral("Quitter l'Application"), {},
                                   &FormOrvalis::Quitter1Click);
    m_undoAction = make(QStringLiteral("Annuler"), QStringLiteral("Annuler le dernier renommage du dossier"),
                        QStringLiteral("edit-undo"), &FormOrvalis::Annuler1Click);
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_undoAction->setEnabled(false);
}

void FormOrvalis::buildMenus()
{
    auto inert = [](QMenu *menu, const QString &text) {
        menu->addAction(text)->setEnabled(false); // no command behind it
    };

    QMenu *fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->addActions({m_browseAction, m_deleteAction, m_stripPrefixAction, m_moveAction, m_commitAction,
                         m_renameOneAction, m_renameAllAction});
    fichier->addSeparator();
    fichier->addAction(m_quitAction);

    QMenu *affichage = menuBar()->addMenu(QStringLiteral("&Affichage"));
    affichage->addAction(m_slideshowAction);
    QMenu *taille = affichage->addMenu(QStringLiteral("Taille Vignette"));
    for (const char *e : {"64x64", "80x80", "96x96"})
        inert(taille, QString::fromUtf8(e));
    affichage->addAction(m_hideNamesAction);
    inert(affichage, QStringLiteral("Zoom"));

    QMenu *edition = menuBar()->addMenu(QStringLiteral("&Edition"));
    edition->addAction(m_undoAction);
    edition->addSeparator();
    inert(edition, QStringLiteral("Colorier"));
    QMenu *effets = edition->addMenu(QStringLiteral("Effets Spéciaux"));
    for (const char *e : {"3D", "Estampage", "Mosaique", "Rotation", "Reflets"})
        inert(effets, QString::fromUtf8(e));

    QMenu *outils = menuBar()->addMenu(QStringLiteral("&Outils"));
    connect(outils->addAction(QStringLiteral("Préférences")), &QAction::triggered, this, &FormOrvalis::Preferences1Click);
    for (const char *e : {"Capture Ecran", "Papierpaint", "Ecranveille", "Mot de passe"})
        inert(outils, QString::fromUtf8(e));

    QMenu *systeme = menuBar()->addMenu(QStringLiteral("&Système"));
    const std::pair<const char *, Accessory> programs[] = {{"Notepad", Accessory::Notepad},
                                                           {"Calculatrice", Accessory::Calculatrice},
                                                           {"Paintbrush", Accessory::Paintbrush},
                                                           {"CdPlayer", Accessory::CdPlayer}};
    for (const auto &[text, accessory] : programs)
        connect(systeme->addAction(QString::fromUtf8(text)), &QAction::triggered, this,
                [this, accessory] { StartProgram(accessory); });

    QMenu *aide = menuBar()->addMenu(QStringLiteral("A&ide"));
    QAction *contenu = aide->addAction(QStringLiteral("Contenu"));
    contenu->setShortcut(QKeySequence::HelpContents);
    connect(contenu, &QAction::triggered, this, &FormOrvalis::Contenu1Click);
    inert(aide, QStringLiteral("A propos de Brevane  ..."));

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("popupMenu"));
    m_popupMenu->addActions({m_stopAction, m_quitApplicationAction});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popupMenu->popup(mapToGlobal(pos)); });
}

void FormOrvalis::buildToolbar()
{
    QToolBar *toolbar = addToolBar(QStringLiteral("Barre d'outils"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setAccessibleName(QStringLiteral("Barre d'outils"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QAction *a : {m_showAction, m_searchAction, m_retouchAction, m_slideshowAction, m_deleteAction,
                       m_captureAction, m_fullScreenAction, m_renameOneAction, m_renameAllAction, m_commitAction,
                       m_moveAction, m_helpAction}) {
        toolbar->addAction(a);
        if (QWidget *button = toolbar->widgetForAction(a)) {
            button->setAccessibleName(a->toolTip());
            button->setFixedSize(40, 40);
        }
    }
    addToolBarBreak();
}

void FormOrvalis::buildCentralArea()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *pathPanel = new QWidget(central);
    auto *pathLayout = new QHBoxLayout(pathPanel);
    pathLayout->setContentsMargins(8, 4, 8, 4);
    auto *pathLabel = new QLabel(QStringLiteral("Dossier Parcouru :"), pathPanel);
    m_folderCombo = new QComboBox(pathPanel);
    m_folderCombo->setObjectName(QStringLiteral("folderCombo"));
    m_folderCombo->setAccessibleName(pathLabel->text());
    m_folderCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pathLabel->setBuddy(m_folderCombo);
    pathLayout->addWidget(pathLabel);
    pathLayout->addWidget(m_folderCombo, 1);
    outer->addWidget(pathPanel);

    m_sheet = new SheetView(m_folder);
    m_sheet->viewport()->installEventFilter(this);
    m_timestampLabel = new QLabel(QStringLiteral("Horodatage"), m_sheet->viewport());
    m_timestampLabel->setObjectName(QStringLiteral("timestampLabel"));
    m_timestampLabel->setAutoFillBackground(true);
    m_timestampLabel->move(408, 401);
    m_timestampLabel->adjustSize();
    m_preview = new PreviewPane(m_folder, m_sheet, this);

    auto *splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildLeftPanel());
    auto *mainPanel = new QWidget(splitter);
    auto *mainLayout = new QHBoxLayout(mainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(m_sheet, 1);
    mainLayout->addWidget(buildRightPanel());
    splitter->addWidget(mainPanel);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({224, 903});
    outer->addWidget(splitter, 1);

    outer->addWidget(buildBottomPanel());
    setCentralWidget(central);
}

QWidget *FormOrvalis::buildLeftPanel()
{
    auto *left = new QSplitter(Qt::Vertical);
    left->setMinimumWidth(160);
    left->setChildrenCollapsible(false);
    m_folderTree = new FolderTree(left);

    m_pages = new QTabWidget(left);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setAccessibleName(QStringLiteral("Pages"));
    auto *info = new QPlainTextEdit;
    info->setAccessibleName(QStringLiteral("Info"));
    auto *notes = new QPlainTextEdit;
    notes->setAccessibleName(QStringLiteral("Notes"));
    m_fileList = new QListWidget;
    m_fileList->setObjectName(QStringLiteral("fileList"));
    m_fileList->setAccessibleName(QStringLiteral("Liste"));
    m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pages->addTab(m_preview->page(), QStringLiteral("Vue"));
    m_pages->addTab(info, QStringLiteral("Info"));
    m_pages->addTab(notes, QStringLiteral("Notes"));
    m_pages->addTab(m_fileList, QStringLiteral("Liste"));

    left->addWidget(m_folderTree);
    left->addWidget(m_pages);
    left->setSizes({300, 250});
    return left;
}

QWidget *FormOrvalis::buildRightPanel()
{
    auto *panel = new QWidget;
    panel->setFixedWidth(159);
    auto *layout = new QVBoxLayout(panel);

    m_timestampCheck = new QCheckBox(QStringLiteral("Horodatage"), panel);
    m_timestampCheck->setObjectName(QStringLiteral("timestampCheck"));
    auto *timestamp = new QPushButton(QStringLiteral("Horodatage"), panel);
    timestamp->setObjectName(QStringLiteral("timestampButton"));
    timestamp->setFixedSize(89, 25);
    connect(timestamp, &QPushButton::clicked, this, &FormOrvalis::BtHorodatageClick);

    auto *speed = new QLabel(QStringLiteral("Vitesse de défilement"), panel);
    m_speedSlider = new QSlider(Qt::Horizontal, panel);
    m_speedSlider->setObjectName(QStringLiteral("speedSlider"));
    m_speedSlider->setAccessibleName(speed->text());
    m_speedSlider->setRange(1, 16);
    m_speedSlider->setValue(8);
    m_speedSlider->setPageStep(1);
    m_speedSlider->setTickPosition(QSlider::TicksAbove);
    speed->setBuddy(m_speedSlider);

    m_stretchCheck = new QCheckBox(QStringLiteral("Strech"), panel);
    m_stretchCheck->setObjectName(QStringLiteral("stretchCheck"));
    m_stretchCheck->setChecked(true);
    m_nameCheck = new QCheckBox(QStringLiteral("Nom"), panel);
    m_nameCheck->setObjectName(QStringLiteral("nameCheck"));

    auto *sizeLabel = new QLabel(QStringLiteral("Taille des vignettes"), panel);
    m_sizeCombo = new QComboBox(panel);
    m_sizeCombo->setObjectName(QStringLiteral("sizeCombo"));
    m_sizeCombo->setAccessibleName(sizeLabel->text());
    m_sizeCombo->addItems({QStringLiteral("  64x64"), QStringLiteral("  80x80"), QStringLiteral("  96x96")});
    sizeLabel->setBuddy(m_sizeCombo);

    layout->addWidget(m_timestampCheck);
    layout->addWidget(timestamp, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(speed);
    layout->addWidget(m_speedSlider);
    layout->addSpacing(12);
    layout->addWidget(m_stretchCheck);
    layout->addWidget(m_nameCheck);
    layout->addSpacing(12);
    layout->addWidget(sizeLabel);
    layout->addWidget(m_sizeCombo);
    layout->addStretch(1);
    return panel;
}

QWidget *FormOrvalis::buildBottomPanel()
{
    auto *panel = new QWidget;
    m_bottomPanel = panel;
    panel->setObjectName(QStringLiteral("bottomPanel"));
    // Pointer moves over the bare panel and the "Wallpaper" label colour the label.
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
    auto *layout = new QGridLayout(panel);
    layout->setContentsMargins(8, 4, 8, 4);

    m_progress = new QProgressBar(panel);
    m_progress->setObjectName(QStringLiteral("progress"));
    const QString hint = QStringLiteral("Chargement des images en cours / Esc pour annuler");
    m_progress->setToolTip(hint);
    m_progress->setAccessibleName(hint);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress, 0, 0, 1, 6);

    m_wallpaperLabel = shortcutLabel(QStringLiteral("Wallpaper"), panel);
    m_wallpaperLabel->setMouseTracking(true);
    m_wallpaperLabel->installEventFilter(this);
    layout->addWidget(m_wallpaperLabel, 1, 0);
    layout->addWidget(shortcutLabel(QStringLiteral("Diaporama"), panel), 1, 1);
    QLabel *screensaver = shortcutLabel(QStringLiteral("Screensaver"), panel);
    screensaver->installEventFilter(this);
    layout->addWidget(screensaver, 1, 2);
    layout->addWidget(shortcutLabel(QStringLiteral("Capture Ecran"), panel), 1, 3);
    layout->setColumnStretch(4, 1);
    auto *right = new QHBoxLayout;
    for (const char *caption : {"Sonnerie", "Logo", "Logiciels", "Ecranveille"})
        right->addWidget(shortcutLabel(QString::fromUtf8(caption), panel));
    layout->addLayout(right, 1, 5);
    return panel;
}

void FormOrvalis::buildStatusBar()
{
    // The panels show their design texts until a picture or a folder takes their place.
    m_fileStatus = new QLabel(QStringLiteral("Fichier"), this);
    m_fileStatus->setObjectName(QStringLiteral("fileStatus"));
    m_fileStatus->setAccessibleName(QStringLiteral("Fichier"));
    m_fileStatus->setMinimumWidth(340);
    m_folderStatus = new QLabel(QStringLiteral("Dossier"), this);
    m_folderStatus->setObjectName(QStringLiteral("folderStatus"));
    m_folderStatus->setAccessibleName(QStringLiteral("Dossier"));
    statusBar()->addWidget(m_fileStatus);
    statusBar()->addWidget(m_folderStatus, 1);
}

void FormOrvalis::connectParts()
{
    connect(m_folderTree, &FolderTree::folderOpened, this, &FormOrvalis::openFolder);
    connect(m_folderTree, &FolderTree::clicked, m_sheet->surface(), &QWidget::show);
    connect(m_sizeCombo, &QComboBox::activated, this, &FormOrvalis::ThumbSizeChange);
    connect(m_stretchCheck, &QCheckBox::toggled, m_sheet, &SheetView::setStretch);
    connect(m_nameCheck, &QCheckBox::toggled, m_sheet, &SheetView::setNamesShown);

    m_slideshow = new Slideshow(m_folder, *m_loader, *m_sheet, *m_fileList, this);
    m_slideshow->setDelay(SlideDelay(m_speedSlider->value(), m_speedSlider->maximum()));
    connect(m_stretchCheck, &QCheckBox::toggled, m_slideshow, &Slideshow::setStretch);
    connect(m_speedSlider, &QSlider::valueChanged, this, &FormOrvalis::TrackBar1Change);
    connect(m_fileList, &QListWidget::itemDoubleClicked, this, &FormOrvalis::FileListBox1DblClick);
    connect(m_slideshow, &Slideshow::statusText, m_fileStatus, &QLabel::setText);
    connect(m_slideshow, &Slideshow::slideFailed, this, [this](const QString &name, const QString &reason) {
        showMessage(QStringLiteral("Impossible d'afficher l'image ") + name
                    + (reason.isEmpty() ? QString() : QStringLiteral(" : ") + reason));
    });

    connect(m_loader, &FolderLoader::cellBuilt, m_sheet, &SheetView::PaintCell);
    connect(m_loader, &FolderLoader::counted, this,
            [this](int n) { setWindowTitle(QString::number(n) + QStringLiteral(" images trouvées")); });
    connect(m_loader, &FolderLoader::progressed, m_progress, &QProgressBar::setValue);
    connect(m_loader, &FolderLoader::pictureFailed, this, &FormOrvalis::reportPictureFailure);
    connect(m_loader, &FolderLoader::finished, this, [this](FolderLoader::BuildKind kind) {
        if (kind != FolderLoader::BuildKind::Load)
            return;
        m_fileStatus->clear();
        ProposeBaseName();
    });

    connect(m_sheet, &SheetView::picturePressed, this, &FormOrvalis::picturePressed);
    connect(m_sheet, &SheetView::moveStarted, this, [this](int index) {
        const int listed = m_folder.FileList.IndexOf(m_folder.nameAt(index));
        if (listed >= 0)
            m_fileList->setCurrentRow(listed);
    });
    connect(m_sheet, &SheetView::zoomed, this, [this](int index) {
        m_fileStatus->setText(m_folder.nameAt(index) + QStringLiteral(" - ")
                              + QString::fromStdU16String(m_folder.Sheet.InfoText(index)));
    });

    connect(m_preview, &PreviewPane::showing, this, [this](const QString &name) {
        m_fileStatus->setText(name);
        m_pages->setCurrentIndex(0);
    });
    connect(m_preview, &PreviewPane::previewFailed, this, [this](const QString &name, const QString &reason) {
        QString text = QStringLiteral("Impossible d'afficher l'image ") + name;
        if (!reason.isEmpty())
            text += QStringLiteral(" : ") + reason;
        showMessage(text);
    });
    connect(m_preview, &PreviewPane::enlargeFailed, this,
            [this](const QString &name) { showMessage(QStringLiteral("Erreur lecture fichier ") + name); });
}

bool FormOrvalis::eventFilter(QObject *watched, QEvent *event)
{
    // The sheet follows its view, whether the window or the splitter changed its size.
    if (watched == m_sheet->viewport() && event->type() == QEvent::Resize) {
        RefreshLayout();
        m_sheet->surface()->repaint();
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_wallpaperLabel)
            WallpaperLabelClick();
        else if (watched->objectName() == QLatin1String("Screensaver"))
            Label3Click();
    }
    if (event->type() == QEvent::MouseMove)
        bottomPanelMouseMove(watched, event);
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Creation, settings, closing

void FormOrvalis::FormCreate()
{
    m_folder.FileList.setMask(QString::fromLatin1(FileMask));
    m_startDir = QDir::currentPath();
    m_sizeCombo->setCurrentIndex(1);
    m_folder.Sheet.geometry = CellGeometryFor(80, false);
    m_folder.FileList.setDirectory(m_startDir);
    refreshFileList();
    m_folderTree->showFolder(m_startDir);
    readinifile();
    recoverInterruptedBatches();
}

QString FormOrvalis::settingsPath() const
{
    return QDir(m_startDir).filePath(QString::fromLatin1(SettingsFileName));
}

void FormOrvalis::readinifile()
{
    const SettingsReadResult r = readSettingsFile(settingsPath());
    switch (r.status) {
    case SettingsReadResult::Status::Missing:
        break;
    case SettingsReadResult::Status::Ok:
        m_folder.CurrentFolder = r.currentFolder;
        m_moveFolder = r.moveFolder;
        break;
    case SettingsReadResult::Status::Incorrect:
        showMessage(QStringLiteral("Fichier Orvalis.ini incorrect"));
        m_folder.CurrentFolder = QDir::currentPath();
        m_moveFolder = m_folder.CurrentFolder;
        break;
    case SettingsReadResult::Status::ReadError:
        showMessage(QStringLiteral("Impossible de lire le fichier %1 : %2").arg(settingsPath(), r.errorText));
        break;
    }
}

void FormOrvalis::writeinifile()
{
    if (m_settingsWritten)
        return;
    const SettingsWriteResult r = writeSettingsFile(settingsPath(), m_folder.CurrentFolder, m_moveFolder);
    // The window closes anyway: a settings file that cannot be written must not keep the
    // user from quitting.
    if (!r.ok)
        showMessage(QStringLiteral("Impossible d'enregistrer le fichier %1 : %2\n"
                                   "Les dossiers utilisés ne seront pas mémorisés.")
                        .arg(settingsPath(), r.errorText));
    m_settingsWritten = true;
}

bool FormOrvalis::FormCloseQuery()
{
    if (m_folder.BusyFlag)
        return false;
    if (m_folder.PendingMoves)
        return m_dialogs->confirm(this, QStringLiteral("Voulez-vous abandonner vos déplacements ?"));
    return true;
}

void FormOrvalis::FormClose()
{
    ClearThumbs();
    writeinifile();
}

void FormOrvalis::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void FormOrvalis::Quitter1Click()
{
    // Ends at once: no close question, no settings written.
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------------------
// Sheet state

void FormOrvalis::showMessage(const QString &text)
{
    m_dialogs->showMessage(this, text);
}

void FormOrvalis::ClearThumbs()
{
    // No build result may land in an emptied list.
    m_loader->stop();
    m_folder.Sheet.ClearThumbs();
}

void FormOrvalis::RefreshLayout()
{
    // A layout inside a running operation keeps it busy.
    const bool wasBusy = m_folder.BusyFlag;
    if (!wasBusy)
        m_folder.BeginBusy();
    m_sheet->LayoutSheet();
    if (!wasBusy)
        m_folder.EndBusy();
}

void FormOrvalis::ProposeBaseName()
{
    std::u16string proposal;
    if (m_windows.renAll && ::ProposeBaseName(m_folder.FileList.namesU16(), proposal))
        m_windows.renAll->setBaseName(QString::fromStdU16String(proposal));
}

void FormOrvalis::refreshFileList()
{
    m_fileList->clear();
    m_fileList->addItems(m_folder.FileList.names());
}

void FormOrvalis::reportPictureFailure(const QString &name, ThumbResult::Outcome outcome, const QString &reason)
{
    if (outcome == ThumbResult::Outcome::BitmapUnreadable)
        showMessage(QStringLiteral("Erreur lecture fichier ") + name);
    if (outcome == ThumbResult::Outcome::CannotOpen)
        showMessage(QStringLiteral("Erreur Fichier") + name + QStringLiteral(" : ") + reason);
    else
        showMessage(QStringLiteral("Erreur Fichier") + name);
}

void FormOrvalis::picturePressed(int index)
{
    m_preview->ShowInPreview(index);
    // The decode's verdict comes later; a file already gone stops the press here, cheaply.
    if (!QFileInfo::exists(m_folder.pathOf(m_folder.nameAt(index))))
        m_sheet->refusePress();
}

// ---------------------------------------------------------------------------------------
// Folders and the sheet

bool FormOrvalis::openFolder(const QString &path)
{
    if (!QDir::setCurrent(path)) {
        showMessage(QStringLiteral("Impossible d'ouvrir le dossier %1").arg(path));
        return false;
    }
    m_folder.FileList.setDirectory(QDir::currentPath());
    refreshFileList();
    m_folderTree->showFolder(QDir::currentPath());
    ShellTreeView1DblClick();
    return true;
}

void FormOrvalis::openStartArgument(const QStringList &arguments)
{
    const StartArgument a = readStartArgument(
        arguments, [this](const QString &name) { return m_folder.FileList.matchesMask(name); });
    if (!a.error.isEmpty()) {
        showMessage(a.error);
        return;
    }
    if (a.folder.isEmpty() || !openFolder(a.folder) || a.picture.isEmpty())
        return;
    // The sheet takes no press while it is being built.
    if (!m_loader->isBuilding()) {
        pressPicture(a.picture);
        return;
    }
    const QString folder = m_folder.CurrentFolder;
    connect(
        m_loader, &FolderLoader::finished, this,
        [this, folder, name = a.picture] {
            if (m_folder.CurrentFolder == folder)
                pressPicture(name);
        },
        Qt::SingleShotConnection);
}

void FormOrvalis::pressPicture(const QString &name)
{
    int index = -1;
    for (int i = 0; i < m_folder.Sheet.count() && index < 0; ++i)
        if (m_folder.nameAt(i) == name)
            index = i;
    if (index < 0)
        return;
    const QRect cell = m_sheet->cellRect(index);
    m_sheet->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2, cell.height() / 2);
    // Through the sheet, as the user's own click: selected, previewed, named in the status bar.
    QWidget *surface = m_sheet->surface();
    QMouseEvent press(QEvent::MouseButtonPress, cell.center(), surface->mapToGlobal(cell.center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, cell.center(), surface->mapToGlobal(cell.center()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &release);
}

void FormOrvalis::ParcourirnouveauDossier1Click()
{
    // The chosen (possibly new) folder is opened, which is what the user expects of it.
    const QString folder = m_dialogs->chooseFolder(this, QStringLiteral("Parcourir nouveau Dossier"), QDir::currentPath());
    if (!folder.isEmpty())
        openFolder(folder);
}

void FormOrvalis::ShellTreeView1DblClick()
{
    if (m_folder.PendingMoves
        && !m_dialogs->confirm(this, QStringLiteral("Les déplacements n'ont pas été validés. Voulez-vous les abandonner ?")))
        return;
    const QString folder = QDir::currentPath();
    if (folder.isEmpty())
        return;
    // Any build of the old folder stops before the new folder's names replace its own.
    m_loader->stop();
    m_folder.CurrentFolder = folder;
    m_folder.PendingMoves = false;
    m_sheet->surface()->show();
    m_sheet->surface()->update();
    m_folderStatus->setText(folder);
    m_folderCombo->clear();
    m_folderCombo->addItem(folder);
    if (m_folder.FileList.directory() != folder) { // opening the folder has just read it
        m_folder.FileList.setDirectory(folder);
        refreshFileList();
    }
    m_pages->setCurrentIndex(3);
    refreshUndo();
    LoadFolder();
}

void FormOrvalis::LoadFolder()
{
    if (m_folder.BusyFlag)
        return;
    m_folder.PendingMoves = false;
    ClearThumbs();
    m_folder.MoveSource = m_folder.MoveTarget = -1;
    if (m_folder.FileList.count() == 0) {
        m_sheet->LayoutSheet();
        return;
    }
    RefreshLayout();
    m_progress->setMaximum(m_folder.FileList.count());
    m_progress->setValue(0);
    m_loader->startLoad();
}

void FormOrvalis::ThumbSizeChange()
{
    if (m_folder.BusyFlag)
        return;
    const int index = m_sizeCombo->currentIndex();
    m_folder.Sheet.geometry = CellGeometryFor(index >= 0 && index < 3 ? CellSizes[index] : 80, m_nameCheck->isChecked());
    m_folder.MoveSource = -1;
    m_progress->setMaximum(m_folder.Sheet.count());
    m_progress->setValue(0);
    m_loader->startRebuild();
    RefreshLayout();
}

void FormOrvalis::AffichageNomimage1Click()
{
    ThumbSizeChange();
}

void FormOrvalis::Arreteraffichage1Click()
{
    m_loader->cancel();
}

// ---------------------------------------------------------------------------------------
// Committing the order

void FormOrvalis::Valider1Click()
{
    if (m_folder.BusyFlag)
        return;
    if (!m_folder.PendingMoves) {
        showMessage(QStringLiteral("Aucun fichier n'a été déplacé"));
        return;
    }
    if (!enterSheetFolder())
        return;
    ProposeBaseName();
    m_folder.BeginBusy();
    m_progress->setMaximum(m_folder.Sheet.count());
    m_progress->setValue(0);
    commitOrder(m_folder.Sheet.thumbList, m_folder.FileList,
                {[this](const QString &message) { showMessage(message); },
                 [this](int position) { m_progress->setValue(position); }});
    m_folder.FileList.update();
    refreshFileList();
    m_folder.PendingMoves = false;
    m_progress->setValue(0);
    m_folder.EndBusy();
    refreshUndo();
}

// ---------------------------------------------------------------------------------------
// Other windows

void FormOrvalis::Contenu1Click()
{
    if (auto *aide = qobject_cast<QDialog *>(m_windows.aide))
        aide->exec();
}

void FormOrvalis::BitBtnAideClick()
{
    if (!m_folder.BusyFlag)
        Contenu1Click();
}

void FormOrvalis::BitBtnFindClick()
{
    showWindow(m_windows.searchImg);
}

void FormOrvalis::Preferences1Click()
{
    showWindow(m_windows.preferences);
}

void FormOrvalis::WallpaperLabelClick()
{
    showWindow(m_windows.wallpaper);
}
