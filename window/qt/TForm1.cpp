/*
 * Builds the program's one window from the control table. Each control becomes a Qt widget on a
 * scrollable surface, indexed by its id in widgets_. Clicks, link hovers and key presses are
 * passed to the formulaire regles, which acts back on the window through the outils object:
 * writing texts and paths, colouring the link, opening addresses, quitting and showing errors. Key
 * presses reach the key rules through an event filter on each tab stop. The window's outer size is
 * fixed at its first exposure, once the frame is known.
 */
#include "TForm1.hpp"

#include "accessibilite.hpp"
#include "dialogue_systeme.hpp"
#include "texte_qt.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "window/commun/touches.hpp"

namespace fenetre {

TForm1* Form1 = nullptr;

namespace {

// "MS Sans Serif" 8 pt: 11-pixel characters, 13-pixel text height. The face with
// its widths comes with the package's fonts, so that the status texts end where they
// do on Windows; a face of the same height stands in when it is missing.
QFont police() {
    // Being static, the font file is added only on the first call to police(). Its result is
    // otherwise ignored, since a missing face falls back through the substitutions below.
    static const bool chargee =
        QFontDatabase::addApplicationFont(QStringLiteral(RDN2PCX5_POLICE_FENETRE)) >= 0;
    Q_UNUSED(chargee);
    const QString face = QString::fromUtf8(police_fenetre.data(), police_fenetre.size());
    // When the face named by police_fenetre is absent, Qt tries these families in turn.
    QFont::insertSubstitutions(
        face, {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
               QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    QFont p(face);
    // A pixel size rather than a point size keeps the text height independent of the screen's
    // resolution.
    p.setPixelSize(11);
    p.setStyleHint(QFont::SansSerif);
    return p;
}

// Named before it has a parent or a text, so that accessibility, which finds the
// status line and the link by name, never meets it unnamed.
QWidget* creer(const controle& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.genre) {
    case genre_controle::bouton:
        w = new QPushButton;
        break;
    case genre_controle::edition:
        w = new QLineEdit;
        break;
    case genre_controle::etiquette:
        // Only the control with id Ostrelle becomes a clickable link label; every other label is a
        // plain QLabel.
        w = c.id == id_controle::Ostrelle ? new TLabelLien(nullptr) : new QLabel;
        break;
    }
    w->setObjectName(texte(c.nom));
    w->setParent(parent);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        b->setText(texte(c.legende));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // Plain text shows any markup characters in a status text literally, and with no wrapping
        // the text stays on one line.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
    }
    // A control with an empty accessible name keeps Qt's default one.
    if (const std::string_view nom = accessibilite_de(c.id).nom; !nom.empty()) {
        w->setAccessibleName(texte(nom));
    }
    return w;
}

frappe frappe_de(const QKeyEvent& touche) {
    frappe f;
    f.alt = touche.modifiers() & Qt::AltModifier;
    f.ctrl = touche.modifiers() & Qt::ControlModifier;
    switch (touche.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        f.quoi = frappe::genre::entree;
        break;
    case Qt::Key_Space:
        f.quoi = frappe::genre::espace;
        break;
    case Qt::Key_Escape:
        f.quoi = frappe::genre::echap;
        break;
    default:
        // Only a key producing exactly one UTF-16 unit counts as a character; an empty text or a
        // surrogate pair stays genre::autre.
        if (touche.text().size() == 1) {
            f.quoi = frappe::genre::caractere;
            f.caractere = touche.text().at(0).unicode();
        }
    }
    return f;
}

} // namespace

// The casts below are unchecked: each id the rules pass must name a widget of the expected kind.
class TForm1::outils final : public outils_fenetre {
public:
    explicit outils(TForm1& form) : form_(form) {}

    void ecrire_texte(id_controle c, std::string_view t) override {
        auto* label = static_cast<QLabel*>(form_.widget(c));
        label->setText(texte(t));
        // Since wrapping is off, the label is resized to fit its new text.
        label->adjustSize();
    }
    void ecrire_chemin(id_controle c, const std::filesystem::path& chemin) override {
        static_cast<QLineEdit*>(form_.widget(c))
            ->setText(QString::fromStdU16String(chemin.u16string()));
    }
    void colorer_lien(couleur_lien couleur) override {
        QPalette p = form_.Ostrelle->palette();
        // Any colour other than white puts back the window's ordinary text colour.
        p.setColor(QPalette::WindowText, couleur == couleur_lien::blanc
                                             ? QColor(Qt::white)
                                             : form_.palette().color(QPalette::WindowText));
        form_.Ostrelle->setPalette(p);
    }
    void ouvrir_adresse(std::string_view adresse) override {
        QDesktopServices::openUrl(QUrl(texte(adresse)));
    }
    void terminer() override { QApplication::quit(); }
    void montrer_erreur(std::string_view message) override {
        QMessageBox boite(QMessageBox::Critical, QApplication::applicationName(), texte(message),
                          QMessageBox::Ok, QApplication::activeWindow());
        boite.setObjectName("boite_erreur");
        boite.exec();
    }

private:
    TForm1& form_;
};

// outils_ is declared before regles, so it already exists when regles receives a reference to it.
// The lambda makes this window the owner of every file dialog.
TForm1::TForm1(fenetre::selection& choix)
    : outils_(std::make_unique<outils>(*this)),
      regles(choix, *outils_, [this](const TFileDialog& d) { return dialogue_systeme(d, this); }) {
    Form1 = this;
    installer_accessibilite();
    setWindowTitle(texte(titre_fenetre));
    setFont(police());
    QPalette fond = palette();
    // The window takes the button colour as its background.
    fond.setColor(QPalette::Window, fond.color(QPalette::Button));
    setPalette(fond);
    setAutoFillBackground(true);

    // With zero margins the scroll area fills the whole window.
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    defilement_ = new QScrollArea(this);
    disposition->addWidget(defilement_);
    defilement_->setFrameShape(QFrame::NoFrame);
    defilement_->setFocusPolicy(Qt::NoFocus);
    defilement_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The surface keeps its designed size, so scroll bars appear when the window is smaller; the
    // viewport does not paint, so the window's background shows through.
    defilement_->setWidgetResizable(false);
    defilement_->viewport()->setAutoFillBackground(false);
    surface_ = new QWidget;
    surface_->setObjectName(QStringLiteral("surface"));

    // Design units are scaled by the height of the font actually obtained, so the layout follows a
    // substituted face.
    const int hauteur = QFontMetrics(font()).height();
    for (const controle& c : controles) {
        QWidget* w = creer(c, surface_);
        w->setGeometry(a_l_echelle(c.gauche, hauteur), a_l_echelle(c.haut, hauteur),
                       a_l_echelle(c.largeur, hauteur), a_l_echelle(c.hauteur, hauteur));
        // Only tab stops get the filter, so only their key presses go through regle_touche.
        if (c.ordre_tab >= 0) {
            w->installEventFilter(this);
        }
        // Each widget is stored at the value of its id, which widget() relies on.
        widgets_[static_cast<std::size_t>(c.id)] = w;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            QObject::connect(b, &QPushButton::clicked, this,
                             [this, id = c.id] { regles.signaler(id, evenement::clic); });
        }
    }
    // These casts rely on the table giving each id the matching kind of control.
    IGN_Rando = static_cast<QPushButton*>(widget(id_controle::IGN_Rando));
    PCX5 = static_cast<QPushButton*>(widget(id_controle::PCX5));
    Exporter = static_cast<QPushButton*>(widget(id_controle::Exporter));
    Quitter = static_cast<QPushButton*>(widget(id_controle::Quitter));
    Ostrelle = static_cast<TLabelLien*>(widget(id_controle::Ostrelle));
    termine = static_cast<QLabel*>(widget(id_controle::termine));
    choix_IGN = static_cast<QLineEdit*>(widget(id_controle::choix_IGN));
    choix_PCX5 = static_cast<QLineEdit*>(widget(id_controle::choix_PCX5));

    Ostrelle->setFont(font()); // its own copy, so its colour changes alone
    Ostrelle->setText(texte(texte_lien()));
    Ostrelle->adjustSize();
    // Makes, for each event, a slot that reports it to the rules under the link's id.
    auto signaler = [this](evenement e) {
        return [this, e] { regles.signaler(id_controle::Ostrelle, e); };
    };
    QObject::connect(Ostrelle, &TLabelLien::OnClick, this, signaler(evenement::clic));
    QObject::connect(Ostrelle, &TLabelLien::OnMouseEnter, this,
                     signaler(evenement::entree_pointeur));
    QObject::connect(Ostrelle, &TLabelLien::OnMouseLeave, this,
                     signaler(evenement::sortie_pointeur));

    QRect couverte;
    for (QWidget* w : widgets_) {
        couverte |= w->geometry();
    }
    // The surface reaches the right and bottom edges of the union of all controls while keeping
    // its origin at 0, 0: a rightmost edge at 299 gives a width of 300.
    surface_->resize(couverte.right() + 1, couverte.bottom() + 1);
    defilement_->setWidget(surface_);

    // Consecutive pairs chain the order: for A, B, C this sets A before B, then B before C.
    const std::vector<id_controle> ordre = ordre_tabulation();
    for (std::size_t i = 0; i + 1 < ordre.size(); ++i) {
        setTabOrder(widget(ordre[i]), widget(ordre[i + 1]));
    }

    // These are a provisional place and size; ajuster_au_cadre corrects them once the frame
    // margins are known.
    move(coin_fenetre.x, coin_fenetre.y);
    resize(taille_fenetre.largeur, taille_fenetre.hauteur);
    // ordre.front() requires at least one tab stop.
    widget(ordre.front())->setFocus(); // given when the window first becomes active
}

TForm1::~TForm1() {
    Form1 = nullptr;
}

// A window manager draws its frame only once the window is on screen: the window
// takes its designed place and outer size when it is first exposed, from inside the
// event loop, so that nothing runs the loop before it has started.
void TForm1::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // The filter is installed on the native window only once, on the first show that has one.
    if (!cadre_attendu_ && windowHandle() != nullptr) {
        cadre_attendu_ = true;
        windowHandle()->installEventFilter(this);
    }
}

void TForm1::ajuster_au_cadre() {
    // With a designed 400 x 300, side frames of 8, a top of 30 and a bottom of 8, the inside
    // becomes 384 x 262.
    const QMargins cadre = windowHandle()->frameMargins();
    resize(taille_fenetre.largeur - cadre.left() - cadre.right(),
           taille_fenetre.hauteur - cadre.top() - cadre.bottom());
    move(coin_fenetre.x, coin_fenetre.y);
}

bool TForm1::eventFilter(QObject* objet, QEvent* evenement) {
    // Events of the native window are never consumed. Removing the filter at the first exposure
    // makes the adjustment run only once.
    if (objet == windowHandle()) {
        if (evenement->type() == QEvent::Expose && windowHandle()->isExposed()) {
            windowHandle()->removeEventFilter(this);
            ajuster_au_cadre();
        }
        return false;
    }
    if (evenement->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(objet, evenement);
    }
    // The filter sits only on controls, so objet is found, and its position in widgets_ is its id.
    const auto place = std::find(widgets_.begin(), widgets_.end(), objet);
    const auto focus = static_cast<id_controle>(place - widgets_.begin());
    const effet_touche effet = regle_touche(frappe_de(*static_cast<QKeyEvent*>(evenement)), focus);
    switch (effet.quoi) {
    case effet_touche::action::presser:
        // animateClick would leave a focused button down for Space's release to click again.
        if (*effet.bouton == focus) {
            static_cast<QPushButton*>(widget(focus))->click();
        } else {
            // A button other than the focused one shows a brief press before it clicks.
            static_cast<QPushButton*>(widget(*effet.bouton))->animateClick();
        }
        return true;
    case effet_touche::action::avaler:
        // An action of avaler consumes the key without doing anything.
        return true;
    case effet_touche::action::laisser:
        break;
    }
    // An action of laisser leaves the key to Qt's ordinary handling.
    return QWidget::eventFilter(objet, evenement);
}

} // namespace fenetre
