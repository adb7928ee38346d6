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
    <message>
        <source>Validation de l&apos;ordre du dossier %1</source>
        <translation>Committing the order of the folder %1</translation>
    </message>
    <message>
        <source>Renommage de tous les fichiers du dossier %1</source>
        <translation>Renaming all the files of the folder %1</translation>
    </message>
    <message>
        <source>Suppression des préfixes du dossier %1</source>
        <translation>Removing the prefixes in the folder %1</translation>
    </message>
    <message>
        <source>Renommage d&apos;un fichier du dossier %1</source>
        <translation>Renaming a file of the folder %1</translation>
    </message>
    <message>
        <source>Déplacement de fichiers du dossier %1 vers le dossier %2</source>
        <translation>Moving files from the folder %1 to the folder %2</translation>
    </message>
    <message>
        <source>Annulation de renommages dans le dossier %1</source>
        <translation>Undoing renames in the folder %1</translation>
    </message>
    <message>
        <source>Annulation d&apos;un déplacement : retour des fichiers du dossier %1 vers le dossier %2</source>
        <translation>Undoing a move: files going back from the folder %1 to the folder %2</translation>
    </message>
    <message>
        <source>Une opération sur des fichiers a été interrompue :</source>
        <translation>An operation on files was interrupted:</translation>
    </message>
    <message>
        <source>%1 opérations sur des fichiers ont été interrompues :</source>
        <translation>%1 operations on files were interrupted:</translation>
    </message>
    <message>
        <source>%1 (%2 fichiers sur %3 traités).</source>
        <translation>%1 (%2 of %3 files done).</translation>
    </message>
    <message>
        <source>Et %1 autres.</source>
        <translation>And %1 more.</translation>
    </message>
    <message>
        <source>Terminer : mener chaque opération à son terme.
Annuler : rendre aux fichiers leurs noms et leurs dossiers d&apos;avant.
Laisser : laisser les fichiers tels qu&apos;ils sont.</source>
        <translation>Finish: carry each operation through to the end.
Undo: give the files back their former names and folders.
Leave: leave the files as they are.</translation>
    </message>
    <message>
        <source>Le fichier %1 était déjà copié en entier dans %2 : l&apos;original a été supprimé</source>
        <translation>The file %1 had already been copied whole to %2: the original was deleted</translation>
    </message>
    <message>
        <source>Le fichier %1 était déjà copié en entier dans %2 : la copie a été supprimée</source>
        <translation>The file %1 had already been copied whole to %2: the copy was deleted</translation>
    </message>
    <message>
        <source>Le fichier %1 est aussi copié en entier dans %2 : les deux restent</source>
        <translation>The file %1 is also copied whole to %2: both stay</translation>
    </message>
    <message>
        <source>Rotation d&apos;images du dossier %1</source>
        <translation>Turning of pictures in the folder %1</translation>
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
    <name>CalendarSettings</name>
    <message>
        <source>Impossible de créer le dossier %1</source>
        <translation>The folder %1 could not be created</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier %1</source>
        <translation>Cannot save the file %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier %1 : %2</source>
        <translation>Cannot save the file %1: %2</translation>
    </message>
    <message>
        <source>Les options du calendrier n&apos;ont pas été enregistrées (%1 est absent)</source>
        <translation>The calendar options were not saved (%1 is missing)</translation>
    </message>
    <message>
        <source>Le fichier %1 est incorrect</source>
        <translation>The file %1 is incorrect</translation>
    </message>
    <message>
        <source>L&apos;image de fond %1 ne peut pas être lue</source>
        <translation>The background picture %1 cannot be read</translation>
    </message>
</context>
<context>
    <name>CalendarUpdater</name>
    <message>
        <source>Impossible d&apos;enregistrer le fichier %1 : %2</source>
        <translation>Cannot save the file %1: %2</translation>
    </message>
    <message>
        <source>Le minuteur %1 n&apos;a pas pu être activé par systemd</source>
        <translation>systemd could not enable the timer %1</translation>
    </message>
    <message>
        <source>La mise à jour automatique du calendrier n&apos;a pas pu être entièrement retirée</source>
        <translation>The automatic calendar update could not be removed entirely</translation>
    </message>
</context>
<context>
    <name>CaptureInfo</name>
    <message>
        <source>Inconnu</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>%1 (n° %2)</source>
        <translation>%1 (no. %2)</translation>
    </message>
    <message>
        <source>inconnue</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>none</translation>
    </message>
    <message>
        <source>EXIF</source>
        <translation>EXIF</translation>
    </message>
    <message>
        <source>date du fichier</source>
        <translation>file date</translation>
    </message>
    <message>
        <source>conteneur vidéo</source>
        <translation>video container</translation>
    </message>
    <message>
        <source>Fichier : %1
Prise de vue : %2
Source : %3
Appareil : %4</source>
        <translation>File: %1
Taken: %2
Source: %3
Camera: %4</translation>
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
    <message>
        <source>Aucun outil de ce bureau ne sait l&apos;appliquer ; l&apos;image est enregistrée dans %1</source>
        <translation>No tool of this desktop can apply it; the picture is saved in %1</translation>
    </message>
    <message>
        <source>Le portail du bureau n&apos;a pas répondu.</source>
        <translation>The desktop portal did not answer.</translation>
    </message>
    <message>
        <source>Le portail du bureau a refusé le fond d&apos;écran.</source>
        <translation>The desktop portal refused the wallpaper.</translation>
    </message>
</context>
<context>
    <name>ExportOrder</name>
    <message>
        <source>Copie impossible. Le fichier %1 existe déjà</source>
        <translation>Cannot copy. The file %1 already exists</translation>
    </message>
    <message>
        <source>La copie du fichier %1 a échoué : %2</source>
        <translation>Copying the file %1 failed: %2</translation>
    </message>
    <message>
        <source>Aucun fichier copié dans %1</source>
        <translation>No file copied to %1</translation>
    </message>
    <message>
        <source>1 fichier copié dans %1</source>
        <translation>1 file copied to %1</translation>
    </message>
    <message>
        <source>%1 fichiers copiés dans %2</source>
        <translation>%1 files copied to %2</translation>
    </message>
    <message>
        <source>, 1 échec</source>
        <translation>, 1 failure</translation>
    </message>
    <message>
        <source>, %1 échecs</source>
        <translation>, %1 failures</translation>
    </message>
</context>
<context>
    <name>FSearchImg</name>
    <message>
        <source>Affichage Images</source>
        <translation>Picture overview</translation>
    </message>
    <message>
        <source>Recherche Images ...</source>
        <translation>Search pictures...</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Fichier</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Choix du répertoire à parcourir</source>
        <translation>Choose the folder to browse</translation>
    </message>
    <message numerus="yes">
        <source>%n images trouvées</source>
        <translation>
            <numerusform>%n picture found</numerusform>
            <numerusform>%n pictures found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Recherche des image d&apos;un répertoire (%n images trouvées)</source>
        <translation>
            <numerusform>Pictures of a folder (%n picture found)</numerusform>
            <numerusform>Pictures of a folder (%n pictures found)</numerusform>
        </translation>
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
    <message>
        <source>Voulez-vous abandonner vos déplacements ?</source>
        <translation>Do you want to give up your moves?</translation>
    </message>
    <message>
        <source>Les déplacements n&apos;ont pas été validés. Voulez-vous les abandonner ?</source>
        <translation>The moves have not been committed. Do you want to give them up?</translation>
    </message>
    <message>
        <source>, 1 échec</source>
        <translation>, 1 failure</translation>
    </message>
    <message>
        <source>, %1 échecs</source>
        <translation>, %1 failures</translation>
    </message>
    <message>
        <source>Aucune image renommée</source>
        <translation>No picture renamed</translation>
    </message>
    <message>
        <source>1 image renommée</source>
        <translation>1 picture renamed</translation>
    </message>
    <message>
        <source>%1 images renommées</source>
        <translation>%1 pictures renamed</translation>
    </message>
    <message>
        <source>Aucune image mise à la corbeille</source>
        <translation>No picture moved to the trash</translation>
    </message>
    <message>
        <source>1 image mise à la corbeille</source>
        <translation>1 picture moved to the trash</translation>
    </message>
    <message>
        <source>%1 images mises à la corbeille</source>
        <translation>%1 pictures moved to the trash</translation>
    </message>
    <message>
        <source>1 image supprimée définitivement</source>
        <translation>1 picture deleted permanently</translation>
    </message>
    <message>
        <source>%1 images supprimées définitivement</source>
        <translation>%1 pictures deleted permanently</translation>
    </message>
    <message>
        <source>Aucune image déplacée</source>
        <translation>No picture moved</translation>
    </message>
    <message>
        <source>1 image déplacée vers %1</source>
        <translation>1 picture moved to %1</translation>
    </message>
    <message>
        <source>%1 images déplacées vers %2</source>
        <translation>%1 pictures moved to %2</translation>
    </message>
    <message>
        <source>Déplacement annulé</source>
        <translation>Move undone</translation>
    </message>
    <message>
        <source>Renommage annulé</source>
        <translation>Renaming undone</translation>
    </message>
    <message>
        <source>Une autre erreur :</source>
        <translation>One more error:</translation>
    </message>
    <message>
        <source>%1 autres erreurs :</source>
        <translation>%1 more errors:</translation>
    </message>
    <message>
        <source>… et 1 autre.</source>
        <translation>… and 1 more.</translation>
    </message>
    <message>
        <source>… et %1 autres.</source>
        <translation>… and %1 more.</translation>
    </message>
    <message>
        <source>Copie du fichier %1 impossible : %2</source>
        <translation>Cannot copy the file %1: %2</translation>
    </message>
</context>
<context>
    <name>FolderFileList</name>
    <message>
        <source>1 image laissée de côté : son nom n&apos;est pas en UTF-8</source>
        <translation>1 picture left out: its name is not UTF-8</translation>
    </message>
    <message>
        <source>%1 images laissées de côté : leur nom n&apos;est pas en UTF-8</source>
        <translation>%1 pictures left out: their names are not UTF-8</translation>
    </message>
    <message>
        <source>1 lien laissé de côté : il mène à une image du dossier</source>
        <translation>1 link left out: it leads to a picture of the folder</translation>
    </message>
    <message>
        <source>%1 liens laissés de côté : ils mènent à des images du dossier</source>
        <translation>%1 links left out: they lead to pictures of the folder</translation>
    </message>
</context>
<context>
    <name>FolderSheet</name>
    <message>
        <source>Ko</source>
        <translation>KB</translation>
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
    <name>FormAide</name>
    <message>
        <source>        Orvalis sert à classer les images d&apos;un dossier.</source>
        <translation>        Orvalis puts the pictures of a folder in order.</translation>
    </message>
    <message>
        <source>Les manipulations sont les suivantes :</source>
        <translation>This is how it works:</translation>
    </message>
    <message>
        <source>2) DEPLACER les vignettes :</source>
        <translation>2) MOVE the thumbnails:</translation>
    </message>
    <message>
        <source>- Pour zoomer l&apos;image à sa taille normale ou ajustée (stretch), cliquer avec le bouton </source>
        <translation>- To zoom the picture to its normal or fitted size (stretch), click with the </translation>
    </message>
    <message>
        <source>droit</source>
        <translation>right</translation>
    </message>
    <message>
        <source>  de la souris. Cliquer une seconde fois pour la faire disparaître.</source>
        <translation>  mouse button. Click a second time to hide it again.</translation>
    </message>
    <message>
        <source>3)  VALIDER. La validation renomme tous les fichiers du dossier en leur affectant </source>
        <translation>3)  COMMIT. Committing renames every file of the folder by giving it </translation>
    </message>
    <message>
        <source>nom d&apos;origine.</source>
        <translation>original name.</translation>
    </message>
    <message>
        <source>4) Eventuelement TOUT RENOMMER pour uniformiser les noms. Le nom de base </source>
        <translation>4) If you wish, RENAME ALL to give the files uniform names. The suggested base </translation>
    </message>
    <message>
        <source>proposé peut être</source>
        <translation>name can be</translation>
    </message>
    <message>
        <source>modifié.</source>
        <translation>changed.</translation>
    </message>
    <message>
        <source>Pour supprimer ou déplacer un ou plusieurs images, sélectionnez/désélectionnez </source>
        <translation>To delete or move one or more pictures, select or deselect </translation>
    </message>
    <message>
        <source>les avec &lt;Ctrl&gt;+clic</source>
        <translation>them with &lt;Ctrl&gt;+left</translation>
    </message>
    <message>
        <source>gauche. Avant de cliquer sur le bouton pour exécuter la fonction. Il est possible de </source>
        <translation>click before clicking the button of the command. You can also </translation>
    </message>
    <message>
        <source>renommer un</source>
        <translation>rename a single</translation>
    </message>
    <message>
        <source>plusieurs validations</source>
        <translation>several validations</translation>
    </message>
    <message>
        <source>sans tout renommer).</source>
        <translation>without renaming all).</translation>
    </message>
    <message>
        <source>Au clavier : &lt;Tab&gt; mène à la planche des vignettes, où un cadre marque l&apos;image </source>
        <translation>From the keyboard: &lt;Tab&gt; leads to the thumbnail sheet, where a frame marks the current </translation>
    </message>
    <message>
        <source>courante. Les flèches, &lt;Début&gt;, &lt;Fin&gt;, &lt;Page préc.&gt; et &lt;Page suiv.&gt; la changent ; </source>
        <translation>picture. The arrow keys, &lt;Home&gt;, &lt;End&gt;, &lt;Page Up&gt; and &lt;Page Down&gt; change it; </translation>
    </message>
    <message>
        <source>&lt;Espace&gt; la sélectionne ou la désélectionne (comme &lt;Ctrl&gt;+clic), &lt;Maj&gt;+flèche </source>
        <translation>&lt;Space&gt; selects or deselects it (like &lt;Ctrl&gt;+click), &lt;Shift&gt;+arrow </translation>
    </message>
    <message>
        <source>étend la sélection (comme &lt;Maj&gt;+clic) et &lt;Entrée&gt; l&apos;affiche dans la Vue. </source>
        <translation>extends the selection (like &lt;Shift&gt;+click) and &lt;Enter&gt; shows it in the View. </translation>
    </message>
    <message>
        <source>&lt;Ctrl&gt;+flèche déplace l&apos;image d&apos;une place, &lt;Ctrl&gt;+&lt;Début&gt; et &lt;Ctrl&gt;+&lt;Fin&gt; la </source>
        <translation>&lt;Ctrl&gt;+arrow moves the picture one place, &lt;Ctrl&gt;+&lt;Home&gt; and &lt;Ctrl&gt;+&lt;End&gt; move it </translation>
    </message>
    <message>
        <source>mettent à la première ou à la dernière place ; VALIDER (&lt;Ctrl&gt;+S) rend l&apos;ordre permanent.</source>
        <translation>to the first or the last place; COMMIT (&lt;Ctrl&gt;+S) makes the order permanent.</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Aide de Orvalis</source>
        <translation>Orvalis Help</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>1) CHOISIR UN DOSSIER en double-cliquant dans l&apos;arborescence. Les vignettes réduites </source>
        <translation>1) CHOOSE A FOLDER by double-clicking it in the folder tree. Thumbnails of its </translation>
    </message>
    <message>
        <source>des images &quot;.JPG, .JPEG, .BMP, .GIF, .PNG&quot; et, si les Préférences le permettent, </source>
        <translation>&quot;.JPG, .JPEG, .BMP, .GIF, .PNG&quot; pictures and, when the Preferences allow it, </translation>
    </message>
    <message>
        <source>- Appuyer avec le bouton gauche de la souris sur l&apos;image à déplacer, la faire glisser </source>
        <translation>- Press the left mouse button on the picture to move, drag it </translation>
    </message>
    <message>
        <source>et la relâcher sur l&apos;emplacement destination.</source>
        <translation>and release it over the place it goes to.</translation>
    </message>
    <message>
        <source>- Vous pouvez choisir la taille des vignettes parmi les valeurs 64x64, 80x80 et </source>
        <translation>- You can choose the thumbnail size among 64x64, 80x80 and </translation>
    </message>
    <message>
        <source>96x96.</source>
        <translation>96x96.</translation>
    </message>
    <message>
        <source>un préfixe A0,</source>
        <translation>a prefix A0,</translation>
    </message>
    <message>
        <source>    A1,..An (A00, A01,.. à partir de 10 images, A000,.. à partir de 100) ce qui donne un </source>
        <translation>    A1, ... An (A00, A01, ... from 10 pictures on, A000, ... from 100 on), which gives a </translation>
    </message>
    <message>
        <source>nouvel ordre alphabétique tout en conservant le </source>
        <translation>new alphabetical order while keeping the </translation>
    </message>
    <message>
        <source>fichier image individuellement et aussi d&apos;enlever tous les préfixes Axx (cas de </source>
        <translation>picture file and remove all the Axx prefixes (after </translation>
    </message>
    <message>
        <source>Orvalis
Version %1

Met les images d&apos;un dossier dans l&apos;ordre voulu et les renomme dans cet ordre.

Licence : GNU GPL version 3 ou ultérieure (GPL-3.0-or-later). Orvalis est un logiciel libre, fourni sans aucune garantie.

Bibliothèques : Qt %2, libjpeg-turbo %3, libheif %4.</source>
        <translation>Orvalis
Version %1

Puts the pictures of a folder in the wanted order and renames them in that order.

Licence: GNU GPL version 3 or later (GPL-3.0-or-later). Orvalis is free software, provided without any warranty.

Libraries: Qt %2, libjpeg-turbo %3, libheif %4.</translation>
    </message>
    <message>
        <source>&quot;.HEIC, .HEIF, .AVIF, .WEBP, .TIF, .TIFF&quot;, des fichiers RAW des appareils photo et des </source>
        <translation>&quot;.HEIC, .HEIF, .AVIF, .WEBP, .TIF, .TIFF&quot; pictures, cameras&apos; RAW files and </translation>
    </message>
    <message>
        <source>vidéos s&apos;affichent. Cela peut prendre un certain temps.</source>
        <translation>videos appear. This can take a while.</translation>
    </message>
    <message>
        <source>&lt;Ctrl&gt;+Z annule le dernier renommage du dossier. &lt;Ctrl&gt;+L et &lt;Ctrl&gt;+R tournent les </source>
        <translation>&lt;Ctrl&gt;+Z undoes the folder&apos;s last renaming. &lt;Ctrl&gt;+L and &lt;Ctrl&gt;+R turn the </translation>
    </message>
    <message>
        <source>images sélectionnées à gauche ou à droite. &lt;Ctrl&gt;+D les range par date de prise de vue.</source>
        <translation>selected pictures left or right. &lt;Ctrl&gt;+D orders them by capture time.</translation>
    </message>
    <message>
        <source>F11 montre l&apos;image en plein écran : les flèches et la molette passent d&apos;une image à </source>
        <translation>F11 shows the picture full screen: the arrows and the wheel go from one picture to </translation>
    </message>
    <message>
        <source>l&apos;autre, F5 lance le diaporama (&lt;Maj&gt;+F5 dans le désordre) et &lt;Échap&gt; ou F11 ramène </source>
        <translation>the next, F5 starts the slideshow (&lt;Shift&gt;+F5 shuffled) and &lt;Esc&gt; or F11 go back </translation>
    </message>
    <message>
        <source>à la planche. Ailleurs, &lt;Échap&gt; arrête l&apos;affichage en cours. F1 ouvre cette aide, </source>
        <translation>to the sheet. Elsewhere, &lt;Esc&gt; stops the running display. F1 opens this help, </translation>
    </message>
    <message>
        <source>&lt;Ctrl&gt;+Q quitte Orvalis.</source>
        <translation>&lt;Ctrl&gt;+Q quits Orvalis.</translation>
    </message>
</context>
<context>
    <name>FormAppareils</name>
    <message>
        <source>%1%2 j %3:%4:%5</source>
        <translation>%1%2 d %3:%4:%5</translation>
    </message>
    <message>
        <source>Appareils</source>
        <translation>Cameras</translation>
    </message>
    <message>
        <source>Appareil</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Première</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Dernière</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Décalage</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Sens du décalage</source>
        <translation>Offset direction</translation>
    </message>
    <message>
        <source> j</source>
        <translation> d</translation>
    </message>
    <message>
        <source>Jours</source>
        <translation>Days</translation>
    </message>
    <message>
        <source> h</source>
        <translation> h</translation>
    </message>
    <message>
        <source>Heures</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Secondes</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Décalage de l&apos;horloge :</source>
        <translation>Clock offset:</translation>
    </message>
    <message>
        <source>Caler sur deux photos</source>
        <translation>Align on two pictures</translation>
    </message>
    <message>
        <source>Sélectionnez sur la planche deux photos de deux appareils prises au même moment</source>
        <translation>Select on the sheet two pictures from two cameras taken at the same moment</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Le décalage ne pourra pas être retrouvé à la prochaine ouverture du dossier : %1</source>
        <translation>The offset will not be found again the next time the folder is opened: %1</translation>
    </message>
    <message>
        <source>Sélectionnez sur la planche deux photos de deux appareils différents, prises au même moment.</source>
        <translation>Select on the sheet two pictures from two different cameras, taken at the same moment.</translation>
    </message>
    <message>
        <source>L&apos;heure de prise de vue de ces photos n&apos;est pas encore lue.</source>
        <translation>The capture time of these pictures has not been read yet.</translation>
    </message>
    <message>
        <source>%1 calé sur %2 : %3</source>
        <translation>%1 aligned on %2: %3</translation>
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
        <source>Aucun fichier n&apos;a été déplacé</source>
        <translation>No file has been moved</translation>
    </message>
    <message numerus="yes">
        <source>%n images trouvées</source>
        <translation>
            <numerusform>%n picture found</numerusform>
            <numerusform>%n pictures found</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un dossier</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>Le dossier %1 n&apos;existe pas.
Voulez-vous le créer ?</source>
        <translation>The folder %1 does not exist.
Do you want to create it?</translation>
    </message>
    <message>
        <source>Impossible de créer le dossier %1</source>
        <translation>The folder %1 could not be created</translation>
    </message>
    <message>
        <source>À propos d&apos;Orvalis</source>
        <translation>About Orvalis</translation>
    </message>
    <message>
        <source>Trier par date de prise de vue</source>
        <translation>Sort by capture date</translation>
    </message>
    <message>
        <source>Trier par nom</source>
        <translation>Sort by name</translation>
    </message>
    <message>
        <source>Appareils</source>
        <translation>Cameras</translation>
    </message>
    <message>
        <source>Aucune application par défaut n&apos;est déclarée sur ce bureau pour %1.</source>
        <translation>This desktop declares no default application for %1.</translation>
    </message>
    <message>
        <source>Impossible de démarrer %1</source>
        <translation>Cannot start %1</translation>
    </message>
    <message>
        <source>Tourner à gauche</source>
        <translation>Turn left</translation>
    </message>
    <message>
        <source>Tourner à gauche les images sélectionnées</source>
        <translation>Turn the selected pictures left</translation>
    </message>
    <message>
        <source>Tourner à droite</source>
        <translation>Turn right</translation>
    </message>
    <message>
        <source>Tourner à droite les images sélectionnées</source>
        <translation>Turn the selected pictures right</translation>
    </message>
    <message>
        <source>Miroir horizontal</source>
        <translation>Mirror horizontally</translation>
    </message>
    <message>
        <source>Retourner de gauche à droite les images sélectionnées</source>
        <translation>Flip the selected pictures left to right</translation>
    </message>
    <message>
        <source>Exporter dans l&apos;ordre…</source>
        <translation>Export in order…</translation>
    </message>
    <message>
        <source>Copier les images dans un autre dossier, dans l&apos;ordre de la planche</source>
        <translation>Copy the pictures to another folder, in the sheet&apos;s order</translation>
    </message>
    <message>
        <source>Aucune image à copier</source>
        <translation>No picture to copy</translation>
    </message>
    <message>
        <source>Les copies doivent aller dans un autre dossier que celui des images</source>
        <translation>The copies must go to another folder than the pictures&apos; own</translation>
    </message>
    <message>
        <source>Comment nommer les copies ?</source>
        <translation>How should the copies be named?</translation>
    </message>
    <message>
        <source>Noms dans l&apos;ordre (A0, A1…)</source>
        <translation>Names in order (A0, A1…)</translation>
    </message>
    <message>
        <source>Garder les noms d&apos;origine</source>
        <translation>Keep the original names</translation>
    </message>
</context>
<context>
    <name>FormPreferences</name>
    <message>
        <source>Préferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Redresser les photos d&apos;après leur orientation</source>
        <translation>Turn photos upright by their orientation</translation>
    </message>
    <message>
        <source>Utiliser les vignettes enregistrées dans les photos</source>
        <translation>Use the thumbnails stored in the photos</translation>
    </message>
    <message>
        <source>Partager les vignettes avec les autres applications</source>
        <translation>Share thumbnails with other applications</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier %1 : %2</source>
        <translation>Cannot save the file %1: %2</translation>
    </message>
    <message>
        <source>Renommer et déplacer aussi les fichiers associés (RAW, XMP, vidéo)</source>
        <translation>Also rename and move the companion files (RAW, XMP, video)</translation>
    </message>
    <message>
        <source>Afficher aussi les images HEIC, AVIF, WebP, TIFF et RAW, et les vidéos</source>
        <translation>Also show HEIC, AVIF, WebP, TIFF and RAW pictures, and videos</translation>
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
    <name>FormWallpaper</name>
    <message>
        <source>Centrer</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Coin Gauche Haut</source>
        <translation>Top left corner</translation>
    </message>
    <message>
        <source>Centrer en Haut</source>
        <translation>Top center</translation>
    </message>
    <message>
        <source>Coin Droit haut</source>
        <translation>Top right corner</translation>
    </message>
    <message>
        <source>Centrer à Droite</source>
        <translation>Center right</translation>
    </message>
    <message>
        <source>Coin Droit Bas</source>
        <translation>Bottom right corner</translation>
    </message>
    <message>
        <source>Centrer en Bas</source>
        <translation>Bottom center</translation>
    </message>
    <message>
        <source>Coin Gauche Bas</source>
        <translation>Bottom left corner</translation>
    </message>
    <message>
        <source>Centrer à Gauche</source>
        <translation>Center left</translation>
    </message>
    <message>
        <source>Jours Communs</source>
        <translation>Ordinary days</translation>
    </message>
    <message>
        <source>Aujourd&apos;hui</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>N° de Semaine</source>
        <translation>Week number</translation>
    </message>
    <message>
        <source>Jours Week End</source>
        <translation>Weekend days</translation>
    </message>
    <message>
        <source>Libellé des jours</source>
        <translation>Day names</translation>
    </message>
    <message>
        <source>Libellé du Mois</source>
        <translation>Month name</translation>
    </message>
    <message>
        <source>WallPaper</source>
        <translation>Wallpaper</translation>
    </message>
    <message>
        <source>Placement calendrier</source>
        <translation>Calendar position</translation>
    </message>
    <message>
        <source>Placement Image</source>
        <translation>Picture position</translation>
    </message>
    <message>
        <source> Orinentation des Semaines </source>
        <translation> Week orientation </translation>
    </message>
    <message>
        <source>Horizontalement</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Verticalement</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source> Libellé jour de la Semaine </source>
        <translation> Weekday names </translation>
    </message>
    <message>
        <source>Complèt (Lundi,Mardi,Mercredi...)</source>
        <translation>Full (Monday, Tuesday, Wednesday...)</translation>
    </message>
    <message>
        <source>Abregé  (Lun.,Mar.,Mer...........) </source>
        <translation>Short (Mon, Tue, Wed...) </translation>
    </message>
    <message>
        <source>Lettre    (L,M,M,J,V,S,D)</source>
        <translation>Initial (M, T, W, T, F, S, S)</translation>
    </message>
    <message>
        <source> Libellés des Mois </source>
        <translation> Month names </translation>
    </message>
    <message>
        <source>Complet (Janvier,Février,Mars....)</source>
        <translation>Full (January, February, March...)</translation>
    </message>
    <message>
        <source>Abrege  (Janv.,Févr.,Mars...)</source>
        <translation>Short (Jan, Feb, Mar...)</translation>
    </message>
    <message>
        <source> Apparence des Mois </source>
        <translation> Month layout </translation>
    </message>
    <message>
        <source>Une semaine</source>
        <translation>One week per row</translation>
    </message>
    <message>
        <source>Deux Semaines</source>
        <translation>Two weeks per row</translation>
    </message>
    <message>
        <source> Commencement de la Semaine </source>
        <translation> Week starts on </translation>
    </message>
    <message>
        <source>Lundi</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>Dimanche</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Numéro des Semaines</source>
        <translation>Week numbers</translation>
    </message>
    <message>
        <source>Ajouter l&apos;année</source>
        <translation>Add the year</translation>
    </message>
    <message>
        <source>Couleur de fond de l&apos;image</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source> Marges (Pixels) </source>
        <translation> Margins (pixels) </translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Haut</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Droite</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Bas</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source> Intervalles </source>
        <translation> Spacing </translation>
    </message>
    <message>
        <source>Colonnes</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Lignes</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Arrange_Image</source>
        <translation>Picture layout</translation>
    </message>
    <message>
        <source>Alignement</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>Mosaîque</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>Etirer</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Horodateur</source>
        <translation>Timestamp</translation>
    </message>
    <message>
        <source>Image de fond</source>
        <translation>Background picture</translation>
    </message>
    <message>
        <source>... Choisir Une Image de fond</source>
        <translation>Choose a background picture...</translation>
    </message>
    <message>
        <source>Aperçu du fond d&apos;écran</source>
        <translation>Wallpaper preview</translation>
    </message>
    <message>
        <source>Positions des jours</source>
        <translation>Day positions</translation>
    </message>
    <message>
        <source>N° Du Jour</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Position Y</source>
        <translation>Y position</translation>
    </message>
    <message>
        <source>Position X</source>
        <translation>X position</translation>
    </message>
    <message>
        <source>&amp;Appliquer les Changements</source>
        <translation>&amp;Apply changes</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Pipette : %1</source>
        <translation>Eyedropper: %1</translation>
    </message>
    <message>
        <source>Options des jours (Couleur d&apos;écriture,de fond,encadrement,% de transparence,Couleur Cadre)</source>
        <translation>Day options (text color, background, frame, % transparency, frame color)</translation>
    </message>
    <message>
        <source>Click pour choisir la fonte des caractères</source>
        <translation>Click to choose the font</translation>
    </message>
    <message>
        <source>Options pour les noms des jours de la semaine</source>
        <translation>Weekday name options</translation>
    </message>
    <message>
        <source>Options Titre du Mois</source>
        <translation>Month title options</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Epais</source>
        <translation>Thick</translation>
    </message>
    <message>
        <source>Simple Cadre</source>
        <translation>Single frame</translation>
    </message>
    <message>
        <source>Double Cadre</source>
        <translation>Double frame</translation>
    </message>
    <message>
        <source>%1 : écriture</source>
        <translation>%1: text color</translation>
    </message>
    <message>
        <source>%1 : fond</source>
        <translation>%1: background color</translation>
    </message>
    <message>
        <source>%1 : cadre</source>
        <translation>%1: frame color</translation>
    </message>
    <message>
        <source>%1 : encadrement</source>
        <translation>%1: frame</translation>
    </message>
    <message>
        <source>%1 : transparence</source>
        <translation>%1: transparency</translation>
    </message>
    <message>
        <source>Aucune image choisie : cliquez d&apos;abord sur une image de la planche.</source>
        <translation>No picture chosen: click a picture on the thumbnail sheet first.</translation>
    </message>
    <message>
        <source>Impossible de lire l&apos;image %1</source>
        <translation>Cannot read the picture %1</translation>
    </message>
    <message>
        <source>Impossible de lire l&apos;image %1 : %2</source>
        <translation>Cannot read the picture %1: %2</translation>
    </message>
    <message>
        <source>La couleur du bureau n&apos;a pas pu être changée. %1</source>
        <translation>The desktop color could not be changed. %1</translation>
    </message>
    <message>
        <source>Le fond d&apos;écran n&apos;a pas pu être installé. %1</source>
        <translation>The wallpaper could not be set. %1</translation>
    </message>
    <message>
        <source>Mettre à jour le calendrier automatiquement</source>
        <translation>Update the calendar automatically</translation>
    </message>
    <message>
        <source>Le gestionnaire de services de l&apos;utilisateur (systemd) ne fonctionne pas ici : le calendrier sera mis à jour à chaque ouverture de session.</source>
        <translation>The user&apos;s service manager (systemd) is not running here: the calendar will be updated at each session start.</translation>
    </message>
</context>
<context>
    <name>FullScreenView</name>
    <message>
        <source>Voir image en plein écran</source>
        <translation>View picture full screen</translation>
    </message>
</context>
<context>
    <name>LosslessTurn</name>
    <message>
        <source>c&apos;est une séquence d&apos;images</source>
        <translation>it is an image sequence</translation>
    </message>
    <message>
        <source>sa table HEIF « %1 » ne peut pas être réécrite</source>
        <translation>its HEIF table “%1” cannot be rewritten</translation>
    </message>
    <message>
        <source>fichier HEIF illisible</source>
        <translation>unreadable HEIF file</translation>
    </message>
    <message>
        <source>une image HEIF de plus de 8 bits par couleur ne peut pas être affichée en miroir</source>
        <translation>a HEIF picture of more than 8 bits per colour cannot be shown mirrored</translation>
    </message>
    <message>
        <source>le format WebP avec perte n&apos;a pas d&apos;orientation</source>
        <translation>lossy WebP has no orientation</translation>
    </message>
</context>
<context>
    <name>OpenWithMenu</name>
    <message>
        <source>Ouvrir avec</source>
        <translation>Open with</translation>
    </message>
    <message>
        <source>Aucune image sélectionnée</source>
        <translation>No picture selected</translation>
    </message>
    <message>
        <source>Aucune application pour %1</source>
        <translation>No application for %1</translation>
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
    <message>
        <source>fichier HEIF illisible</source>
        <translation>unreadable HEIF file</translation>
    </message>
    <message>
        <source>profondeur de couleur HEIF non prise en charge</source>
        <translation>unsupported HEIF colour depth</translation>
    </message>
    <message>
        <source>image HEIF décodée incomplète</source>
        <translation>incomplete decoded HEIF picture</translation>
    </message>
    <message>
        <source>taille d&apos;image HEIF invalide</source>
        <translation>invalid HEIF picture size</translation>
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
    <name>RawDecoder</name>
    <message>
        <source>aperçu du fichier RAW incohérent</source>
        <translation>inconsistent preview in the RAW file</translation>
    </message>
    <message>
        <source>fichier RAW illisible ou d&apos;un appareil inconnu</source>
        <translation>unreadable RAW file, or one from an unknown camera</translation>
    </message>
    <message>
        <source>le fichier RAW ne contient pas d&apos;aperçu</source>
        <translation>the RAW file holds no preview</translation>
    </message>
    <message>
        <source>aperçu du fichier RAW illisible</source>
        <translation>unreadable preview in the RAW file</translation>
    </message>
    <message>
        <source>aperçu du fichier RAW d&apos;un type non pris en charge</source>
        <translation>the RAW file&apos;s preview is of an unsupported kind</translation>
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
    <message>
        <source>Aucun fichier associé</source>
        <translation>No companion file</translation>
    </message>
    <message>
        <source>Fichiers associés :</source>
        <translation>Companion files:</translation>
    </message>
</context>
<context>
    <name>StartArgument</name>
    <message>
        <source>Le dossier ou l&apos;image « %1 » n&apos;existe pas.</source>
        <translation>The folder or picture “%1” does not exist.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est ni un dossier ni une image.</source>
        <translation>“%1” is neither a folder nor a picture.</translation>
    </message>
    <message>
        <source>Orvalis range les images d&apos;un dossier : on les met dans l&apos;ordre voulu sur une planche de vignettes, puis « Valider » renomme les fichiers dans cet ordre.</source>
        <translation>Orvalis puts the pictures of a folder in order: arrange them on a sheet of thumbnails, then “Valider” renames the files in that order.</translation>
    </message>
    <message>
        <source>Affiche cette aide et quitte.</source>
        <translation>Displays this help and exits.</translation>
    </message>
    <message>
        <source>Affiche la version et quitte.</source>
        <translation>Displays the version and exits.</translation>
    </message>
    <message>
        <source>Un dossier à ouvrir, ou des images d&apos;un même dossier : le dossier s&apos;ouvre avec ces images sélectionnées et la première dans la Vue.</source>
        <translation>A folder to open, or pictures of one folder: the folder opens with these pictures selected and the first one in the Vue page.</translation>
    </message>
    <message>
        <source>[dossier | images...]</source>
        <translation>[folder | pictures...]</translation>
    </message>
    <message>
        <source>Orvalis ouvre un seul dossier, ou des images d&apos;un même dossier ; ceux-ci sont laissés de côté :
%1</source>
        <translation>Orvalis opens one folder, or pictures of one folder; these are left out:
%1</translation>
    </message>
    <message>
        <source>Compose le calendrier du jour avec les options enregistrées, l&apos;installe comme fond d&apos;écran, sans fenêtre, et quitte.</source>
        <translation>Composes today&apos;s calendar with the saved options, installs it as the wallpaper, without a window, and exits.</translation>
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
    <name>TurnPictures</name>
    <message>
        <source>L&apos;image %1 ne peut pas être tournée sans perte : son format ne le permet pas</source>
        <translation>The picture %1 cannot be turned without loss: its format does not allow it</translation>
    </message>
    <message>
        <source>L&apos;image %1 n&apos;a pas pu être tournée : %2</source>
        <translation>The picture %1 could not be turned: %2</translation>
    </message>
    <message>
        <source>Les bords qui ne formaient pas des blocs entiers ont été rognés pour tourner sans perte.</source>
        <translation>The edges that did not make whole blocks were trimmed to turn without loss.</translation>
    </message>
    <message>
        <source>Aucune image tournée</source>
        <translation>No picture turned</translation>
    </message>
    <message>
        <source>1 image tournée</source>
        <translation>1 picture turned</translation>
    </message>
    <message>
        <source>%1 images tournées</source>
        <translation>%1 pictures turned</translation>
    </message>
    <message>
        <source>, 1 échec</source>
        <translation>, 1 failure</translation>
    </message>
    <message>
        <source>, %1 échecs</source>
        <translation>, %1 failures</translation>
    </message>
    <message>
        <source>Rotation annulée</source>
        <translation>Turn undone</translation>
    </message>
    <message>
        <source>son contenu d&apos;origine n&apos;a pas pu être gardé pour l&apos;annulation</source>
        <translation>its original content could not be kept for undoing</translation>
    </message>
    <message>
        <source>L&apos;image %1 ne peut pas être tournée sans perte : %2</source>
        <translation>The picture %1 cannot be turned without loss: %2</translation>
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
<context>
    <name>VideoDecoder</name>
    <message>
        <source>vidéo trop longue à lire</source>
        <translation>video too slow to read</translation>
    </message>
    <message>
        <source>vidéo illisible ou endommagée</source>
        <translation>unreadable or damaged video</translation>
    </message>
    <message>
        <source>vidéo sans image lisible</source>
        <translation>video without a readable picture</translation>
    </message>
</context>
</TS>
