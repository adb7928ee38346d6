/*
 * Builds the "Aide" dialog: a navy title label, a read-only text field filled from helpLines, and
 * an OK button, stacked top to bottom. helpLines holds the text as fixed literal lines, with empty
 * strings as the blank lines. The constructor joins the lines with newlines, so each entry is one
 * hard line in the field. The object names "FormAide" and "Memo1" let code find the dialog and the
 * field by name, and the accessible names give assistive tools the title and the button.
 */
#include "formaide.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// These strings are QStringLiteral, not tr, so they are shown exactly as written whatever the
// language. A line that ends in the middle of a sentence continues on the next entry.
QStringList FormAide::helpLines()
{
    return {
        QStringLiteral("        Orvalis sert à classer les images d'un dossier."),
        QString(),
        QStringLiteral("Les manipulations sont les suivantes :"),
        QString(),
        QStringLiteral("1) CHOISIR UN DOSSIER en cliquant dans l'arborescence. Les vignettes réduites "),
        QStringLiteral("des images \".BMP, .JPG, "),
        QStringLiteral(".JPEG\" s'affichent Cela peut prendre un certain temps."),
        QString(),
        QStringLiteral("2) DEPLACER les vignettes :"),
        QStringLiteral("- Un premier clic avec le bouton gauche de la souris choisit l'image origine à "),
        QStringLiteral("déplacer."),
        QStringLiteral("- Un second clic avec le bouton gauche choisit l'emplacement destination."),
        QStringLiteral("- Pour zoomer l'image à sa taille normale ou ajustée (stretch), cliquer avec le bouton "),
        QStringLiteral("droit"),
        QStringLiteral("  de la souris. Cliquer une seconde fois pour la faire disparaître."),
        QStringLiteral("- Vous pouvez choisir la taille des vignettes parmi les valeurs 64x64, 80x80, 96x96, "),
        QStringLiteral("128,128."),
        QString(),
        QStringLiteral("3)  VALIDER. La validation renomme tous les fichiers du dossier en leur affectant "),
        QStringLiteral("un préfixe R01,"),
        QStringLiteral("    R02,..Rnn  ce qui donne un nouvel ordre alphabétique tout en conservant le "),
        QStringLiteral("nom d'origine."),
        QString(),
        QStringLiteral("4) Eventuelement TOUT RENOMMER pour uniformiser les noms. Le nom de base "),
        QStringLiteral("proposé peut être"),
        QStringLiteral("modifié."),
        QString(),
        QStringLiteral("Pour supprimer ou déplacer un ou plusieurs images, sélectionnez/désélectionnez "),
        QStringLiteral("les avec <Ctrl>+clic"),
        QStringLiteral("gauche. Avant de cliquer sur le bouton pour exécuter la fonction. Il est possible de "),
        QStringLiteral("renommer un"),
        QStringLiteral("fichier image individuellement et aussi d'enlever tous les préfixes Rxx (cas de "),
        QStringLiteral("plusieurs validations"),
        QStringLiteral("sans tout renommer)."),
        QString(),
        QStringLiteral("Au clavier : <Tab> mène à la planche des vignettes, où un cadre marque l'image "),
        QStringLiteral("courante. Les flèches, <Début>, <Fin>, <Page préc.> et <Page suiv.> la changent ; "),
        QStringLiteral("<Espace> la sélectionne ou la désélectionne (comme <Ctrl>+clic), <Maj>+flèche "),
        QStringLiteral("étend la sélection (comme <Maj>+clic) et <Entrée> l'affiche dans la Vue. "),
        QStringLiteral("<Ctrl>+flèche déplace l'image d'une place, <Ctrl>+<Début> et <Ctrl>+<Fin> la "),
        QStringLiteral("mettent à la première ou à la dernière place ; VALIDER (<Ctrl>+S) rend l'ordre permanent."),
    };
}

// The OK button accepts the dialog and Escape rejects it; either way the window just closes, and
// nothing is read back from it.
FormAide::FormAide(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAide"));
    setWindowTitle(QStringLiteral("Aide"));
    setAccessibleName(windowTitle());
    // This is only the starting size in pixels; the layout then gives the spare height to the
    // text.
    resize(618, 437);

    auto *title = new QLabel(QStringLiteral("Aide de Orvalis"), this);
    title->setStyleSheet(QStringLiteral("QLabel { color: yellow; background: navy; font: 19px 'Arial'; padding: 4px; }"));
    title->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // Memo1 is a public field, so a caller can reach the text after construction.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Aide de Orvalis"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    // The text wraps at the widget width, so long entries stay visible when the dialog narrows;
    // the newlines from the join remain hard breaks.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The style sheet sets both the colour and the font of the text.
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: navy; font: 13px 'Times New Roman'; }"));
    // The join puts one entry on each line and turns each empty entry into a blank line.
    Memo1->setPlainText(helpLines().join(QLatin1Char('\n')));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignLeft);
    // Stretch 1 on the text alone means a taller dialog grows the help text, not the title or the
    // button.
    layout->addWidget(Memo1, 1);
    layout->addWidget(buttons, 0, Qt::AlignHCenter);
}
