#include "formorvalis.h"

#include "commands/commitorder.h"
#include "commands/formrenall.h"
#include "naming.h"
#include "pictureview.h"
#include "settingsfile.h"
#include "sheetpainter.h"
#include "sheetwidget.h"
#include "userdialogs.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char *const FileMask = "*.jpg;*.jpeg;*.bmp;*.gif;*.png";

QString fromU16(const std::u16string &s)
{
    return QString::fromStdU16String(s);
}

// A label of the bottom panel: blue, with the hand cursor, like a link.
QLabel *shortcutLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(caption);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    label->setAccessibleName(caption);
    return label;
}

// Clickable label: runs `handler` on a left click.
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

void onClick(QWidget *w, std::function<void()> handler)
{
    w->installEventFilter(new ClickFilter(w, std::move(handler)));
}

} // namespace

QString FormOrvalis::caption()
{
    return QStringLiteral("Orvalis   Version 1.32");
}

FormOrvalis::FormOrvalis(std::shared_ptr<UserDialogs> dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<UserDialogs>())
    , m_builder(new ThumbnailBuilder(0, this))
{
    connect(m_builder, &ThumbnailBuilder::resultReady, this, &FormOrvalis::onThumbResult);
    setObjectName(QStringLiteral("FormOrvalis"));
    setWindowTitle(caption());
    setAccessibleName(caption());
    resize(1127, 657);
    buildActions();
    buildMenus();
    buildToolbar();
    buildCentralArea();
    buildStatusBar();
    FormCreate();
}

FormOrvalis::~FormOrvalis()
{
    // FormDestroy
    stopBuild();
    ClearThumbs();
}

void FormOrvalis::setSecondaryWindows(const SecondaryWindows &windows)
{
    m_windows = windows;
}

// ---------------------------------------------------------------------------------------
// Building the window

void FormOrvalis::buildActions()
{
    auto make = [this](const QString &text, const QString &icon = {}) {
        auto *a = new QAction(text, this);
        if (!icon.isEmpty())
            a->setIcon(QIcon::fromTheme(icon));
        a->setToolTip(text);
        return a;
    };
    actAfficher = make(QStringLiteral("Afficher les images du répertoire courant"), QStringLiteral("view-refresh"));
    actRecherche = make(QStringLiteral("Recherche de toutes les images  dans l'arborescence"), QStringLiteral("system-search"));
    actRetouche = make(QStringLiteral("Retouche image"), QStringLiteral("applications-graphics"));
    actDiaporama = make(QStringLiteral("Diaporama"), QStringLiteral("media-playback-start"));
    actSupprimer = make(QStringLiteral("Supprimer fichiers selectionnés"), QStringLiteral("edit-delete"));
    actCapture = make(QStringLiteral("Capture image écran"), QStringLiteral("camera-photo"));
    actPleinEcran = make(QStringLiteral("Voir image en plein écran"), QStringLiteral("view-fullscreen"));
    actRenommerFichier = make(QStringLiteral("Renommer fichier  selectionné"), QStringLiteral("accessories-text-editor"));
    actToutRenommer = make(QStringLiteral("Tout Renommer "), QStringLiteral("edit-find-replace"));
    actValider = make(QStringLiteral("Valider pour tout renommer"), QStringLiteral("document-save"));
    actDeplacer = make(QStringLiteral("Déplacer"), QStringLiteral("go-jump"));
    actAide = make(QStringLiteral("Aide"), QStringLiteral("help-browser"));

    actParcourir = make(QStringLiteral("Parcourir nouveau Dossier"), QStringLiteral("folder-open"));
    actAxx = make(QStringLiteral("Axx"));
    actQuitter = make(QStringLiteral("Quitter"), QStringLiteral("application-exit"));
    actQuitter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    actMasquerNom = make(QStringLiteral("Masquer Nom image"));
    actMasquerNom->setCheckable(true);
    actMasquerNom->setChecked(true);
    actArreter = make(QStringLiteral("Arreter affichage"));
    actQuitterApplication = make(QStringLiteral("Quitter l'Application"));

    actArreter->setShortcut(QKeySequence(Qt::Key_Escape));
    actArreter->setShortcutContext(Qt::WindowShortcut);
    addAction(actArreter);
    connect(actArreter, &QAction::triggered, this, &FormOrvalis::Arreteraffichage1Click);
    connect(actMasquerNom, &QAction::triggered, this, &FormOrvalis::AffichageNomimage1Click);
    connect(actValider, &QAction::triggered, this, &FormOrvalis::Valider1Click);
    connect(actRecherche, &QAction::triggered, this, &FormOrvalis::BitBtnFindClick);
    connect(actAide, &QAction::triggered, this, &FormOrvalis::BitBtnAideClick);
    connect(actParcourir, &QAction::triggered, this, &FormOrvalis::ParcourirnouveauDossier1Click);
    connect(actQuitter, &QAction::triggered, this, &FormOrvalis::Quitter1Click);
    connect(actQuitterApplication, &QAction::triggered, this, &FormOrvalis::Quitter1Click);
    // "Masquer Nom image" keeps its tick whatever happens.
    connect(actMasquerNom, &QAction::toggled, actMasquerNom, [this] { actMasquerNom->setChecked(true); });
    // Shown greyed: nothing stands behind these buttons (yet), and a button that does
    // nothing when pressed only puzzles.
    for (QAction *a : {actAfficher, actRetouche, actDiaporama, actSupprimer, actCapture, actPleinEcran,
                       actRenommerFichier, actToutRenommer, actDeplacer, actAxx})
        a->setEnabled(false);
}

void FormOrvalis::buildMenus()
{
    auto inert = [](QMenu *menu, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setEnabled(false); // no command behind it
        return a;
    };

    QMenu *fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->addAction(actParcourir);
    fichier->addAction(QStringLiteral("Supprimer"))->setEnabled(false);
    fichier->addAction(actAxx);
    fichier->addAction(QStringLiteral("Déplacer"))->setEnabled(false);
    QAction *valider = fichier->addAction(QStringLiteral("Valider"));
    valider->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(valider, &QAction::triggered, this, &FormOrvalis::Valider1Click);
    inert(fichier, QStringLiteral("Renommer"));
    fichier->addAction(QStringLiteral("Renommer tout"))->setEnabled(false);
    fichier->addSeparator();
    fichier->addAction(actQuitter);

    QMenu *affichage = menuBar()->addMenu(QStringLiteral("&Affichage"));
    inert(affichage, QStringLiteral("Diaporama"));
    QMenu *taille = affichage->addMenu(QStringLiteral("Taille Vignette"));
    inert(taille, QStringLiteral("64x64"));
    inert(taille, QStringLiteral("80x80"));
    inert(taille, QStringLiteral("96x96"));
    affichage->addAction(actMasquerNom);
    inert(affichage, QStringLiteral("Zoom"));

    QMenu *edition = menuBar()->addMenu(QStringLiteral("&Edition"));
    inert(edition, QStringLiteral("Colorier"));
    QMenu *effets = edition->addMenu(QStringLiteral("Effets Spéciaux"));
    for (const char *e : {"3D", "Estampage", "Mosaique", "Rotation", "Reflets"})
        inert(effets, QString::fromUtf8(e));

    QMenu *outils = menuBar()->addMenu(QStringLiteral("&Outils"));
    QAction *preferences = outils->addAction(QStringLiteral("Préférences"));
    connect(preferences, &QAction::triggered, this, &FormOrvalis::Preferences1Click);
    for (const char *e : {"Capture Ecran", "Papierpaint", "Ecranveille", "Mot de passe"})
        inert(outils, QString::fromUtf8(e));

    QMenu *systeme = menuBar()->addMenu(QStringLiteral("&Système"));
    for (const char *e : {"Notepad", "Calculatrice", "Paintbrush", "CdPlayer"})
        systeme->addAction(QString::fromUtf8(e));

    QMenu *aide = menuBar()->addMenu(QStringLiteral("A&ide"));
    QAction *contenu = aide->addAction(QStringLiteral("Contenu"));
    contenu->setShortcut(QKeySequence::HelpContents);
    connect(contenu, &QAction::triggered, this, &FormOrvalis::Contenu1Click);
    inert(aide, QStringLiteral("A propos de Brevane  ..."));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(actArreter);
    PopupMenu2->addAction(actQuitterApplication);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(mapToGlobal(pos)); });
}

void FormOrvalis::buildToolbar()
{
    PanelIcons = addToolBar(QStringLiteral("PanelIcons"));
    PanelIcons->setObjectName(QStringLiteral("PanelIcons"));
    PanelIcons->setAccessibleName(QStringLiteral("Barre d'outils"));
    PanelIcons->setMovable(false);
    PanelIcons->setIconSize(QSize(32, 32));
    PanelIcons->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QAction *a : {actAfficher, actRecherche, actRetouche, actDiaporama, actSupprimer, actCapture, actPleinEcran,
                       actRenommerFichier, actToutRenommer, actValider, actDeplacer, actAide}) {
        PanelIcons->addAction(a);
        if (QWidget *button = PanelIcons->widgetForAction(a)) {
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

    PanelPath = new QWidget(central);
    auto *pathLayout = new QHBoxLayout(PanelPath);
    pathLayout->setContentsMargins(8, 4, 8, 4);
    auto *pathLabel = new QLabel(QStringLiteral("Dossier Parcouru :"), PanelPath);
    CBDossier = new QComboBox(PanelPath);
    CBDossier->setObjectName(QStringLiteral("CBDossier"));
    CBDossier->setAccessibleName(QStringLiteral("Dossier Parcouru :"));
    CBDossier->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pathLabel->setBuddy(CBDossier);
    pathLayout->addWidget(pathLabel);
    pathLayout->addWidget(CBDossier, 1);
    outer->addWidget(PanelPath);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(buildLeftPanel());

    auto *panelMain = new QWidget(Splitter1);
    auto *mainLayout = new QHBoxLayout(panelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(panelMain);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAccessibleName(QStringLiteral("Planche des vignettes"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setBackgroundRole(QPalette::Base);
    auto *sheetHolder = new QWidget;
    PaintBox1 = new SheetWidget(sheetHolder);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setAccessibleName(QStringLiteral("Vignettes"));
    PaintBox1->setFont(sheetFont());
    PaintBox1->onPaint = [this](QPainter &painter, const QRect &exposed) { PaintBox1Paint(painter, exposed); };
    PaintBox1->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        PaintBox1MouseDown(b, m, x, y);
    };
    PaintBox1->onMouseMove = [this](Qt::KeyboardModifiers m, int x, int y) { PaintBox1MouseMove(m, x, y); };
    PaintBox1->onMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        PaintBox1MouseUp(b, m, x, y);
    };
    PaintBox1->onClick = [this] { PaintBox1Click(); };
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(30);
    connect(m_autoScroll, &QTimer::timeout, this, &FormOrvalis::autoScrollStep);
    PaintBox1->hide();
    Image1 = new QLabel(sheetHolder);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Image"));
    Image1->hide();
    ScrollBox1->setWidget(sheetHolder);
    ScrollBox1->viewport()->installEventFilter(this);
    // The enlarged view of the preview covers the visible part of the sheet.
    PaintBox2 = new PictureView(ScrollBox1->viewport());
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setAccessibleName(QStringLiteral("Image agrandie"));
    PaintBox2->setCursor(Qt::PointingHandCursor);
    PaintBox2->hide();
    connect(PaintBox2, &PictureView::clicked, this, &FormOrvalis::PaintBox2Click);
    mainLayout->addWidget(ScrollBox1, 1);
    mainLayout->addWidget(buildRightPanel());
    Splitter1->addWidget(panelMain);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({224, 903});
    outer->addWidget(Splitter1, 1);

    outer->addWidget(buildBottomPanel());
    setCentralWidget(central);
}

QWidget *FormOrvalis::buildLeftPanel()
{
    PanelLeft = new QWidget;
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    PanelLeft->setMinimumWidth(160);
    auto *layout = new QVBoxLayout(PanelLeft);
    layout->setContentsMargins(4, 0, 0, 0);

    DriveComboBox1 = new QComboBox(PanelLeft);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setAccessibleName(QStringLiteral("Volume"));
    fillDrives();
    layout->addWidget(DriveComboBox1);

    Splitter2 = new QSplitter(Qt::Vertical, PanelLeft);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);

    FolderModel = new QFileSystemModel(this);
    FolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    FolderModel->setReadOnly(true);
    DirectoryListBox1 = new QTreeView(Splitter2);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setAccessibleName(QStringLiteral("Dossiers"));
    DirectoryListBox1->setModel(FolderModel);
    for (int c = 1; c < FolderModel->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setSortingEnabled(true);
    DirectoryListBox1->sortByColumn(0, Qt::AscendingOrder);
    DirectoryListBox1->setExpandsOnDoubleClick(false);
    FolderModel->setRootPath(DriveComboBox1->currentData().toString());
    DirectoryListBox1->setRootIndex(FolderModel->index(DriveComboBox1->currentData().toString()));
    connect(DirectoryListBox1, &QTreeView::clicked, this, &FormOrvalis::DirectoryListBox1Click);
    // Double-click or Enter opens the folder, as a directory list does.
    connect(DirectoryListBox1, &QTreeView::activated, this,
            [this](const QModelIndex &index) { openFolder(FolderModel->filePath(index)); });
    connect(DriveComboBox1, &QComboBox::activated, this, &FormOrvalis::DriveComboBox1Change);
    // The tree fills in the background: keep the current folder in sight as it grows.
    connect(FolderModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &loaded) {
        // The view lays new rows out (and the model sorts them) a moment later.
        if (!m_treeTarget.isEmpty() && (m_treeTarget + QLatin1Char('/')).startsWith(loaded))
            QTimer::singleShot(150, this, [this] { showFolderInTree(m_treeTarget); });
    });

    PageControl1 = new QTabWidget(Splitter2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setAccessibleName(QStringLiteral("Pages"));
    ImageVue = new PictureView;
    ImageVue->setObjectName(QStringLiteral("ImageVue"));
    ImageVue->setAccessibleName(QStringLiteral("Vue"));
    ImageVue->setCursor(Qt::PointingHandCursor);
    connect(ImageVue, &PictureView::clicked, this, &FormOrvalis::ImageVueClick);
    InfoMemo = new QPlainTextEdit;
    InfoMemo->setAccessibleName(QStringLiteral("Info"));
    NotesMemo = new QPlainTextEdit;
    NotesMemo->setAccessibleName(QStringLiteral("Notes"));
    FileListBox1 = new QListWidget;
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setAccessibleName(QStringLiteral("Liste"));
    PageControl1->addTab(ImageVue, QStringLiteral("Vue"));
    PageControl1->addTab(InfoMemo, QStringLiteral("Info"));
    PageControl1->addTab(NotesMemo, QStringLiteral("Notes"));
    PageControl1->addTab(FileListBox1, QStringLiteral("Liste"));

    Splitter2->addWidget(DirectoryListBox1);
    Splitter2->addWidget(PageControl1);
    Splitter2->setSizes({300, 250});
    layout->addWidget(Splitter2, 1);
    return PanelLeft;
}

QWidget *FormOrvalis::buildRightPanel()
{
    PanelRight = new QWidget;
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    PanelRight->setFixedWidth(159);
    auto *layout = new QVBoxLayout(PanelRight);

    auto *speed = new QLabel(QStringLiteral("Vitesse du diaporama"), PanelRight);
    TrackBar1 = new QSlider(Qt::Horizontal, PanelRight);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setAccessibleName(speed->text());
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    speed->setBuddy(TrackBar1);

    CheckBox1 = new QCheckBox(QStringLiteral("Strech"), PanelRight);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    checknom = new QCheckBox(QStringLiteral("Nom"), PanelRight);
    checknom->setObjectName(QStringLiteral("checknom"));
    checknom->setChecked(false);

    auto *sizeLabel = new QLabel(QStringLiteral("Taille des vignettes"), PanelRight);
    ComboBox1 = new QComboBox(PanelRight);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(sizeLabel->text());
    ComboBox1->addItems({QStringLiteral("  64x64"), QStringLiteral("  80x80"), QStringLiteral("  96x96")});
    sizeLabel->setBuddy(ComboBox1);
    connect(ComboBox1, &QComboBox::activated, this, &FormOrvalis::ComboBox1Change);

    layout->addWidget(speed);
    layout->addWidget(TrackBar1);
    layout->addSpacing(12);
    layout->addWidget(CheckBox1);
    layout->addWidget(checknom);
    layout->addSpacing(12);
    layout->addWidget(sizeLabel);
    layout->addWidget(ComboBox1);
    layout->addStretch(1);
    return PanelRight;
}

QWidget *FormOrvalis::buildBottomPanel()
{
    PanelBottom = new QWidget;
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *layout = new QGridLayout(PanelBottom);
    layout->setContentsMargins(8, 4, 8, 4);

    PBarBuiltThumbs = new QProgressBar(PanelBottom);
    PBarBuiltThumbs->setObjectName(QStringLiteral("PBarBuiltThumbs"));
    const QString hint = QStringLiteral("Chargement des images en cours / Esc pour annuler");
    PBarBuiltThumbs->setToolTip(hint);
    PBarBuiltThumbs->setAccessibleName(hint);
    PBarBuiltThumbs->setRange(0, 0);
    PBarBuiltThumbs->setMaximum(1);
    PBarBuiltThumbs->setValue(0);
    PBarBuiltThumbs->setTextVisible(false);
    layout->addWidget(PBarBuiltThumbs, 0, 0, 1, 6);

    QLabel *wallpaper = shortcutLabel(QStringLiteral("Wallpaper"), PanelBottom);
    onClick(wallpaper, [this] { Label4Click(); });
    layout->addWidget(wallpaper, 1, 0);
    layout->addWidget(shortcutLabel(QStringLiteral("Diaporama"), PanelBottom), 1, 1);
    layout->addWidget(shortcutLabel(QStringLiteral("Screensaver"), PanelBottom), 1, 2);
    layout->addWidget(shortcutLabel(QStringLiteral("Capture Ecran"), PanelBottom), 1, 3);
    layout->setColumnStretch(4, 1);
    auto *right = new QHBoxLayout;
    for (const char *caption : {"Sonnerie", "Logo", "Logiciels", "Ecranveille"})
        right->addWidget(shortcutLabel(QString::fromUtf8(caption), PanelBottom));
    layout->addLayout(right, 1, 5);
    return PanelBottom;
}

void FormOrvalis::buildStatusBar()
{
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setAccessibleName(QStringLiteral("Fichier"));
    StatusPanel0->setMinimumWidth(340);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setAccessibleName(QStringLiteral("Dossier"));
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
}

void FormOrvalis::fillDrives()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    roots.removeAll(QStringLiteral("/"));
    roots.sort();
    roots.prepend(QStringLiteral("/"));
    for (const QString &root : roots)
        DriveComboBox1->addItem(root, root);
}

// ---------------------------------------------------------------------------------------
// Creation, settings, closing

void FormOrvalis::FormCreate()
{
    FileList.setMask(QString::fromLatin1(FileMask));
    StartDir = QDir::currentPath();
    PendingMoves = DraggingFlag = BusyFlag = ZoomShown = false;
    SettingsWritten = false;
    LastNewName.clear();
    ComboBox1->setCurrentIndex(1);
    Sheet.geometry = CellGeometryFor(80, false);
    Sheet.ClearThumbs();
    MoveSource = MoveTarget = -1;
    FileList.setDirectory(StartDir);
    refreshFileListBox();
    showFolderInTree(StartDir);
    readinifile();
}

QString FormOrvalis::settingsPath() const
{
    return QDir(StartDir).filePath(QString::fromLatin1(SettingsFileName));
}

void FormOrvalis::readinifile()
{
    const SettingsReadResult r = readSettingsFile(settingsPath());
    switch (r.status) {
    case SettingsReadResult::Status::Missing:
        break;
    case SettingsReadResult::Status::Ok:
        CurrentFolder = r.currentFolder;
        MoveFolder = r.moveFolder;
        break;
    case SettingsReadResult::Status::Incorrect:
        m_dialogs->showMessage(this, QStringLiteral("Fichier Orvalis.ini incorrect"));
        CurrentFolder = QDir::currentPath();
        MoveFolder = CurrentFolder;
        break;
    case SettingsReadResult::Status::ReadError:
        m_dialogs->showMessage(this, QStringLiteral("Impossible de lire le fichier %1 : %2").arg(settingsPath(), r.errorText));
        break;
    }
}

void FormOrvalis::writeinifile()
{
    if (SettingsWritten)
        return;
    const SettingsWriteResult r = writeSettingsFile(settingsPath(), CurrentFolder, MoveFolder);
    if (!r.ok) {
        // The window closes anyway: a settings file that cannot be written must not keep
        // the user from quitting.
        m_dialogs->showMessage(this, QStringLiteral("Impossible d'enregistrer le fichier %1 : %2\n"
                                                    "Les dossiers utilisés ne seront pas mémorisés.")
                                         .arg(settingsPath(), r.errorText));
    }
    SettingsWritten = true;
}

bool FormOrvalis::FormCloseQuery()
{
    if (BusyFlag)
        return false;
    if (PendingMoves)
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
// Busy state and sheet layout

void FormOrvalis::BeginBusy()
{
    BusyFlag = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void FormOrvalis::EndBusy()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    BusyFlag = false;
}

void FormOrvalis::ClearThumbs()
{
    // No build result may land in an emptied list.
    stopBuild();
    Sheet.ClearThumbs();
    m_cellPaints.clear();
}

void FormOrvalis::LayoutSheet()
{
    QWidget *viewport = ScrollBox1->viewport();
    const SheetSize size = ::LayoutSheet(Sheet.geometry, viewport->width(), viewport->height(), FileList.count());
    PaintBox1->setFixedSize(size.width, size.height);
    ScrollBox1->widget()->setFixedSize(size.width, size.height);
    ScrollBox1->verticalScrollBar()->setValue(0);
    PaintBox2->setGeometry(viewport->rect());
    m_cellPaints.clear();
    PaintBox1->update();
}

void FormOrvalis::RefreshLayout()
{
    // A layout inside a running operation keeps it busy.
    const bool wasBusy = BusyFlag;
    if (!wasBusy)
        BeginBusy();
    LayoutSheet();
    if (!wasBusy)
        EndBusy();
}

void FormOrvalis::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The tree can only scroll to its folder once it has a size.
    if (!m_treeTarget.isEmpty())
        QTimer::singleShot(0, this, [this] { showFolderInTree(m_treeTarget); });
}

bool FormOrvalis::eventFilter(QObject *watched, QEvent *event)
{
    // The sheet follows its view, whether the window or the splitter changed its size.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void FormOrvalis::FormResize()
{
    RefreshLayout();
    PaintBox1->repaint();
}

void FormOrvalis::ProposeBaseName()
{
    if (!m_windows.renAll)
        return;
    std::u16string proposal;
    if (::ProposeBaseName(FileList.namesU16(), proposal))
        m_windows.renAll->Edit1->setText(fromU16(proposal));
}

// ---------------------------------------------------------------------------------------
// Folders

void FormOrvalis::showFolderInTree(const QString &path)
{
    m_treeTarget = path;
    const QModelIndex index = FolderModel->index(path);
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        DirectoryListBox1->expand(parent);
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FormOrvalis::refreshFileListBox()
{
    FileListBox1->clear();
    FileListBox1->addItems(FileList.names());
}

bool FormOrvalis::openFolder(const QString &path)
{
    if (!QDir::setCurrent(path)) {
        m_dialogs->showMessage(this, QStringLiteral("Impossible d'ouvrir le dossier %1").arg(path));
        return false;
    }
    FileList.setDirectory(QDir::currentPath());
    refreshFileListBox();
    showFolderInTree(QDir::currentPath());
    ShellTreeView1DblClick();
    return true;
}

void FormOrvalis::DirectoryListBox1Click()
{
    PaintBox1->show();
}

void FormOrvalis::DriveComboBox1Change()
{
    Image1->hide();
    const QString root = DriveComboBox1->currentData().toString();
    FolderModel->setRootPath(root);
    DirectoryListBox1->setRootIndex(FolderModel->index(root));
    openFolder(root);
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
    if (PendingMoves
        && !m_dialogs->confirm(this, QStringLiteral("Les déplacements n'ont pas été validés. Voulez-vous les abandonner ?")))
        return;
    CurrentFolder = QDir::currentPath();
    if (CurrentFolder.isEmpty())
        return;
    // A running load stops before the new folder's names replace the old ones.
    if (m_build == BuildKind::Load)
        stopBuild();
    PendingMoves = false;
    PaintBox1->show();
    PaintBox1->update();
    StatusPanel1->setText(CurrentFolder);
    CBDossier->clear();
    CBDossier->addItem(CurrentFolder);
    if (FileList.directory() != CurrentFolder) { // opening the folder has just read it
        FileList.setDirectory(CurrentFolder);
        refreshFileListBox();
    }
    PageControl1->setCurrentIndex(3);
    LoadFolder();
}

// ---------------------------------------------------------------------------------------
// Committing the order

void FormOrvalis::Valider1Click()
{
    if (BusyFlag)
        return;
    if (!PendingMoves) {
        m_dialogs->showMessage(this, QStringLiteral("Aucun fichier n'a été déplacé"));
        return;
    }
    // The sheet's own folder, as it is now: after a refused folder change the tree and the
    // listing show another folder, whose files must not be touched; and a file removed
    // outside is reported by name.
    if (!QDir::setCurrent(CurrentFolder)) {
        m_dialogs->showMessage(this, QStringLiteral("Impossible d'ouvrir le dossier %1").arg(CurrentFolder));
        return;
    }
    FileList.setDirectory(CurrentFolder);
    showFolderInTree(CurrentFolder);
    ProposeBaseName();
    BeginBusy();
    PBarBuiltThumbs->setMaximum(Sheet.count());
    PBarBuiltThumbs->setValue(0);
    commitOrder(Sheet.thumbList, FileList,
                {[this](const QString &message) { m_dialogs->showMessage(this, message); },
                 [this](int position) { PBarBuiltThumbs->setValue(position); }});
    FileList.update();
    refreshFileListBox();
    PendingMoves = false;
    PBarBuiltThumbs->setValue(0);
    EndBusy();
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
    if (!BusyFlag)
        Contenu1Click();
}

namespace {

void showWindow(QWidget *w)
{
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void FormOrvalis::BitBtnFindClick()
{
    showWindow(m_windows.searchImg);
}

void FormOrvalis::Preferences1Click()
{
    showWindow(m_windows.preferences);
}

void FormOrvalis::Label4Click()
{
    showWindow(m_windows.wallpaper);
}
