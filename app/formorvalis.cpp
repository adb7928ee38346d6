// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"

#include "app/capture/capturesort.h"
#include "app/commands/commitorder.h"
#include "app/commands/filegroups.h"
#include "app/commands/formrenall.h"
#include "app/dialogs/formaide.h"
#include "app/dialogs/userdialogs.h"
#include "app/panels/controlpanel.h"
#include "app/panels/foldertree.h"
#include "app/panels/namelist.h"
#include "app/panels/openwithmenu.h"
#include "app/panels/shortcutpanel.h"
#include "app/panels/sidepages.h"
#include "app/sheet/folderlister.h"
#include "app/sheet/sheetview.h"
#include "app/startargument.h"
#include "app/viewing/pictureview.h"
#include "app/viewing/previewpane.h"
#include "core/naming.h"
#include "platform/files/settingsfile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// ORVALIS_VERSION is pasted next to the literal inside QStringLiteral, so it must be a
// string-literal macro. The caption is fixed when the program is built.
QString FormOrvalis::caption()
{
    return QStringLiteral("Orvalis   Version " ORVALIS_VERSION);
}

// The build steps run in an order that matters. Actions come first because menus and the toolbar
// place them. The central area makes m_sheet, m_preview, m_controls and m_pages, which
// connectParts wires together. FormCreate comes last because it uses the size combo, the tree and
// the file list page.
FormOrvalis::FormOrvalis(const QString &startDir, std::shared_ptr<UserDialogs> dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<UserDialogs>())
    , m_startDir(startDir)
    , m_loader(new FolderLoader(m_folder, this))
    , m_lister(new FolderLister(this))
    , m_captureSort(new CaptureSort(m_folder, this))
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
    // Stopping the loader before the thumbnails are cleared keeps a late build result from landing
    // in a freed list.
    stopAndClearSheet();
}

void FormOrvalis::setSecondaryWindows(const SecondaryWindows &windows)
{
    // The windows are copied. Their renAll may stay null until this is called, and
    // refreshBaseNameProposal checks for that.
    m_windows = windows;
}

void FormOrvalis::setDesktopLauncher(std::unique_ptr<DesktopLauncher> launcher)
{
    // This replaces the system launcher chosen in the constructor.
    m_launcher = std::move(launcher);
}

// ---------------------------------------------------------------------------------------
// Building the window

void FormOrvalis::buildActions()
{
    // A null handler leaves the action greyed: nothing stands behind it yet.
    struct Spec
    {
        // Pointer to the member that receives the new action; the loop below stores into it with
        // this->*.
        QAction *FormOrvalis::*action;
        const char *text;
        const char *hint;
        const char *icon;
        // The slot connected to triggered; nullptr leaves the action greyed out.
        void (FormOrvalis::*handler)();
    };
    // Text and hint are only marked with QT_TR_NOOP here; the loop translates them with tr when
    // each action is made.
    static const Spec specs[] = {
        {&FormOrvalis::m_showAction, QT_TR_NOOP("Afficher"), QT_TR_NOOP("Afficher les images du répertoire courant"), "view-refresh", nullptr},
        {&FormOrvalis::m_searchAction, QT_TR_NOOP("Recherche"), QT_TR_NOOP("Recherche de toutes les images  dans l'arborescence"),
         "system-search", &FormOrvalis::BitBtnFindClick},
        {&FormOrvalis::m_retouchAction, QT_TR_NOOP("Retouche image"), QT_TR_NOOP("Retouche image"), "applications-graphics", nullptr},
        {&FormOrvalis::m_slideshowAction, QT_TR_NOOP("Diaporama"), QT_TR_NOOP("Diaporama"), "media-playback-start", &FormOrvalis::BitBtnDiapoClick},
        {&FormOrvalis::m_deleteAction, QT_TR_NOOP("Supprimer"), QT_TR_NOOP("Supprimer fichiers selectionnés"), "edit-delete",
         &FormOrvalis::Supprimer1Click},
        {&FormOrvalis::m_captureAction, QT_TR_NOOP("Capture image écran"), QT_TR_NOOP("Capture image écran"), "camera-photo", nullptr},
        {&FormOrvalis::m_fullScreenAction, QT_TR_NOOP("Voir image en plein écran"), QT_TR_NOOP("Voir image en plein écran"), "view-fullscreen",
         &FormOrvalis::BitBtn2Click},
        {&FormOrvalis::m_renameOneAction, QT_TR_NOOP("Renommer"), QT_TR_NOOP("Renommer fichier  selectionné"), "accessories-text-editor",
         &FormOrvalis::Fichier1Click},
        {&FormOrvalis::m_renameAllAction, QT_TR_NOOP("Renommer tout"), QT_TR_NOOP("Tout Renommer "), "edit-find-replace",
         &FormOrvalis::Renommertout1Click},
        {&FormOrvalis::m_commitAction, QT_TR_NOOP("Valider"), QT_TR_NOOP("Valider pour tout renommer"), "document-save", &FormOrvalis::Valider1Click},
        {&FormOrvalis::m_moveAction, QT_TR_NOOP("Déplacer"), QT_TR_NOOP("Déplacer"), "go-jump", &FormOrvalis::Dplacer1Click},
        {&FormOrvalis::m_helpAction, QT_TR_NOOP("Aide"), QT_TR_NOOP("Aide"), "help-browser", &FormOrvalis::BitBtnAideClick},
        {&FormOrvalis::m_browseAction, QT_TR_NOOP("Parcourir nouveau Dossier"), QT_TR_NOOP("Parcourir nouveau Dossier"), "folder-open",
         &FormOrvalis::ParcourirnouveauDossier1Click},
        {&FormOrvalis::m_stripPrefixAction, QT_TR_NOOP("Axx"), QT_TR_NOOP("Axx"), "", &FormOrvalis::Axx1Click},
        {&FormOrvalis::m_quitAction, QT_TR_NOOP("Quitter"), QT_TR_NOOP("Quitter"), "application-exit", &FormOrvalis::Quitter1Click},
        {&FormOrvalis::m_hideNamesAction, QT_TR_NOOP("Masquer Nom image"), QT_TR_NOOP("Masquer Nom image"), "",
         &FormOrvalis::AffichageNomimage1Click},
        {&FormOrvalis::m_stopAction, QT_TR_NOOP("Arreter affichage"), QT_TR_NOOP("Arreter affichage"), "", &FormOrvalis::Arreteraffichage1Click},
        {&FormOrvalis::m_quitApplicationAction, QT_TR_NOOP("Quitter l'Application"), QT_TR_NOOP("Quitter l'Application"), "",
         &FormOrvalis::Quitter1Click},
        {&FormOrvalis::m_undoAction, QT_TR_NOOP("Annuler"), QT_TR_NOOP("Annuler le dernier renommage du dossier"), "edit-undo",
         &FormOrvalis::Annuler1Click},
        {&FormOrvalis::m_turnLeftAction, QT_TR_NOOP("Tourner à gauche"), QT_TR_NOOP("Tourner à gauche les images sélectionnées"),
         "object-rotate-left", &FormOrvalis::turnLeftClick},
        {&FormOrvalis::m_turnRightAction, QT_TR_NOOP("Tourner à droite"), QT_TR_NOOP("Tourner à droite les images sélectionnées"),
         "object-rotate-right", &FormOrvalis::turnRightClick},
        {&FormOrvalis::m_mirrorAction, QT_TR_NOOP("Miroir horizontal"), QT_TR_NOOP("Retourner de gauche à droite les images sélectionnées"),
         "object-flip-horizontal", &FormOrvalis::mirrorClick},
        {&FormOrvalis::m_exportAction, QT_TR_NOOP("Exporter dans l'ordre…"),
         QT_TR_NOOP("Copier les images dans un autre dossier, dans l'ordre de la planche"), "document-export",
         &FormOrvalis::ExporterDansLOrdre1Click},
    };
    for (const Spec &spec : specs) {
        auto *a = new QAction(tr(spec.text), this);
        // An empty icon string gives no icon: the test reads the first character, which is the
        // terminator for "".
        if (*spec.icon)
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(spec.icon)));
        a->setToolTip(tr(spec.hint));
        if (spec.handler)
            connect(a, &QAction::triggered, this, spec.handler);
        else
            a->setEnabled(false);
        // Fills the member named in the table, for example m_commitAction, so the code after the
        // loop can add shortcuts to it.
        this->*spec.action = a;
    }
    m_commitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_fullScreenAction->setShortcut(QKeySequence(Qt::Key_F11));
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_hideNamesAction->setCheckable(true);
    // The hide-names entry starts ticked. Its triggered signal still runs AffichageNomimage1Click,
    // which rebuilds the sheet.
    m_hideNamesAction->setChecked(true);
    // "Masquer Nom image" keeps its tick whatever happens.
    connect(m_hideNamesAction, &QAction::toggled, m_hideNamesAction, [this] { m_hideNamesAction->setChecked(true); });
    m_stopAction->setShortcut(QKeySequence(Qt::Key_Escape));
    m_stopAction->setShortcutContext(Qt::WindowShortcut);
    // The action is also added to the window so that Escape works while the popup menu holding it
    // is closed.
    addAction(m_stopAction);
    m_undoAction->setShortcut(QKeySequence::Undo);
    // Stays greyed until refreshUndo finds a batch to take back.
    m_undoAction->setEnabled(false);
    m_turnLeftAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_turnRightAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
}

void FormOrvalis::buildMenus()
{
    // Adds greyed entries; the callers mark the texts with QT_TR_NOOP and tr translates them here.
    auto inert = [](QMenu *menu, std::initializer_list<const char *> texts) {
        for (const char *text : texts)
            menu->addAction(tr(text))->setEnabled(false); // no command behind it
    };

    QMenu *fichier = menuBar()->addMenu(tr("&Fichier"));
    fichier->addActions({m_browseAction, m_deleteAction, m_stripPrefixAction, m_moveAction, m_commitAction,
                         m_renameOneAction, m_renameAllAction, m_exportAction});
    // Two copies of the open-with menu, here and in the popup, get different object names so each
    // can be found.
    fichier->addMenu(openWithMenu(QStringLiteral("openWithMenu")));
    fichier->addSeparator();
    fichier->addAction(m_quitAction);

    QMenu *affichage = menuBar()->addMenu(tr("&Affichage"));
    affichage->addAction(m_slideshowAction);
    affichage->addAction(m_fullScreenAction);
    // These sizes are only placeholders; the thumbnail size is really chosen with the control
    // panel's combo.
    inert(affichage->addMenu(tr("Taille Vignette")), {QT_TR_NOOP("64x64"), QT_TR_NOOP("80x80"), QT_TR_NOOP("96x96")});
    affichage->addAction(m_hideNamesAction);
    inert(affichage, {QT_TR_NOOP("Zoom")});
    buildCaptureActions(affichage);

    QMenu *edition = menuBar()->addMenu(tr("&Edition"));
    edition->addAction(m_undoAction);
    edition->addSeparator();
    inert(edition, {QT_TR_NOOP("Colorier")});
    QMenu *effects = edition->addMenu(tr("Effets Spéciaux"));
    inert(effects, {QT_TR_NOOP("3D"), QT_TR_NOOP("Estampage"), QT_TR_NOOP("Mosaique")});
    // The same three QAction objects are placed here and in the popup, so the shortcuts and the
    // enabled state are shared between both places.
    effects->addActions({m_turnLeftAction, m_turnRightAction, m_mirrorAction});
    inert(effects, {QT_TR_NOOP("Reflets")});

    QMenu *outils = menuBar()->addMenu(tr("&Outils"));
    connect(outils->addAction(tr("Préférences")), &QAction::triggered, this, &FormOrvalis::Preferences1Click);
    inert(outils, {QT_TR_NOOP("Capture Ecran"), QT_TR_NOOP("Papierpaint"), QT_TR_NOOP("Ecranveille"), QT_TR_NOOP("Mot de passe")});

    QMenu *systeme = menuBar()->addMenu(tr("&Système"));
    const std::pair<const char *, Accessory> programs[] = {{QT_TR_NOOP("Notepad"), Accessory::Notepad},
                                                           {QT_TR_NOOP("Calculatrice"), Accessory::Calculatrice},
                                                           {QT_TR_NOOP("Paintbrush"), Accessory::Paintbrush},
                                                           {QT_TR_NOOP("CdPlayer"), Accessory::CdPlayer}};
    // Each entry captures its own accessory by value, so each menu item starts its own program.
    for (const auto &[text, accessory] : programs)
        connect(systeme->addAction(tr(text)), &QAction::triggered, this,
                [this, accessory] { StartProgram(accessory); });

    QMenu *aide = menuBar()->addMenu(tr("A&ide"));
    QAction *contenu = aide->addAction(tr("Contenu"));
    contenu->setShortcut(QKeySequence::HelpContents);
    connect(contenu, &QAction::triggered, this, &FormOrvalis::Contenu1Click);
    QAction *about = aide->addAction(tr("À propos d'Orvalis"));
    // AboutRole lets Qt move the entry into the application menu on platforms that have one.
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this,
            [this] { m_dialogs->showAbout(this, tr("À propos d'Orvalis"), FormAide::aboutText()); });

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("popupMenu"));
    m_popupMenu->addActions({m_turnLeftAction, m_turnRightAction, m_mirrorAction});
    m_popupMenu->addActions({m_stopAction, m_quitApplicationAction});
    m_popupMenu->addMenu(openWithMenu(QStringLiteral("popupOpenWithMenu")));
    // A right-click that reaches the main window emits a position in window coordinates; it is
    // mapped to the screen before the popup opens.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popupMenu->popup(mapToGlobal(pos)); });
}

void FormOrvalis::buildToolbar()
{
    QToolBar *toolbar = addToolBar(tr("Barre d'outils"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setAccessibleName(tr("Barre d'outils"));
    toolbar->setMovable(false);
    // The 32-pixel icons sit inside the fixed 40x40 buttons set in the loop.
    toolbar->setIconSize(QSize(32, 32));
    // PreventContextMenu stops the toolbar offering its own menu and also keeps the right-click
    // from reaching the window's popup.
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QAction *a : {m_showAction, m_searchAction, m_retouchAction, m_slideshowAction, m_deleteAction,
                       m_captureAction, m_fullScreenAction, m_renameOneAction, m_renameAllAction, m_commitAction,
                       m_moveAction, m_helpAction}) {
        toolbar->addAction(a);
        // The toolbar shows only icons, so the tooltip is used as the button's accessible name.
        if (QWidget *button = toolbar->widgetForAction(a)) {
            button->setAccessibleName(a->toolTip());
            button->setFixedSize(40, 40);
        }
    }
    // A toolbar added later starts on a new row.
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
    auto *pathLabel = new QLabel(tr("Dossier Parcouru :"), pathPanel);
    m_folderCombo = new QComboBox(pathPanel);
    m_folderCombo->setObjectName(QStringLiteral("folderCombo"));
    m_folderCombo->setAccessibleName(pathLabel->text());
    m_folderCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pathLabel->setBuddy(m_folderCombo);
    pathLayout->addWidget(pathLabel);
    pathLayout->addWidget(m_folderCombo, 1);
    outer->addWidget(pathPanel);

    // The sheet has no parent until the layout below takes it in. The filter on its viewport
    // catches resizes so the cells are laid out again (see eventFilter).
    m_sheet = new SheetView(m_folder);
    m_sheet->viewport()->installEventFilter(this);
    // The preview must exist before buildLeftPanel, which places m_preview->page().
    m_preview = new PreviewPane(m_folder, m_sheet, this);

    auto *splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildLeftPanel());
    auto *mainPanel = new QWidget(splitter);
    auto *mainLayout = new QHBoxLayout(mainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(m_sheet, 1);
    m_controls = new ControlPanel(m_sheet->viewport(), mainPanel);
    mainLayout->addWidget(m_controls);
    splitter->addWidget(mainPanel);
    splitter->setStretchFactor(1, 1);
    // 224 + 903 = 1127, the window width set in the constructor, so the tree panel starts at 224
    // pixels.
    splitter->setSizes({224, 903});
    outer->addWidget(splitter, 1);

    auto *shortcuts = new ShortcutPanel(central);
    // The progress bar belongs to the shortcut panel; the loader's progress is shown on it.
    m_progress = shortcuts->progress();
    connect(shortcuts, &ShortcutPanel::wallpaperClicked, this, &FormOrvalis::WallpaperLabelClick);
    connect(shortcuts, &ShortcutPanel::screensaverClicked, this, &FormOrvalis::Label3Click);
    outer->addWidget(shortcuts);
    setCentralWidget(central);
}

QWidget *FormOrvalis::buildLeftPanel()
{
    // The splitter is made without a parent; the outer splitter takes it in when buildCentralArea
    // adds it.
    auto *left = new QSplitter(Qt::Vertical);
    left->setMinimumWidth(160);
    left->setChildrenCollapsible(false);
    m_folderTree = new FolderTree(left);

    m_pages = new SidePages(m_preview->page(), left);

    left->addWidget(m_folderTree);
    left->addWidget(m_pages);
    // The starting heights are 300 for the tree and 250 for the side pages.
    left->setSizes({300, 250});
    return left;
}

void FormOrvalis::buildStatusBar()
{
    // The panels show their design texts until a picture or a folder takes their place.
    // No accessible name: a screen reader then reads (and hears of changes to) the text
    // shown; the description says which panel it is.
    m_fileStatus = new QLabel(tr("Fichier"), this);
    m_fileStatus->setObjectName(QStringLiteral("fileStatus"));
    m_fileStatus->setAccessibleDescription(tr("Fichier"));
    m_fileStatus->setMinimumWidth(340);
    m_folderStatus = new QLabel(tr("Dossier"), this);
    m_folderStatus->setObjectName(QStringLiteral("folderStatus"));
    m_folderStatus->setAccessibleDescription(tr("Dossier"));
    statusBar()->addWidget(m_fileStatus);
    // Stretch 1 gives the folder path all the width the 340-pixel file panel leaves over.
    statusBar()->addWidget(m_folderStatus, 1);
}

void FormOrvalis::connectParts()
{
    // Opening a folder from the tree goes through openFolder, which checks the folder can be
    // entered.
    connect(m_folderTree, &FolderTree::folderOpened, this, &FormOrvalis::openFolder);
    // A click in the tree shows the sheet surface again if something had hidden it.
    connect(m_folderTree, &FolderTree::clicked, m_sheet->surface(), &QWidget::show);
    connect(m_controls->sizeCombo(), &QComboBox::activated, this, &FormOrvalis::ThumbSizeChange);
    connect(m_controls->stretchCheck(), &QCheckBox::toggled, m_sheet, &SheetView::setStretch);
    connect(m_controls->nameCheck(), &QCheckBox::toggled, m_sheet, &SheetView::setNamesShown);

    connectSlideshow();

    connect(m_lister, &FolderLister::listed, this, &FormOrvalis::folderListed);
    connect(m_lister, &FolderLister::firstListed, this, &FormOrvalis::folderFirstListed);
    // The lister hears when the first screen is done, so the rest of the listing follows the
    // visible cells.
    connect(m_loader, &FolderLoader::firstScreenDone, m_lister, &FolderLister::firstScreenShown);
    connect(m_loader, &FolderLoader::cellBuilt, m_sheet, &SheetView::PaintCell);
    connect(m_sheet, &SheetView::shownCellsChanged, m_loader, &FolderLoader::viewChanged);
    connect(m_loader, &FolderLoader::counted, this,
            [this](int n) { setWindowTitle(tr("%n images trouvées", nullptr, n)); });
    connect(m_loader, &FolderLoader::progressed, m_progress, &QProgressBar::setValue);
    connect(m_loader, &FolderLoader::pictureFailed, this, &FormOrvalis::reportPictureFailure);
    // Only a full load updates the left-out count and the proposed base name; a rebuild after a
    // size change keeps them.
    connect(m_loader, &FolderLoader::finished, this, [this](FolderLoader::BuildKind kind) {
        if (kind != FolderLoader::BuildKind::Load)
            return;
        m_fileStatus->setText(FolderFileList::leftOutText(m_folder.FileList.leftOut()));
        refreshBaseNameProposal();
    });

    connect(m_sheet, &SheetView::picturePressed, this, &FormOrvalis::picturePressed);
    connect(m_sheet, &SheetView::filesDropped, this, &FormOrvalis::dropFiles);
    connect(m_sheet, &SheetView::moveStarted, this, [this](int index) {
        // The sheet index is turned into a name and then into a list row, because the sheet order
        // and the listing order differ once pictures have been moved. A name missing from the
        // listing (-1) leaves the row as it is.
        const int listed = m_folder.FileList.IndexOf(m_folder.nameAt(index));
        if (listed >= 0)
            m_pages->fileList()->setCurrentRow(listed);
    });
    connect(m_sheet, &SheetView::zoomed, this, [this](int index) {
        m_fileStatus->setText(m_folder.nameAt(index) + QStringLiteral(" - ")
                              + m_folder.infoText(index));
    });

    connect(m_preview, &PreviewPane::showing, this, [this](const QString &name) {
        m_fileStatus->setText(name);
        // Showing a picture switches the side pages to the preview.
        m_pages->showPreview();
    });
    connect(m_preview, &PreviewPane::previewFailed, this, &FormOrvalis::reportCannotShow);
    connect(m_preview, &PreviewPane::enlargeFailed, this,
            [this](const QString &name) { showMessage(tr("Erreur lecture fichier %1").arg(name)); });
}

bool FormOrvalis::eventFilter(QObject *watched, QEvent *event)
{
    // The sheet follows its view, whether the window or the splitter changed its size.
    if (watched == m_sheet->viewport() && event->type() == QEvent::Resize) {
        RefreshLayout();
        // repaint draws at once instead of waiting for the event loop, so the new layout shows
        // during the resize.
        m_sheet->surface()->repaint();
    }
    // The base class still gets the event, so the viewport's own resize handling goes on.
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Creation, settings, closing

void FormOrvalis::FormCreate()
{
    // The mask is set before the directory, so the first listing already uses it.
    m_folder.FileList.setMask(FolderFileList::defaultMask());
    m_controls->sizeCombo()->setCurrentIndex(1);
    // The combo index 1 and the width of 80 with names hidden give the first layout before any
    // folder is loaded.
    m_folder.Sheet.geometry = CellGeometryFor(80, false);
    m_folder.FileList.setDirectory(m_startDir);
    refreshFileList();
    m_folderTree->showFolder(m_startDir);
    // The settings are read after the tree shows the start folder; the folders they hold are
    // remembered but not opened here.
    readinifile();
    // Any batch cut short on an earlier run is recovered last, once the window and its dialogs
    // exist.
    recoverInterruptedBatches();
}

void FormOrvalis::readinifile()
{
    // Older versions kept the file in the start directory: it stands in, once, until the
    // close writes the file in its place.
    QString path = settingsPath();
    // If the file is missing, the copy in the start directory is read in its place. The path kept
    // here names the file in any read-error message.
    SettingsReadResult r = readSettingsFile(path);
    if (r.status == SettingsReadResult::Status::Missing) {
        path = QDir(m_startDir).filePath(QLatin1String(SettingsFileName));
        r = readSettingsFile(path);
    }
    switch (r.status) {
    case SettingsReadResult::Status::Missing:
        break;
    case SettingsReadResult::Status::Ok:
        // The current folder and the move folder take the saved values; neither is opened here.
        m_folder.CurrentFolder = r.currentFolder;
        m_moveFolder = r.moveFolder;
        break;
    case SettingsReadResult::Status::Incorrect:
        showMessage(tr("Fichier Orvalis.ini incorrect"));
        // A damaged file falls back to the start directory for both folders.
        m_folder.CurrentFolder = m_startDir;
        m_moveFolder = m_folder.CurrentFolder;
        break;
    case SettingsReadResult::Status::ReadError:
        // A read error leaves both folders as they were and shows the path and the reason.
        showMessage(tr("Impossible de lire le fichier %1 : %2").arg(path, r.errorText));
        break;
    }
}

void FormOrvalis::writeinifile()
{
    // The flag makes sure the settings are written at most once per run, however often the window
    // is closed.
    if (m_settingsWritten)
        return;
    const SettingsWriteResult r = writeSettingsFile(settingsPath(), m_folder.CurrentFolder, m_moveFolder);
    // The window closes anyway: a settings file that cannot be written must not keep the
    // user from quitting.
    if (!r.ok)
        showMessage(tr("Impossible d'enregistrer le fichier %1 : %2\n"
                       "Les dossiers utilisés ne seront pas mémorisés.")
                        .arg(settingsPath(), r.errorText));
    m_settingsWritten = true;
}

bool FormOrvalis::FormCloseQuery()
{
    // While a command or a load holds the sheet, a close is refused silently.
    if (m_folder.BusyFlag)
        return false;
    // Moves that have not been committed are lost on close, so the user is asked first.
    if (m_folder.PendingMoves)
        return m_dialogs->confirm(this, abandonMovesQuestion(MovesGivenUpBy::Close));
    return true;
}

void FormOrvalis::FormClose()
{
    stopAndClearSheet();
    writeinifile();
}

void FormOrvalis::closeEvent(QCloseEvent *event)
{
    // A refusal ignores the event, so the window stays open.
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
    // Every message goes through m_dialogs, so tests can read the messages in place of boxes.
    m_dialogs->showMessage(this, text);
}

void FormOrvalis::stopAndClearSheet()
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
    // With the busy flag already set at the start (during a load, say), the layout neither sets
    // nor clears it, so the outer operation still holds the sheet afterwards.
    m_sheet->LayoutSheet();
    if (!wasBusy)
        m_folder.EndBusy();
}

void FormOrvalis::refreshBaseNameProposal()
{
    std::u16string proposal;
    // A base name is proposed only when the rename-all window exists and ProposeBaseName finds
    // one; otherwise the window keeps its old proposal.
    if (m_windows.renAll && ::ProposeBaseName(m_folder.FileList.namesU16(), proposal))
        m_windows.renAll->setBaseName(QString::fromStdU16String(proposal));
}

void FormOrvalis::refreshFileList()
{
    // The "Liste" page shows the names in listing order, not sheet order.
    m_pages->setNames(m_folder.FileList.names());
}

void FormOrvalis::reportPictureFailure(const QString &name, ThumbResult::Outcome outcome, const QString &reason)
{
    if (outcome == ThumbResult::Outcome::BitmapUnreadable)
        showMessage(tr("Erreur lecture fichier %1").arg(name));
    if (outcome == ThumbResult::Outcome::CannotOpen)
        showMessage(tr("Erreur Fichier%1 : %2").arg(name, reason));
    else
        showMessage(tr("Erreur Fichier%1").arg(name));
}

void FormOrvalis::reportCannotShow(const QString &name, const QString &reason)
{
    // An empty reason gives the shorter message without the colon.
    showMessage(reason.isEmpty() ? tr("Impossible d'afficher l'image %1").arg(name)
                                 : tr("Impossible d'afficher l'image %1 : %2").arg(name, reason));
}

void FormOrvalis::picturePressed(int index)
{
    // The information and the preview start at once; whether the file decodes is known later.
    showCaptureInfo(index);
    m_preview->ShowInPreview(index);
    // The decode's verdict comes later; a file already gone stops the press here, cheaply.
    if (!QFileInfo::exists(m_folder.pathOf(m_folder.nameAt(index))))
        m_sheet->refusePress();
}

// ---------------------------------------------------------------------------------------
// Folders and the sheet

bool FormOrvalis::openFolder(const QString &path)
{
    // The path is made absolute and cleaned, so a relative "a/../b/" becomes the absolute ".../b"
    // before it is checked or shown.
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!canEnterFolder(folder)) {
        showMessage(tr("Impossible d'ouvrir le dossier %1").arg(path));
        return false;
    }
    // As the tree does: the tree follows the folder first, whatever the folder change
    // handler then decides.
    m_folderTree->showFolder(folder);
    // ShellTreeView1DblClick may still keep the sheet unchanged if the user refuses to give up
    // pending moves.
    ShellTreeView1DblClick(folder);
    return true;
}

bool FormOrvalis::isBuilding() const
{
    // The folder counts as building while the lister reads it or the loader builds its cells.
    return m_loader->isBuilding() || m_lister->isReading();
}

void FormOrvalis::openStartArgument(const QStringList &arguments)
{
    // The mask test lets the argument name a picture only if the folder listing would show it.
    const StartArgument a = readStartArgument(
        arguments, m_startDir, [this](const QString &name) { return m_folder.FileList.matchesMask(name); });
    if (!a.error.isEmpty())
        showMessage(a.error);
    // Nothing is selected without a folder, when the folder cannot be opened, or when no picture
    // was named.
    if (a.folder.isEmpty() || !openFolder(a.folder) || a.pictures.isEmpty())
        return;
    // As the user would: Ctrl-clicks mark the others, the first is Ctrl-clicked last so that
    // it is the one shown. The sheet takes no press while it is being built.
    const auto select = [this, pictures = a.pictures] {
        if (pictures.size() == 1) {
            m_sheet->clickPicture(pictures.first());
            return;
        }
        // For pictures [a, b, c], this Ctrl-clicks c, then b, then a last, so a is the picture
        // shown.
        for (qsizetype k = pictures.size() - 1; k >= 0; --k)
            m_sheet->clickPicture(pictures[k], Qt::ControlModifier);
    };
    if (!isBuilding()) {
        select();
        return;
    }
    // The folder is remembered so that a load finishing after the user has opened another folder
    // selects nothing there.
    const QString folder = m_folder.CurrentFolder;
    connect(
        m_loader, &FolderLoader::finished, this,
        [this, folder, select] {
            if (m_folder.CurrentFolder == folder)
                select();
        },
        Qt::SingleShotConnection);
}

void FormOrvalis::pictureFormatsChanged()
{
    // The default mask is read again, so it follows the extra-formats switch that was just
    // toggled.
    m_folder.FileList.setMask(FolderFileList::defaultMask());
    refreshFileList();
    if (m_folderCombo->count() > 0 && returnToSheetFolder()) // a folder has been shown
        ShellTreeView1DblClick(m_folder.CurrentFolder);
}

void FormOrvalis::ParcourirnouveauDossier1Click()
{
    // The chosen (possibly new) folder is opened, which is what the user expects of it.
    const QString folder = m_dialogs->chooseFolder(this, tr("Parcourir nouveau Dossier"),
                                                 m_folder.CurrentFolder.isEmpty() ? m_startDir : m_folder.CurrentFolder);
    if (!folder.isEmpty() && folderReady(folder))
        openFolder(folder);
}

void FormOrvalis::ShellTreeView1DblClick(const QString &folder)
{
    // The user is asked before pending moves are thrown away. On a refusal only the listing
    // follows the new folder, so the "Liste" page and the sheet then show different folders.
    if (m_folder.PendingMoves
        && !m_dialogs->confirm(this, abandonMovesQuestion(MovesGivenUpBy::FolderChange))) {
        // The sheet stays as it was; the listing shows the folder opened, as the tree does.
        m_folder.FileList.setDirectory(folder);
        refreshFileList();
        return;
    }
    // An empty path does nothing, even after the user agreed to give up the moves.
    if (folder.isEmpty())
        return;
    m_folder.CurrentFolder = folder;
    // The user has agreed to give up the moves, so the sheet no longer holds any.
    m_folder.PendingMoves = false;
    m_sheet->surface()->show();
    m_sheet->surface()->update();
    m_folderStatus->setText(folder);
    // The combo only ever holds the folder shown now; its count tells pictureFormatsChanged
    // whether a folder has been shown.
    m_folderCombo->clear();
    m_folderCombo->addItem(folder);
    m_pages->showList();
    // The undo entry follows the newly opened folder's own batches.
    refreshUndo();
    listFolder(folder);
}

void FormOrvalis::listFolder(const QString &folder)
{
    // A build or listing of the folder shown before gives way; a command holding the sheet
    // does not.
    if (m_folder.BusyFlag && !isBuilding())
        return;
    // Nothing of the folder shown before stays on the sheet or the "Liste" page meanwhile;
    // its lists are freed on the worker, which takes a while for 100 000 names.
    m_loader->stop();
    // The old lists are moved out before the sheet is cleared and handed to the lister to free on
    // its worker thread.
    SheetLists shownBefore{std::move(m_folder.Sheet.thumbList), std::move(m_folder.Sheet.thumbInfo)};
    m_folder.Sheet.ClearThumbs();
    // The listing becomes the new folder with no names until the lister fills it.
    m_folder.FileList.take({folder, {}, {}, {}});
    refreshFileList();
    m_sheet->LayoutSheet();
    // The load starts here: commands wait for it, Esc stops it.
    m_folder.CancelFlag = false;
    m_folder.BeginBusy();
    // A 0..0 range turns the bar into a busy indicator until LoadFolder sets the real count.
    m_progress->setRange(0, 0);
    // A large folder's first screen is shown before its whole order is made: the names of
    // the cells in view and of the row below.
    const CellGeometry geometry = chosenGeometry();
    const QSize view = m_sheet->viewport()->size();
    // Example: an 800x600 view with 100x120 cells gives 8 columns and 5 + 2 = 7 rows, so 56 names;
    // max(1, ...) keeps one column even in a view narrower than a cell.
    const int firstCount = std::max(1, view.width() / geometry.CellWidth) * (view.height() / geometry.CellHeight + 2);
    m_lister->read(folder, m_folder.FileList.mask(), std::move(shownBefore), firstCount);
}

void FormOrvalis::folderFirstListed(const QStringList &names)
{
    // Esc while listing: the sheet waits for the whole listing, then builds nothing.
    if (m_folder.CancelFlag)
        return;
    // The geometry is read again here, as the size or name choice may have changed since listing
    // began.
    m_folder.Sheet.geometry = chosenGeometry();
    m_loader->startFirstScreen(names);
    RefreshLayout();
}

void FormOrvalis::folderListed(const std::shared_ptr<ListedFolder> &listed)
{
    // The Escape state is read before the busy state ends and the load starts, because the load
    // started below is what is then cancelled.
    const bool cancelled = m_folder.CancelFlag;
    m_folder.EndBusy();
    m_folder.FileList.take(std::move(listed->listing));
    refreshFileList();
    // The lists the lister built are passed on, so the load reuses them.
    LoadFolder(m_folder.CurrentFolder, std::move(listed->lists));
    // Esc while the folder was being listed: no picture is built.
    if (cancelled)
        m_loader->cancel();
}

void FormOrvalis::LoadFolder(const QString &folder, std::optional<SheetLists> lists)
{
    // A build of the folder shown before gives way; a command holding the sheet does not.
    if (m_folder.BusyFlag && !m_loader->isBuilding())
        return;
    m_folder.PendingMoves = false;
    // -1 means no picture is picked as a move source or target.
    m_folder.MoveSource = m_folder.MoveTarget = -1;
    m_captureSort->folderShown();
    // After a listing the directory already matches, so the names are not read again.
    if (m_folder.FileList.directory() != folder) { // opening the folder has usually just read it
        m_folder.FileList.setDirectory(folder);
        refreshFileList();
    }
    if (m_folder.FileList.count() == 0) {
        stopAndClearSheet();
        m_sheet->LayoutSheet();
        // 0..1 ends the busy indicator for an empty folder; the status still reports the files
        // left out by the mask.
        m_progress->setRange(0, 1);
        m_fileStatus->setText(FolderFileList::leftOutText(m_folder.FileList.leftOut()));
        return;
    }
    // The bar then counts from 0 up to the number of listed files as the cells are built.
    m_progress->setRange(0, m_folder.FileList.count());
    m_progress->setValue(0);
    // A reload (after a rename all, say) lays the cells out for the names shown now.
    m_folder.Sheet.geometry = chosenGeometry();
    // Stops the running build and clears the sheet before it fills it again.
    if (lists)
        m_loader->startLoad(std::move(*lists));
    else
        m_loader->startLoad();
    RefreshLayout();
}

CellGeometry FormOrvalis::chosenGeometry() const
{
    const int index = m_controls->sizeCombo()->currentIndex();
    // An index outside 0..2 (-1 with no choice, say) falls back to 80; the name box decides
    // whether the cells leave room for names.
    return CellGeometryFor(index >= 0 && index < 3 ? CellSizes[index] : 80, m_controls->nameCheck()->isChecked());
}

void FormOrvalis::ThumbSizeChange()
{
    if (m_folder.BusyFlag)
        return;
    m_folder.Sheet.geometry = chosenGeometry();
    // The cells move with the new size, so a picked move source no longer points at the same
    // place.
    m_folder.MoveSource = -1;
    // A rebuild covers the cells already on the sheet, so their count is the maximum.
    m_progress->setMaximum(m_folder.Sheet.count());
    m_progress->setValue(0);
    m_loader->startRebuild();
    RefreshLayout();
}

void FormOrvalis::AffichageNomimage1Click()
{
    // Switching the names on or off changes the cell height, so the same rebuild runs.
    ThumbSizeChange();
}

void FormOrvalis::Arreteraffichage1Click()
{
    // Escape stops the build; the pictures already built stay on the sheet.
    m_loader->cancel();
}

// ---------------------------------------------------------------------------------------
// Committing the order

void FormOrvalis::Valider1Click()
{
    if (m_folder.BusyFlag)
        return;
    // Committing with no moves renames nothing and only says so.
    if (!m_folder.PendingMoves) {
        showMessage(tr("Aucun fichier n'a été déplacé"));
        return;
    }
    if (!returnToSheetFolder())
        return;
    // The base name is proposed from the names as they stand before the prefixes are added.
    refreshBaseNameProposal();
    m_folder.BeginBusy();
    m_progress->setMaximum(m_folder.Sheet.count());
    m_progress->setValue(0);
    // The new order is the sheet's; the listed names and the companion files found by
    // companionsToCarry go along, so the associated files are renamed with their pictures.
    const auto outcomes = commitOrder(m_folder.CurrentFolder, m_folder.sheetNames(), m_folder.FileList.names(),
                                      progressReport(), companionsToCarry(m_folder.FileList, m_folder.CurrentFolder));
    // The sheet's entries take their new names from the outcomes, so the thumbnails stay without a
    // rebuild.
    applyRenames(m_folder.Sheet.thumbList, outcomes);
    // The listing is refreshed to the renamed files before the "Liste" page is redrawn.
    m_folder.FileList.update();
    refreshFileList();
    m_folder.PendingMoves = false;
    m_captureSort->committed();
    m_progress->setValue(0);
    m_folder.EndBusy();
    // Busy ends before refreshUndo, so the undo entry can offer the batch just written.
    refreshUndo();
    commandDone(renamedSummaryOf(outcomes), outcomes);
}
