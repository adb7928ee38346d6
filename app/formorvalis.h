#pragma once

#include "folderfilelist.h"
#include "thumblist.h"
#include "thumbnailbuilder.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeView;
class PictureView;
class QPainter;
class SheetWidget;
class UserDialogs;
class FormRenAll;

// The windows that the main window shows; created after it, in the program's start order.
struct SecondaryWindows
{
    FormRenAll *renAll = nullptr;
    QWidget *aide = nullptr;
    QWidget *renOne = nullptr;
    QWidget *wallpaper = nullptr;
    QWidget *preferences = nullptr;
    QWidget *searchImg = nullptr;
};

// The main window: the folder tree, the thumbnail sheet and the commands around it.
// Everything here runs on the window thread.
class FormOrvalis : public QMainWindow
{
    Q_OBJECT
public:
    static QString caption();

    // `dialogs` shows the messages; nullptr means the real message boxes.
    explicit FormOrvalis(std::shared_ptr<UserDialogs> dialogs = nullptr, QWidget *parent = nullptr);
    ~FormOrvalis() override;

    void setSecondaryWindows(const SecondaryWindows &windows);

    // Settings file in StartDir.
    QString settingsPath() const;
    void readinifile();
    void writeinifile();

    // Sheet state.
    void BeginBusy();
    void EndBusy();
    void ClearThumbs();
    void LayoutSheet();
    void RefreshLayout();
    void ProposeBaseName();

    // Handlers.
    void ShellTreeView1DblClick();
    void LoadFolder();
    void ComboBox1Change();
    void AffichageNomimage1Click();
    void Arreteraffichage1Click();
    void FormKeyDown(int key);

    // Painting the sheet. PaintCell asks for cell `index` to be drawn again; with
    // highlighting off it shows plain until the next repaint of that area.
    void PaintBox1Paint(QPainter &painter, const QRect &exposed);
    void PaintCell(int index, bool highlighting);
    QRect cellRect(int index) const;

    // Preview pane and enlarged views.
    bool ShowInPreview(int index);
    void ImageVueClick();
    void PaintBox2Click();
    // Shows picture `name` enlarged over the visible sheet (own size, or fitted with
    // "Strech"); false when it cannot be read.
    bool RenderPicture(const QString &name);
    void hideZoom();
    QRect zoomRect() const { return m_zoomRect; }

    // Pointer on the sheet (sheet coordinates).
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void PaintBox1MouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void PaintBox1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void PaintBox1Click();
    void ClearSelection();
    // The red outline that follows the pointer during a move, in sheet pixels.
    QRect dragOutline() const;

    // Commits the sheet's order by renaming every file with its "A" + position prefix.
    void Valider1Click();

    // True while a folder load or a size rebuild is running.
    bool isBuilding() const { return m_build != BuildKind::None; }
    void DriveComboBox1Change();
    void DirectoryListBox1Click();
    void ParcourirnouveauDossier1Click();
    void Quitter1Click();
    void Contenu1Click();
    void BitBtnAideClick();
    void BitBtnFindClick();
    void Preferences1Click();
    void Label4Click();

    // Opens `path` as the directory list does: makes it current, re-points the file list,
    // then runs the folder change handler.
    bool openFolder(const QString &path);

    // State of the window (names kept from the program's design).
    ThumbSheet Sheet;
    FolderFileList FileList;
    QString StartDir;
    QString CurrentFolder;
    QString MoveFolder;
    QString LastNewName;
    QString CurrentPicture;
    bool PendingMoves = false;
    bool BusyFlag = false;
    bool BuildingFlag = false;
    bool CancelFlag = false;
    bool DraggingFlag = false;
    bool ZoomShown = false;
    bool SettingsWritten = false;
    int MoveSource = -1;
    int MoveTarget = -1;
    int DragX = 0;
    int DragY = 0;
    int DragOffsetX = 0;
    int DragOffsetY = 0;

    // Controls.
    QToolBar *PanelIcons = nullptr;
    QWidget *PanelPath = nullptr;
    QComboBox *CBDossier = nullptr;
    QWidget *PanelLeft = nullptr;
    QComboBox *DriveComboBox1 = nullptr;
    QTreeView *DirectoryListBox1 = nullptr;
    QFileSystemModel *FolderModel = nullptr;
    QSplitter *Splitter1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    PictureView *ImageVue = nullptr;
    QPlainTextEdit *InfoMemo = nullptr;
    QPlainTextEdit *NotesMemo = nullptr;
    QListWidget *FileListBox1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    SheetWidget *PaintBox1 = nullptr;
    QLabel *Image1 = nullptr;
    PictureView *PaintBox2 = nullptr;
    QWidget *PanelRight = nullptr;
    QSlider *TrackBar1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *checknom = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QWidget *PanelBottom = nullptr;
    QProgressBar *PBarBuiltThumbs = nullptr;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    // Actions: one each, shared by menus, toolbar and keys.
    QAction *actAfficher = nullptr;
    QAction *actRecherche = nullptr;
    QAction *actRetouche = nullptr;
    QAction *actDiaporama = nullptr;
    QAction *actSupprimer = nullptr;
    QAction *actCapture = nullptr;
    QAction *actPleinEcran = nullptr;
    QAction *actRenommerFichier = nullptr;
    QAction *actToutRenommer = nullptr;
    QAction *actValider = nullptr;
    QAction *actDeplacer = nullptr;
    QAction *actAide = nullptr;
    QAction *actParcourir = nullptr;
    QAction *actAxx = nullptr;
    QAction *actQuitter = nullptr;
    QAction *actMasquerNom = nullptr;
    QAction *actArreter = nullptr;
    QAction *actQuitterApplication = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void FormResize();

    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildCentralArea();
    QWidget *buildLeftPanel();
    QWidget *buildRightPanel();
    QWidget *buildBottomPanel();
    void buildStatusBar();
    void fillDrives();
    void showFolderInTree(const QString &path);
    void refreshFileListBox();

    enum class BuildKind { None, Load, Rebuild };
    void startBuild(BuildKind kind);
    void onThumbResult(const ThumbResult &result);
    void applyThumbResult(const ThumbResult &result);
    void reportThumbFailure(const ThumbResult &result, const QString &name);
    void finishBuild();
    void stopBuild();
    void cancelRemainingLoad();
    QStringList sheetPaths() const;
    void autoScrollStep();

    std::shared_ptr<UserDialogs> m_dialogs;
    SecondaryWindows m_windows;
    ThumbnailBuilder *m_builder = nullptr;
    BuildKind m_build = BuildKind::None;
    quint64 m_buildGeneration = 0;
    int m_buildNext = 0; // next index the build will apply
    bool m_applying = false; // a result is being applied (its message box may be open)
    std::vector<bool> m_rebuildWanted; // size rebuild: the items that had a thumbnail
    QHash<int, bool> m_cellPaints; // cells asked for by PaintCell, with their highlighting
    QImage m_zoomImage; // enlarged picture drawn over the sheet while ZoomShown
    QRect m_zoomRect; // where, in sheet pixels
    QTimer *m_autoScroll = nullptr; // scrolls the sheet while a move is dragged near its edges
    QPoint m_dragViewPos; // last pointer position in the view's coordinates
    QString m_treeTarget; // folder the tree should show as current once it is loaded
};
