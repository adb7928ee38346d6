// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs/formaide.h"

#include "platform/pictures/heifdecoder.h"
#include "platform/pictures/jpegdecoder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Each entry becomes one hard line, because the constructor joins the entries with newlines; a
// sentence broken across entries therefore breaks on screen too. The empty QString entries are the
// blank lines between sections. Every piece goes through tr, so a translation replaces the text
// line by line and must keep the same number of entries to keep the layout.
QStringList FormAide::helpLines()
{
    return {
        tr("        Orvalis sert à classer les images d'un dossier."),
        QString(),
        tr("Les manipulations sont les suivantes :"),
        QString(),
        tr("1) CHOISIR UN DOSSIER en double-cliquant dans l'arborescence. Les vignettes réduites "),
        tr("des images \".JPG, .JPEG, .BMP, .GIF, .PNG\" et, si les Préférences le permettent, "),
        tr("\".HEIC, .HEIF, .AVIF, .WEBP, .TIF, .TIFF\", des fichiers RAW des appareils photo et des "),
        tr("vidéos s'affichent. Cela peut prendre un certain temps."),
        QString(),
        tr("2) DEPLACER les vignettes :"),
        tr("- Appuyer avec le bouton gauche de la souris sur l'image à déplacer, la faire glisser "),
        tr("et la relâcher sur l'emplacement destination."),
        tr("- Pour zoomer l'image à sa taille normale ou ajustée (stretch), cliquer avec le bouton "),
        tr("droit"),
        tr("  de la souris. Cliquer une seconde fois pour la faire disparaître."),
        tr("- Vous pouvez choisir la taille des vignettes parmi les valeurs 64x64, 80x80 et "),
        tr("96x96."),
        QString(),
        tr("3)  VALIDER. La validation renomme tous les fichiers du dossier en leur affectant "),
        tr("un préfixe A0,"),
        tr("    A1,..An (A00, A01,.. à partir de 10 images, A000,.. à partir de 100) ce qui donne un "),
        tr("nouvel ordre alphabétique tout en conservant le "),
        tr("nom d'origine."),
        QString(),
        tr("4) Eventuelement TOUT RENOMMER pour uniformiser les noms. Le nom de base "),
        tr("proposé peut être"),
        tr("modifié."),
        QString(),
        tr("Pour supprimer ou déplacer un ou plusieurs images, sélectionnez/désélectionnez "),
        tr("les avec <Ctrl>+clic"),
        tr("gauche. Avant de cliquer sur le bouton pour exécuter la fonction. Il est possible de "),
        tr("renommer un"),
        tr("fichier image individuellement et aussi d'enlever tous les préfixes Axx (cas de "),
        tr("plusieurs validations"),
        tr("sans tout renommer)."),
        QString(),
        tr("Au clavier : <Tab> mène à la planche des vignettes, où un cadre marque l'image "),
        tr("courante. Les flèches, <Début>, <Fin>, <Page préc.> et <Page suiv.> la changent ; "),
        tr("<Espace> la sélectionne ou la désélectionne (comme <Ctrl>+clic), <Maj>+flèche "),
        tr("étend la sélection (comme <Maj>+clic) et <Entrée> l'affiche dans la Vue. "),
        tr("<Ctrl>+flèche déplace l'image d'une place, <Ctrl>+<Début> et <Ctrl>+<Fin> la "),
        tr("mettent à la première ou à la dernière place ; VALIDER (<Ctrl>+S) rend l'ordre permanent."),
        tr("<Ctrl>+Z annule le dernier renommage du dossier. <Ctrl>+L et <Ctrl>+R tournent les "),
        tr("images sélectionnées à gauche ou à droite. <Ctrl>+D les range par date de prise de vue."),
        tr("F11 montre l'image en plein écran : les flèches et la molette passent d'une image à "),
        tr("l'autre, F5 lance le diaporama (<Maj>+F5 dans le désordre) et <Échap> ou F11 ramène "),
        tr("à la planche. Ailleurs, <Échap> arrête l'affichage en cours. F1 ouvre cette aide, "),
        tr("<Ctrl>+Q quitte Orvalis."),
    };
}

QString FormAide::aboutText()
{
    // One arg call fills %1 to %4 in order. ORVALIS_VERSION must be a string literal, because
    // QStringLiteral only takes literals. qVersion gives the Qt version loaded at run time, not
    // the one built against. The two decoder functions report the library versions the picture
    // readers use.
    return tr("Orvalis\nVersion %1\n\n"
              "Met les images d'un dossier dans l'ordre voulu et les renomme dans cet ordre.\n\n"
              "Licence : GNU GPL version 3 ou ultérieure (GPL-3.0-or-later). Orvalis est un logiciel "
              "libre, fourni sans aucune garantie.\n\n"
              "Bibliothèques : Qt %2, libjpeg-turbo %3, libheif %4.")
        .arg(QStringLiteral(ORVALIS_VERSION), QString::fromLatin1(qVersion()), jpegLibraryVersion(),
             heifLibraryVersion());
}

// Stacks a title label, the read-only help text and a single OK button from top to bottom. OK
// accepts the dialog; Escape rejects it, as QDialog does. Either way the dialog only closes.
FormAide::FormAide(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAide"));
    setWindowTitle(tr("Aide"));
    setAccessibleName(windowTitle());
    // This is only the starting size in pixels; the vertical layout below gives any extra height
    // to the text.
    resize(618, 437);

    auto *title = new QLabel(tr("Aide de Orvalis"), this);
    title->setStyleSheet(QStringLiteral("QLabel { color: yellow; background: navy; font: 19px 'Arial'; padding: 4px; }"));
    title->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // Memo1 is public, so a caller can read or replace the help text after construction; the
    // object name lets code find it with findChild.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(tr("Aide de Orvalis"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    // The text wraps at the widget width, so long entries stay readable in a narrow window; the
    // hard breaks from the join still hold.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { font: 13px 'Times New Roman'; }"));
    Memo1->setPlainText(helpLines().join(QLatin1Char('\n')));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button shows text, but a screen reader gets the name set here whatever the style shows.
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignLeft);
    // Stretch factor 1 on the text alone: a taller dialog grows the help text, while the title and
    // the button keep their height.
    layout->addWidget(Memo1, 1);
    layout->addWidget(buttons, 0, Qt::AlignHCenter);
}
