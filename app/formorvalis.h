// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands/filecommands.h"
#include "app/sheet/folderloader.h"
#include "app/sheet/foldersheet.h"
#include "core/turn.h"
#include "platform/desktop/desktoplauncher.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class CaptureSort;
class ControlPanel;
class FolderLister;
struct ListedFolder;
class FormAppareils;
class FolderTree;
class FullScreenView;
class FormRenAll;
class FormRenOne;
class PreviewPane;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class SheetView;
class SidePages;
class Slideshow;
class UserDialogs;

// The windows that the main window shows; created after it, in the program's start order.
struct SecondaryWindows
{
    FormRenAll *renAll = nullptr;
    QWidget *aide = nullptr;
    FormRenOne *renOne = nullptr;
    QWidget *wallpaper = nullptr;
    QWidget *preferences = nullptr;
    QWidget *searchImg = nullptr;
};

// The main window: builds the widgets and the one set of actions, wires the parts that own
// the sheet (SheetView, FolderLoader, PreviewPane, FolderTree) and keeps the command
// handlers, which call the parts and app/commands and turn their results into messages.
// Window thread only.
class FormOrvalis : public QMainWindow
{
    Q_OBJECT
public:
    static QString caption();

    // `startDir` is the directory the program was started from; `dialogs` shows the
    // messages, nullptr meaning the real message boxes.
    explicit FormOrvalis(const QString &startDir, std::shared_ptr<UserDialogs> dialogs = nullptr,
                         QWidget *parent = nullptr);
    ~FormOrvalis() override;

    void setSecondaryWindows(const SecondaryWindows &windows);
    // What starts the "Système" programs and the screen saver; tests put a recording one.
    void setDesktopLauncher(std::unique_ptr<DesktopLauncher> launcher);

    // Opens `path` as the folder tree does: re-points the file list and the tree, then runs
    // the folder change handler. False when the folder cannot be entered.
    bool openFolder(const QString &path);
    // Opens what the command line names: a folder as openFolder does, or a picture's folder
    // with that picture pressed once the sheet is built. Other arguments are reported.
    void openStartArgument(const QStringList &arguments);
    // The preferences changed which formats are listed: the listing takes the new mask and
    // a shown folder is loaded again with it, as a double-click on it would.
    void pictureFormatsChanged();

    const FolderSheet &folder() const { return m_folder; }
    SheetView *sheetView() const { return m_sheet; }
    PreviewPane *preview() const { return m_preview; }
    Slideshow *slideshow() const { return m_slideshow; }
    FullScreenView *fullScreenView() const { return m_fullScreen; }
    // True while a folder load (its listing included) or a size rebuild is running.
    bool isBuilding() const;
    QString startDir() const { return m_startDir; }
    QString moveFolder() const { return m_moveFolder; }
    const CaptureSort &captureSort() const { return *m_captureSort; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildCentralArea();
    QWidget *buildLeftPanel();
    void buildStatusBar();
    void connectParts();

    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void readinifile();
    void writeinifile();

    void RefreshLayout();
    // Stops any build and empties the sheet's lists.
    void stopAndClearSheet();
    void refreshBaseNameProposal();
    void refreshFileList();
    void showMessage(const QString &text);
    void reportPictureFailure(const QString &name, ThumbResult::Outcome outcome, const QString &reason);
    void reportCannotShow(const QString &name, const QString &reason);
    void picturePressed(int index);
    // True when `folder` is a folder, or did not exist and was made after the user agreed.
    bool folderReady(const QString &folder);
    // The cells the size choice and the "Nom" box ask for.
    CellGeometry chosenGeometry() const;

    // Command handlers.
    void ShellTreeView1DblClick(const QString &folder);
    // The folder change's listing, read on a worker while the window stays free; the load
    // starts when it arrives (folderListed).
    void listFolder(const QString &folder);
    void folderListed(const std::shared_ptr<ListedFolder> &listed);
    void folderFirstListed(const QStringList &names);
    // With the sheet's lists made from the listing's names by the lister; else from them here.
    void LoadFolder(const QString &folder, std::optional<SheetLists> lists = {});
    void ThumbSizeChange();
    void AffichageNomimage1Click();
    void Arreteraffichage1Click();
    void Valider1Click();
    void ParcourirnouveauDossier1Click();
    void Quitter1Click();
    void Contenu1Click();
    void BitBtnAideClick();
    void BitBtnFindClick();
    void Preferences1Click();
    void WallpaperLabelClick();
    void Label3Click();
    void StartProgram(Accessory accessory);
    // "Ouvrir avec" (formorvalis_viewing.cpp).
    QMenu *openWithMenu(const QString &name);
    // The selected pictures, else the one last pressed.
    QStringList picturesToOpen() const;
    void openWith(const DesktopApp &app, const QStringList &pictures);

    // Capture-time order and the cameras' clocks (formorvalis_capture.cpp).
    void buildCaptureActions(QMenu *menu);
    void TrierParDate1Click();
    void TrierParNom1Click();
    void Appareils1Click();
    void showCaptureInfo(int index);

    // Slideshow.
    void connectSlideshow();
    void BitBtnDiapoClick();
    void showListedPictureAlone();
    void TrackBar1Change();
    bool giveUpPendingMoves();
    // Full screen (formorvalis_viewing.cpp).
    void BitBtn2Click();
    // The screen saver is held off while either slideshow runs.
    void slideshowRunning(bool running);

    // File commands (formorvalis_files.cpp).
    void Renommertout1Click();
    void Axx1Click();
    void Fichier1Click();
    void Supprimer1Click();
    void Dplacer1Click();
    void Annuler1Click();
    // Files from another program dropped before sheet item `at`: brought into the shown
    // folder, then placed there as a pending move; a folder dropped alone is opened.
    void dropFiles(const QStringList &paths, int at, bool move);
    // Puts the sheet's items in `order` (names) by the sheet's own moves, marking `marked`.
    void arrangeSheet(const QStringList &order, const QStringList &marked);
    void refreshUndo();
    void recoverInterruptedBatches();

    // Turning (formorvalis_turn.cpp).
    void turnLeftClick() { turnSelected(Turn::Left); }
    void turnRightClick() { turnSelected(Turn::Right); }
    void mirrorClick() { turnSelected(Turn::Mirror); }
    void turnSelected(Turn turn);
    // The sheet's cells, the preview and the cache show the files at `positions` as they are now.
    void showChangedPictures(const std::vector<int> &positions);

    // Copies in the sheet's order (formorvalis_export.cpp).
    void ExporterDansLOrdre1Click();
    // Points the listing and the tree back at the sheet's folder before a command; false,
    // after its message, when the folder cannot be entered any more.
    bool returnToSheetFolder();
    static bool canEnterFolder(const QString &folder);
    // Shows a command's first failure in a box, keeps the others for commandDone, and drives
    // the progress bar.
    FileCommandReport progressReport();
    std::vector<int> selectedPositions() const;
    // The selected positions for trash or move; empty (after its message) when none.
    std::vector<int> selectionToAct();
    // Takes the entries whose files left the folder off the sheet and ends the command.
    void dropFromSheet(const std::vector<int> &gone);
    QStringList namesAt(const std::vector<int> &positions) const;
    void afterFolderRenames(const std::vector<RenameOutcome> &outcomes, bool movesGivenUp);
    // Ends a command that changed files: its sentence in the status bar's file panel, a
    // "Vue" that follows renamed files and lets go of files gone, and one box for the
    // failures after the first.
    void commandDone(const QString &sentence, const std::vector<RenameOutcome> &renames = {});
    void showLaterFailures();
    static QString renamedSummaryOf(const std::vector<RenameOutcome> &outcomes);

    std::shared_ptr<UserDialogs> m_dialogs;
    SecondaryWindows m_windows;
    FolderSheet m_folder;
    QString m_startDir;
    QString m_moveFolder;
    QString m_exportFolder; // where the last copies in order went
    QString m_lastNewName; // LastNewName: offered again by the next rename of one file
    bool m_settingsWritten = false;
    bool m_firstFailureShown = false; // by the running command
    QStringList m_laterFailures;

    // Parts.
    FolderLoader *m_loader = nullptr;
    FolderLister *m_lister = nullptr;
    SheetView *m_sheet = nullptr;
    PreviewPane *m_preview = nullptr;
    FolderTree *m_folderTree = nullptr;
    Slideshow *m_slideshow = nullptr;
    CaptureSort *m_captureSort = nullptr;
    FormAppareils *m_camerasWindow = nullptr;
    FullScreenView *m_fullScreen = nullptr;
    std::unique_ptr<DesktopLauncher> m_launcher;

    // Controls.
    QComboBox *m_folderCombo = nullptr;
    ControlPanel *m_controls = nullptr;
    SidePages *m_pages = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_fileStatus = nullptr;
    QLabel *m_folderStatus = nullptr;
    QMenu *m_popupMenu = nullptr;

    // Actions: one each, shared by menus, toolbar and keys.
    QAction *m_showAction = nullptr;
    QAction *m_searchAction = nullptr;
    QAction *m_retouchAction = nullptr;
    QAction *m_slideshowAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_captureAction = nullptr;
    QAction *m_fullScreenAction = nullptr;
    QAction *m_renameOneAction = nullptr;
    QAction *m_renameAllAction = nullptr;
    QAction *m_commitAction = nullptr;
    QAction *m_moveAction = nullptr;
    QAction *m_helpAction = nullptr;
    QAction *m_browseAction = nullptr;
    QAction *m_stripPrefixAction = nullptr;
    QAction *m_quitAction = nullptr;
    QAction *m_hideNamesAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_quitApplicationAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_sortByCaptureAction = nullptr;
    QAction *m_sortByNameAction = nullptr;
    QAction *m_camerasAction = nullptr;
    QAction *m_turnLeftAction = nullptr;
    QAction *m_turnRightAction = nullptr;
    QAction *m_mirrorAction = nullptr;
    QAction *m_exportAction = nullptr;
};
