<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr_FR">
<context>
    <name>BatchJournal</name>
    <message>
        <source>Le journal des renommages n&apos;a pas pu être écrit (%1) : cette opération ne pourra pas être annulée.</source>
        <translation>The renaming journal could not be written (%1): this operation cannot be undone.</translation>
    </message>
    <message>
        <source>Il n&apos;y a rien à annuler dans ce dossier</source>
        <translation>There is nothing to undo in this folder</translation>
    </message>
    <message>
        <source>Le fichier %1 a été renommé, déplacé ou supprimé depuis : il reste tel quel</source>
        <translation>The file %1 has been renamed, moved or deleted since: it is left as it is</translation>
    </message>
    <message>
        <source>Le fichier %1 garde son nom : le nom %2 est déjà pris</source>
        <translation>The file %1 keeps its name: the name %2 is already taken</translation>
    </message>
    <message>
        <source>Un renommage du dossier %1 a été interrompu (%2 fichiers sur %3 traités).
Terminer : le mener à son terme.
Annuler : rendre aux fichiers leurs noms d&apos;avant.
Laisser : laisser le dossier tel qu&apos;il est.</source>
        <translation>A renaming of the folder %1 was interrupted (%2 of %3 files done).
Finish: carry it through to the end.
Undo: give the files back their former names.
Leave: leave the folder as it is.</translation>
    </message>
    <message>
        <source>Terminer</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Laisser</source>
        <translation>Leave</translation>
    </message>
</context>
<context>
    <name>BitmapFile</name>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Horodatage</source>
        <translation>Timestamp</translation>
    </message>
    <message>
        <source>Vitesse de défilement</source>
        <translation>Slideshow speed</translation>
    </message>
    <message>
        <source>Strech</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Taille des vignettes</source>
        <translation>Thumbnail size</translation>
    </message>
</context>
<context>
    <name>DesktopBackend</name>
    <message>
        <source>Le programme %1 est introuvable.</source>
        <translation>The program %1 cannot be found.</translation>
    </message>
    <message>
        <source>Le programme %1 ne répond pas.</source>
        <translation>The program %1 does not respond.</translation>
    </message>
    <message>
        <source>Le programme %1 a échoué : %2</source>
        <translation>The program %1 failed: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire %1.</source>
        <translation>Cannot write %1.</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Erreur en renommant %1</source>
        <translation>Error renaming %1</translation>
    </message>
    <message>
        <source>Vous n&apos;avez pas validé vos déplacements.<byte value="xd"/>Voulez-vous les abandonner ?</source>
        <translation>You have not committed your moves.<byte value="xd"/>Do you want to give them up?</translation>
    </message>
    <message>
        <source>Aucun fichier n&apos;est sélectionné</source>
        <translation>No file is selected</translation>
    </message>
    <message>
        <source>Pour renommer, une seule vignette doit être sélectionnée</source>
        <translation>To rename, select exactly one thumbnail</translation>
    </message>
    <message>
        <source>Erreur : modification de l&apos;extension interdite</source>
        <translation>Error: the extension may not be changed</translation>
    </message>
    <message>
        <source>Erreur en renommant %1 en %2</source>
        <translation>Error renaming %1 to %2</translation>
    </message>
    <message>
        <source>Déplacement impossible. Le fichier %1 existe déjà</source>
        <translation>Cannot move. The file %1 already exists</translation>
    </message>
    <message>
        <source>Déplacement du fichier %1 impossible (lecture seule)</source>
        <translation>Cannot move the file %1 (read-only)</translation>
    </message>
    <message>
        <source>Le déplacement du fichier %1 a échoué</source>
        <translation>Moving the file %1 failed</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être mis à la corbeille</source>
        <translation>The file %1 could not be moved to the trash</translation>
    </message>
    <message>
        <source>Le fichier %1 ne peut pas être mis à la corbeille.
Voulez-vous le supprimer définitivement ?</source>
        <translation>The file %1 cannot be moved to the trash.
Do you want to delete it permanently?</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être supprimé</source>
        <translation>The file %1 could not be deleted</translation>
    </message>
</context>
<context>
    <name>FolderTree</name>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Dossiers</source>
        <translation>Folders</translation>
    </message>
</context>
<context>
    <name>FormOrvalis</name>
    <message>
        <source>Afficher</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Afficher les images du répertoire courant</source>
        <translation>Show the pictures of the current folder</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Recherche de toutes les images  dans l&apos;arborescence</source>
        <translation>Search for every picture in the folder tree</translation>
    </message>
    <message>
        <source>Retouche image</source>
        <translation>Edit picture</translation>
    </message>
    <message>
        <source>Diaporama</source>
        <translation>Slideshow</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Supprimer fichiers selectionnés</source>
        <translation>Delete the selected files</translation>
    </message>
    <message>
        <source>Capture image écran</source>
        <translation>Screen capture</translation>
    </message>
    <message>
        <source>Voir image en plein écran</source>
        <translation>View picture full screen</translation>
    </message>
    <message>
        <source>Renommer</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Renommer fichier  selectionné</source>
        <translation>Rename the selected file</translation>
    </message>
    <message>
        <source>Renommer tout</source>
        <translation>Rename all</translation>
    </message>
    <message>
        <source>Tout Renommer </source>
        <translation>Rename all files</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Commit</translation>
    </message>
    <message>
        <source>Valider pour tout renommer</source>
        <translation>Commit the order by renaming every file</translation>
    </message>
    <message>
        <source>Déplacer</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Parcourir nouveau Dossier</source>
        <translation>Browse for a new folder</translation>
    </message>
    <message>
        <source>Axx</source>
        <translation>Axx</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Masquer Nom image</source>
        <translation>Hide picture name</translation>
    </message>
    <message>
        <source>Arreter affichage</source>
        <translation>Stop loading</translation>
    </message>
    <message>
        <source>Quitter l&apos;Application</source>
        <translation>Quit the application</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Annuler le dernier renommage du dossier</source>
        <translation>Undo the folder&apos;s last renaming</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Affichage</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Taille Vignette</source>
        <translation>Thumbnail size</translation>
    </message>
    <message>
        <source>64x64</source>
        <translation>64x64</translation>
    </message>
    <message>
        <source>80x80</source>
        <translation>80x80</translation>
    </message>
    <message>
        <source>96x96</source>
        <translation>96x96</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>&amp;Edition</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Colorier</source>
        <translation>Colourise</translation>
    </message>
    <message>
        <source>Effets Spéciaux</source>
        <translation>Special effects</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Estampage</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>Mosaique</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Reflets</source>
        <translation>Reflections</translation>
    </message>
    <message>
        <source>&amp;Outils</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Préférences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Capture Ecran</source>
        <translation>Screen capture</translation>
    </message>
    <message>
        <source>Papierpaint</source>
        <translation>Wallpaper</translation>
    </message>
    <message>
        <source>Ecranveille</source>
        <translation>Screen saver</translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>&amp;Système</source>
        <translation>&amp;System</translation>
    </message>
    <message>
        <source>Notepad</source>
        <translation>Text editor</translation>
    </message>
    <message>
        <source>Calculatrice</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>Paintbrush</source>
        <translation>Paint program</translation>
    </message>
    <message>
        <source>CdPlayer</source>
        <translation>Music player</translation>
    </message>
    <message>
        <source>A&amp;ide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Contenu</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>A propos de Brevane  ...</source>
        <translation>About Brevane...</translation>
    </message>
    <message>
        <source>Barre d&apos;outils</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Dossier Parcouru :</source>
        <translation>Current folder:</translation>
    </message>
    <message>
        <source>Fichier</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Dossier</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>%1 images trouvées</source>
        <translation>%1 pictures found</translation>
    </message>
    <message>
        <source>Erreur lecture fichier %1</source>
        <translation>Error reading the file %1</translation>
    </message>
    <message>
        <source>Fichier Orvalis.ini incorrect</source>
        <translation>The file Orvalis.ini is not valid</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1 : %2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier %1 : %2
Les dossiers utilisés ne seront pas mémorisés.</source>
        <translation>Cannot save the file %1: %2
The folders used will not be remembered.</translation>
    </message>
    <message>
        <source>Voulez-vous abandonner vos déplacements ?</source>
        <translation>Do you want to give up your moves?</translation>
    </message>
    <message>
        <source>Erreur Fichier%1 : %2</source>
        <translation>File error %1: %2</translation>
    </message>
    <message>
        <source>Erreur Fichier%1</source>
        <translation>File error %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;afficher l&apos;image %1</source>
        <translation>Cannot show the picture %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;afficher l&apos;image %1 : %2</source>
        <translation>Cannot show the picture %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le dossier %1</source>
        <translation>Cannot open the folder %1</translation>
    </message>
    <message>
        <source>Les déplacements n&apos;ont pas été validés. Voulez-vous les abandonner ?</source>
        <translation>The moves have not been committed. Do you want to give them up?</translation>
    </message>
    <message>
        <source>Aucun fichier n&apos;a été déplacé</source>
        <translation>No file has been moved</translation>
    </message>
</context>
<context>
    <name>FormPreferences</name>
    <message>
        <source>Préferences</source>
        <translation>Preferences</translation>
    </message>
</context>
<context>
    <name>FormRenAll</name>
    <message>
        <source>Tout Renommer</source>
        <translation>Rename All</translation>
    </message>
    <message>
        <source>Au nom ci-dessous on ajoutera :</source>
        <translation>The name below will get:</translation>
    </message>
    <message>
        <source>1) Un numéro d&apos;ordre pour différencier les noms</source>
        <translation>1) A sequence number to tell the names apart</translation>
    </message>
    <message>
        <source>2) L&apos;extension origine du fichier </source>
        <translation>2) The file&apos;s original extension </translation>
    </message>
    <message>
        <source>Modifiez éventuellement puis validez.</source>
        <translation>Change it if you wish, then confirm.</translation>
    </message>
    <message>
        <source>Nom de base</source>
        <translation>Base name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FormRenOne</name>
    <message>
        <source>Renommer le fichier</source>
        <translation>Rename the file</translation>
    </message>
    <message>
        <source>Autre nom proposé</source>
        <translation>Other suggested name</translation>
    </message>
    <message>
        <source>Reprendre l&apos;autre nom proposé</source>
        <translation>Use the other suggested name</translation>
    </message>
    <message>
        <source>Nouveau nom</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PictureRegistry</name>
    <message>
        <source>image progressive de plus de %1 passes</source>
        <translation>progressive picture with more than %1 scans</translation>
    </message>
    <message>
        <source>fichier icns incohérent</source>
        <translation>inconsistent icns file</translation>
    </message>
    <message>
        <source>image trop grande</source>
        <translation>picture too large</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Vue</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Image agrandie</source>
        <translation>Enlarged picture</translation>
    </message>
</context>
<context>
    <name>SheetView</name>
    <message>
        <source>Planche des vignettes</source>
        <translation>Thumbnail sheet</translation>
    </message>
    <message>
        <source>Vignettes</source>
        <translation>Thumbnails</translation>
    </message>
</context>
<context>
    <name>ShortcutPanel</name>
    <message>
        <source>Chargement des images en cours / Esc pour annuler</source>
        <translation>Loading pictures / Esc to cancel</translation>
    </message>
    <message>
        <source>Wallpaper</source>
        <translation>Wallpaper</translation>
    </message>
    <message>
        <source>Diaporama</source>
        <translation>Slideshow</translation>
    </message>
    <message>
        <source>Screensaver</source>
        <translation>Screensaver</translation>
    </message>
    <message>
        <source>Capture Ecran</source>
        <translation>Screen capture</translation>
    </message>
    <message>
        <source>Sonnerie</source>
        <translation>Ringtone</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Logiciels</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>Ecranveille</source>
        <translation>Screen saver</translation>
    </message>
</context>
<context>
    <name>SidePages</name>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Liste</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Vue</source>
        <translation>View</translation>
    </message>
</context>
<context>
    <name>StartArgument</name>
    <message>
        <source>Orvalis n&apos;ouvre qu&apos;un dossier ou une image au démarrage ; les %1 arguments donnés sont ignorés.</source>
        <translation>Orvalis opens only one folder or picture at start; the %1 arguments given are ignored.</translation>
    </message>
    <message>
        <source>Le dossier ou l&apos;image « %1 » n&apos;existe pas.</source>
        <translation>The folder or picture “%1” does not exist.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est ni un dossier ni une image.</source>
        <translation>“%1” is neither a folder nor a picture.</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>permission refusée</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>fichier ou dossier introuvable</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée/sortie</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>plus de place sur le disque</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>name too long</translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>erreur %1</source>
        <translation>error %1</translation>
    </message>
</context>
<context>
    <name>ThumbRender</name>
    <message>
        <source>erreur</source>
        <translation>error</translation>
    </message>
</context>
<context>
    <name>UserDialogs</name>
    <message>
        <source>&amp;Oui</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Non</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
