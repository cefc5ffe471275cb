/*
 * Builds the program's one Qt window by hand: a scroll area holds a surface where four buttons,
 * two path fields, a status label and a link label sit at designed coordinates scaled by the
 * font's text height. Clicks and link events reach the handlers through relier, each under
 * sous_garde. The pickers write the shared selection and the path fields, and ExporterClick hands
 * that selection to conversion::convertir, whose status texts appear in termine. An event filter
 * on the buttons adds the Enter and letter keys, and ajuster_au_cadre takes the frame out of the
 * size.
 */
#include "TForm1.hpp"

#include "garde.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

#ifndef RDN2PCX5_ADRESSE_SITE
#define RDN2PCX5_ADRESSE_SITE "https://www.example.com/"
#endif

namespace fenetre {

// Set first thing by the constructor and set back to null by the destructor.
TForm1* Form1 = nullptr;

namespace {

const QString adresse_site = QStringLiteral(RDN2PCX5_ADRESSE_SITE);

constexpr QPoint coin_dessine{280, 119};
constexpr QSize taille_exterieure{785, 165};
// The controls are laid out for a font whose text height is 13 pixels.
constexpr int hauteur_texte_dessinee = 13;

// Stands in for "MS Sans Serif" 8 pt: 11-pixel characters, 13-pixel text height.
QFont police_fenetre() {
    // Each call registers the fallbacks tried in turn when no "MS Sans Serif" is installed; the
    // 11-pixel size is given in pixels, so it does not follow the screen's dpi.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Sans Serif")});
    QFont police(QStringLiteral("MS Sans Serif"));
    police.setPixelSize(11);
    police.setStyleHint(QFont::SansSerif);
    return police;
}

// Links a notifier to a handler through the guard, passing the sender.
template <class Emetteur, class Signal>
void relier(Emetteur* emetteur, Signal signal, TForm1* form,
            void (TForm1::*gestionnaire)(QObject*)) {
    // With form as the context object, the connection ends when the window is destroyed; the
    // lambda copies the sender, the window and the member pointer, and the handler receives the
    // notifier as its Sender.
    QObject::connect(emetteur, signal, form,
                     [=] { sous_garde([=] { (form->*gestionnaire)(emetteur); }); });
}

class etat_termine final : public conversion::ligne_etat {
public:
    explicit etat_termine(QLabel& label) : label_(label) {}
    // The UTF-8 text need not end in a null, so it is converted with its explicit length;
    // adjustSize is needed because the label was placed with a width of 0.
    void afficher(std::string_view texte) override {
        label_.setText(QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
        label_.adjustSize();
    }

private:
    QLabel& label_;
};

std::filesystem::path chemin(const QString& texte) {
    return std::filesystem::path(texte.toStdU16String());
}

QString texte(const std::filesystem::path& chemin) {
    return QString::fromStdU16String(chemin.u16string());
}

} // namespace

TForm1::TForm1(conversion::selection& choix) : choix_(choix) {
    Form1 = this;
    setWindowTitle(QStringLiteral(" IGN Rando -> PCX5"));
    setFont(police_fenetre());
    QPalette fond = palette();
    fond.setColor(QPalette::Window, fond.color(QPalette::Button));
    setPalette(fond);
    setAutoFillBackground(true);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    defilement_ = new QScrollArea(this);
    disposition->addWidget(defilement_);
    defilement_->setFrameShape(QFrame::NoFrame);
    defilement_->setFocusPolicy(Qt::NoFocus);
    defilement_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The surface keeps its computed size, so a smaller window shows scroll bars instead of
    // shrinking the controls.
    defilement_->setWidgetResizable(false);
    defilement_->viewport()->setAutoFillBackground(false);
    surface_ = new QWidget;
    surface_->setObjectName(QStringLiteral("surface"));

    // With a 16-pixel text height the scale is 16/13, so x = 8 becomes lround(9.85) = 10 and a
    // width of 161 becomes lround(198.15) = 198; at 13 pixels every value stays as designed.
    const double echelle = QFontMetrics(font()).height() / double(hauteur_texte_dessinee);
    auto placer = [&](QWidget* w, const char* nom, int x, int y, int l, int h) {
        w->setObjectName(QString::fromLatin1(nom));
        w->setGeometry(
            static_cast<int>(std::lround(x * echelle)), static_cast<int>(std::lround(y * echelle)),
            static_cast<int>(std::lround(l * echelle)), static_cast<int>(std::lround(h * echelle)));
    };
    auto bouton = [&](const char* nom, const char* legende, int x, int y, int l) {
        auto* b = new QPushButton(QString::fromUtf8(legende), surface_);
        placer(b, nom, x, y, l, 33);
        // Only buttons get the filter, which is what lets eventFilter cast its object to
        // QPushButton.
        b->installEventFilter(this);
        return b;
    };
    auto label = [&](auto* l, const char* nom, int x, int y) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
        placer(l, nom, x, y, 0, 13);
        return l;
    };
    auto edition = [&](const char* nom, int y) {
        auto* e = new QLineEdit(surface_);
        placer(e, nom, 176, y, 585, 21);
        return e;
    };

    // In the order the window creates them.
    Ostrelle = label(new TLabelLien(surface_), "Ostrelle", 576, 112);
    Ostrelle->setFont(font()); // its own copy, so its colour changes alone
    Ostrelle->setText(QStringLiteral("Ostrelle - ") + adresse_site);
    Ostrelle->adjustSize();
    termine = label(new QLabel(surface_), "termine", 176, 104);
    IGN_Rando = bouton("IGN_Rando", "&Choisir le fichier IGN Rando", 8, 8, 161);
    PCX5 = bouton("PCX5", "&Déterminer le fichier PCX5", 8, 48, 161);
    Exporter = bouton("Exporter", "&Exporter le fichier PCX5", 8, 88, 161);
    choix_IGN = edition("choix_IGN", 16);
    choix_PCX5 = edition("choix_PCX5", 56);
    Quitter = bouton("Quitter", "&Quitter", 504, 88, 57);
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->Filter = QStringLiteral("IGN Rando|*.rdn");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->Filter = QStringLiteral("PCX5 txt|*.txt");

    // The surface takes the union of its children's rectangles; QRect's right and bottom are the
    // last pixel inside, hence + 1, so at scale 1 a field at x 176 and 585 wide makes it 761 wide.
    QRect couverte;
    for (QWidget* w : surface_->findChildren<QWidget*>()) {
        couverte |= w->geometry();
    }
    surface_->resize(couverte.right() + 1, couverte.bottom() + 1);
    defilement_->setWidget(surface_);

    setTabOrder(IGN_Rando, PCX5);
    setTabOrder(PCX5, Exporter);
    setTabOrder(Exporter, choix_IGN);
    setTabOrder(choix_IGN, choix_PCX5);
    setTabOrder(choix_PCX5, Quitter);

    relier(IGN_Rando, &QPushButton::clicked, this, &TForm1::IGN_RandoClick);
    relier(PCX5, &QPushButton::clicked, this, &TForm1::PCX5Click);
    relier(Exporter, &QPushButton::clicked, this, &TForm1::ExporterClick);
    relier(Quitter, &QPushButton::clicked, this, &TForm1::QuitterClick);
    relier(Ostrelle, &TLabelLien::OnClick, this, &TForm1::OstrelleClick);
    relier(Ostrelle, &TLabelLien::OnMouseEnter, this, &TForm1::OstrelleEnter);
    relier(Ostrelle, &TLabelLien::OnMouseLeave, this, &TForm1::OstrelleLeave);

    move(coin_dessine);
    resize(taille_exterieure);
    IGN_Rando->setFocus(); // given when the window first becomes active
}

TForm1::~TForm1() {
    Form1 = nullptr;
}

void TForm1::ajuster_au_cadre() {
    // A window manager draws its frame only once the window is on screen.
    QElapsedTimer attente;
    attente.start();
    // Waits at most one second for the window to be exposed, handling events other than user input
    // in slices of up to 50 ms; with no native window the margins count as zero.
    while (windowHandle() != nullptr && !windowHandle()->isExposed() && attente.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    const QMargins cadre = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    // Frame margins of 8, 8, 31 and 8, for example, give an inner size of 769 by 126 for the outer
    // 785 by 165.
    resize(taille_exterieure.width() - cadre.left() - cadre.right(),
           taille_exterieure.height() - cadre.top() - cadre.bottom());
    move(coin_dessine);
}

bool TForm1::eventFilter(QObject* objet, QEvent* evenement) {
    // On a button, Enter presses it, and the marked letter alone, in either case,
    // presses its button. No button is a default button.
    if (evenement->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        // Return or keypad Enter, with no other modifier, clicks the focused button at once.
        if ((touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) &&
            (touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            static_cast<QPushButton*>(objet)->click();
            return true;
        }
        // One character typed with at most Shift is lower-cased and compared with the letter after
        // '&' on each button in turn; the first match is clicked with animation, so "E" or "e"
        // clicks Exporter whichever button has the focus.
        if ((touche->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier &&
            touche->text().size() == 1) {
            const QChar lettre = touche->text().at(0).toLower();
            for (QPushButton* b : {IGN_Rando, PCX5, Exporter, Quitter}) {
                const QString legende = b->text();
                const qsizetype marque = legende.indexOf(u'&');
                if (marque >= 0 && legende.at(marque + 1).toLower() == lettre) {
                    b->animateClick();
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void TForm1::IGN_RandoClick(QObject*) {
    // The side counts as not chosen while the dialog is open, and the status line is emptied.
    choix_.IGN_choisi = 0;
    termine->clear();
    termine->adjustSize();
    OpenDialog1->InitialDir = QStringLiteral("C:\\Program Files\\IGN Rando");
    OpenDialog1->Title = QStringLiteral("Choix IGN Rando");
    OpenDialog1->Execute();
    // FileName is read whatever Execute returned, and the field shows the stored path converted
    // back to text.
    choix_.fichier_IGN = chemin(OpenDialog1->FileName);
    choix_IGN->setText(texte(choix_.fichier_IGN));
    choix_.IGN_choisi = choix_.fichier_IGN.empty() ? 0 : 1;
}

void TForm1::PCX5Click(QObject*) {
    choix_.PCX5_choisi = 0;
    termine->clear();
    termine->adjustSize();
    SaveDialog1->InitialDir = QStringLiteral("C:\\Mes documents");
    SaveDialog1->Title = QStringLiteral("Fichier PCX5");
    SaveDialog1->Execute();
    // ".txt" is appended to every name, the empty one included, so the field can show ".txt" while
    // PCX5_choisi, computed from the name without it, stays 0.
    choix_.fichier_PCX5 = chemin(SaveDialog1->FileName + QStringLiteral(".txt"));
    choix_PCX5->setText(texte(choix_.fichier_PCX5));
    choix_.PCX5_choisi = SaveDialog1->FileName.isEmpty() ? 0 : 1;
}

void TForm1::ExporterClick(QObject*) {
    // etat lives for the whole conversion, and each text convertir gives it is written into
    // termine.
    etat_termine etat(*termine);
    conversion::convertir(choix_, etat);
}

void TForm1::QuitterClick(QObject*) {
    QApplication::quit();
}

void TForm1::OstrelleClick(QObject*) {
    QDesktopServices::openUrl(QUrl(adresse_site));
}

void TForm1::OstrelleEnter(QObject*) {
    QPalette p = Ostrelle->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    Ostrelle->setPalette(p);
}

void TForm1::OstrelleLeave(QObject*) {
    QPalette p = Ostrelle->palette();
    // Puts back the window's own text colour; Ostrelle has its own palette, so only the link
    // changes.
    p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    Ostrelle->setPalette(p);
}

} // namespace fenetre
