/*
 * Builds the program's single Win32 window from the shared control tables and hands its behaviour
 * to `regles`. The constructor registers the class, measures the font, creates the main window
 * (whose WM_NCCREATE stores the object pointer) and then the child controls, all scaled by the
 * text height. Subclass procedures report the link's pointer moves, focus changes and
 * accessibility requests back to the same object, and traiter_clavier applies the key rules to
 * queued keyboard messages. outils carries the rules' requests to Win32 calls. Scrolling is done
 * by hand: origine_ records how far the children are moved, and aller_a keeps it within the bars'
 * ranges.
 */
#include "TForm1.hpp"

#include "accessible.hpp"

#include "dialogue_systeme.hpp"
#include "texte_large.hpp"

#include "window/commun/titre.hpp"
#include "window/commun/touches.hpp"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

namespace fenetre {

TForm1* Form1 = nullptr;

namespace {

std::filesystem::path chemin_executable() {
    std::wstring nom(MAX_PATH, L'\0');
    for (;;) {
        // When the path does not fit, GetModuleFileNameW truncates and returns the buffer size, so
        // n below the size means the whole path was written; otherwise the buffer doubles, 260 to
        // 520, and the call is retried.
        const DWORD n = ::GetModuleFileNameW(nullptr, nom.data(), static_cast<DWORD>(nom.size()));
        if (n < nom.size()) {
            nom.resize(n);
            return nom;
        }
        nom.resize(nom.size() * 2);
    }
}

// Registers the class with `procedure` as its handler; the large and small icons come from the
// MAINICON resource, loaded with LR_SHARED so the system manages them.
void enregistrer_classe(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW classe{};
    classe.cbSize = sizeof classe;
    classe.lpfnWndProc = procedure;
    classe.hInstance = instance;
    classe.hIcon = static_cast<HICON>(
        ::LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    classe.hIconSm =
        static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON, 16, 16, LR_SHARED));
    classe.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // COLOR_BTNFACE + 1 is the Win32 convention for a system colour used as the class brush.
    classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    classe.lpszClassName = classe_TForm1;
    ::RegisterClassExW(&classe); // fails harmlessly when a second window registers it again
}

// "MS Sans Serif" 8 pt at the screen's resolution, and its text height.
HFONT creer_police(int& hauteur_texte) {
    HDC ecran = ::GetDC(nullptr);
    // Points to pixels: 8 pt at 96 dpi gives -MulDiv(8, 96, 72) = -11; the minus sign asks for the
    // character height rather than the cell height.
    const int pixels = -::MulDiv(points_police, ::GetDeviceCaps(ecran, LOGPIXELSY), 72);
    const std::wstring face = large(police_fenetre);
    HFONT police = ::CreateFontW(pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    // The font is selected into the screen DC only to read its metrics, and the previous object is
    // put back before release; tmHeight becomes the unit that control positions, sizes and scroll
    // steps are scaled by.
    HGDIOBJ avant = ::SelectObject(ecran, police);
    TEXTMETRICW mesures{};
    ::GetTextMetricsW(ecran, &mesures);
    ::SelectObject(ecran, avant);
    ::ReleaseDC(nullptr, ecran);
    hauteur_texte = mesures.tmHeight;
    return police;
}

struct genre_win32 {
    const wchar_t* classe;
    DWORD style;
    DWORD style_etendu;
};

// Labels leave the switch and share the STATIC case below.
genre_win32 genre_de(const controle& c) {
    switch (c.genre) {
    case genre_controle::bouton:
        return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case genre_controle::edition:
        return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
    case genre_controle::etiquette:
        break;
    }
    // On one line, "&" shown as it is; the link tells of clicks.
    const DWORD notifie = c.id == id_controle::Ostrelle ? SS_NOTIFY : 0;
    return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | notifie, 0};
}

// WM_KEYDOWN gives the named keys, everything else becoming autre; other messages leave f as
// default-constructed.
frappe frappe_de(const MSG& m) {
    frappe f;
    switch (m.message) {
    case WM_KEYDOWN:
        f.quoi = m.wParam == VK_RETURN   ? frappe::genre::entree
                 : m.wParam == VK_SPACE  ? frappe::genre::espace
                 : m.wParam == VK_ESCAPE ? frappe::genre::echap
                                         : frappe::genre::autre;
        // GetKeyState is negative while the key is held down.
        f.ctrl = ::GetKeyState(VK_CONTROL) < 0;
        break;
    // WM_SYSCHAR is a character typed with Alt; it falls through to record the character as
    // WM_CHAR does.
    case WM_SYSCHAR:
        f.alt = true;
        [[fallthrough]];
    case WM_CHAR:
        f.quoi = frappe::genre::caractere;
        f.caractere = static_cast<char32_t>(m.wParam);
        break;
    default:
        break;
    }
    return f;
}

} // namespace

// Carries the rules' requests to Win32 on the window it was made for; owned by that TForm1 through
// outils_, so its reference lives as long as it is used.
class TForm1::outils final : public outils_fenetre {
public:
    explicit outils(TForm1& form) : form_(form) {}

    void ecrire_texte(id_controle c, std::string_view texte) override;
    void ecrire_chemin(id_controle c, const std::filesystem::path& chemin) override;
    void colorer_lien(couleur_lien couleur) override;
    void ouvrir_adresse(std::string_view adresse) override;
    void terminer() override;
    void montrer_erreur(std::string_view texte) override;

private:
    TForm1& form_;
};

void TForm1::outils::ecrire_texte(id_controle c, std::string_view texte) {
    form_.ecrire_etiquette(c, texte);
}

// The end of the path, its file name, in view: the caret after its last character.
void TForm1::outils::ecrire_chemin(id_controle c, const std::filesystem::path& chemin) {
    HWND h = form_.controle(c);
    ::SetWindowTextW(h, chemin.c_str());
    // GetWindowTextLengthW counts UTF-16 units, the units EM_SETSEL positions use.
    const int fin = ::GetWindowTextLengthW(h);
    ::SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(fin), static_cast<LPARAM>(fin));
    ::SendMessageW(h, EM_SCROLLCARET, 0, 0);
}

void TForm1::outils::colorer_lien(couleur_lien couleur) {
    // Only the stored colour changes here; invalidating the link repaints it, and
    // WM_CTLCOLORSTATIC reads couleur_lien_ during that repaint.
    form_.couleur_lien_ = couleur;
    ::InvalidateRect(form_.controle(id_controle::Ostrelle), nullptr, TRUE);
}

// No owner, the default verb; whatever comes of it is not reported.
void TForm1::outils::ouvrir_adresse(std::string_view adresse) {
    // Goes through Ouvreur, ShellExecuteW unless replaced, with the address widened to UTF-16.
    form_.Ouvreur(nullptr, nullptr, large(adresse).c_str(), nullptr, nullptr, SW_SHOW);
}

// Posts WM_QUIT with code 0 rather than destroying the window, which goes when TForm1 is
// destroyed.
void TForm1::outils::terminer() {
    ::PostQuitMessage(0);
}

void TForm1::outils::montrer_erreur(std::string_view texte) {
    // Owned by the main window, so the box is modal over it, and titled with the name computed at
    // construction.
    form_.Presentateur(form_.fenetre_, large(texte).c_str(), form_.titre_application_.c_str(),
                       MB_OK | MB_ICONERROR);
}

// outils_ is declared before regles, so it exists when regles receives *outils_; the dialog lambda
// reads fenetre_ when a dialog is opened, not now, while it is still null.
TForm1::TForm1(HINSTANCE instance, fenetre::selection& choix)
    : outils_(std::make_unique<outils>(*this)),
      regles(choix, *outils_,
             [this](const TFileDialog& d) { return dialogue_systeme(d, fenetre_); }),
      Ouvreur(::ShellExecuteW), titre_application_([] {
          // The title comes from the executable's path; UTF-16 units are copied one for one into a
          // wstring, itself UTF-16 on Windows.
          const std::u16string t = fenetre::titre_application(chemin_executable());
          return std::wstring(t.begin(), t.end());
      }()) {
    Form1 = this;
    enregistrer_classe(instance, procedure);
    // The font comes before the window and controls, whose sizes depend on the text height it
    // measures.
    police_ = creer_police(hauteur_texte_);
    const std::wstring titre = large(titre_fenetre);
    // Where it was designed: neither centred nor placed by the system.
    ::CreateWindowExW(0, classe_TForm1, titre.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      coin_fenetre.x, coin_fenetre.y, taille_fenetre.largeur,
                      taille_fenetre.hauteur, nullptr, nullptr, instance, this);
    // CreateWindowExW passed this as the creation parameter, and `procedure` stored fenetre_ on
    // WM_NCCREATE, so the controls can now be made its children.
    creer_controles(instance);
    // The first control in tab order takes the focus when the window is first activated.
    focus_garde_ = controle(ordre_tabulation().front());
}

// DestroyWindow is skipped when WM_NCDESTROY has already cleared fenetre_; the font is deleted
// only after the controls that use it are gone.
TForm1::~TForm1() {
    if (fenetre_ != nullptr) {
        ::DestroyWindow(fenetre_);
    }
    ::DeleteObject(police_);
    Form1 = nullptr;
}

void TForm1::creer_controles(HINSTANCE instance) {
    const int h = hauteur_texte_;
    // Each control's place and size are scaled by a_l_echelle with the measured text height.
    for (const fenetre::controle& c : controles) {
        const genre_win32 g = genre_de(c);
        const std::wstring legende = large(c.legende);
        // For a child window the menu argument is its identifier, 1000 plus the id, which
        // WM_COMMAND notices carry back.
        HWND w = ::CreateWindowExW(
            g.style_etendu, g.classe, legende.c_str(), WS_CHILD | WS_VISIBLE | g.style,
            a_l_echelle(c.gauche, h), a_l_echelle(c.haut, h), a_l_echelle(c.largeur, h),
            a_l_echelle(c.hauteur, h), fenetre_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(identifiant_controle(c.id))), instance,
            nullptr);
        ::SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(police_), FALSE);
        // Stored at its id's index, so id_de can turn a handle back into an id.
        controles_[static_cast<std::size_t>(c.id)] = w;
    }
    // The dialog manager tabs in stacking order.
    for (id_controle c : ordre_tabulation()) {
        ::SetWindowPos(controle(c), HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ::SetWindowSubclass(controle(id_controle::Ostrelle), procedure_lien, 0,
                        reinterpret_cast<DWORD_PTR>(this));
    // Only controls with a role other than ordinaire or a name get the accessibility procedure;
    // the others answer WM_GETOBJECT with the default handling.
    for (const fenetre::controle& c : controles) {
        const accessibilite a = accessibilite_de(c.id);
        if (a.role != role_accessible::ordinaire || !a.nom.empty()) {
            ::SetWindowSubclass(controle(c.id), procedure_accessible, 0,
                                reinterpret_cast<DWORD_PTR>(this));
        }
    }
    // Every control in the tab order is watched for focus, so tabbing onto one scrolled out of
    // view brings it back.
    for (id_controle c : ordre_tabulation()) {
        ::SetWindowSubclass(controle(c), procedure_focus, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    // termine is marked as a live region, then both labels get their starting texts through
    // ecrire_etiquette, which sizes them to fit.
    marquer_region_vivante(controle(id_controle::termine));
    ecrire_etiquette(id_controle::Ostrelle, texte_lien());
    ecrire_etiquette(id_controle::termine, "");
}

// UpdateWindow paints at once instead of waiting for a queued WM_PAINT.
void TForm1::montrer(int affichage) {
    ::ShowWindow(fenetre_, affichage);
    ::UpdateWindow(fenetre_);
}

// The index in controles_ is the id's value; a null handle yields nothing even while unfilled
// entries are still null.
std::optional<id_controle> TForm1::id_de(HWND h) const {
    const auto place = std::find(controles_.begin(), controles_.end(), h);
    if (h == nullptr || place == controles_.end()) {
        return std::nullopt;
    }
    return static_cast<id_controle>(place - controles_.begin());
}

bool TForm1::traiter_clavier(const MSG& m) {
    // Key-up and other messages pass untouched.
    if (m.message != WM_KEYDOWN && m.message != WM_CHAR && m.message != WM_SYSCHAR) {
        return false;
    }
    const std::optional<id_controle> focus = id_de(::GetFocus());
    // Acts only when the focus is on one of the controls and the message is for this window or a
    // child of it.
    if (!focus || ::GetAncestor(m.hwnd, GA_ROOT) != fenetre_) {
        return false;
    }
    // regle_touche decides whether the key presses a button, is swallowed or is left to the
    // control.
    const effet_touche effet = regle_touche(frappe_de(m), focus);
    switch (effet.quoi) {
    case effet_touche::action::presser: {
        // Bit 30 of lParam is the previous key state, set when this message is an auto-repeat.
        const bool repetition = (m.lParam & (1L << 30)) != 0; // a held key presses once
        if (!repetition) {
            // As the dialog manager presses a button: a click notice, the focus stays.
            ::SendMessageW(fenetre_, WM_COMMAND,
                           MAKEWPARAM(identifiant_controle(*effet.bouton), BN_CLICKED),
                           reinterpret_cast<LPARAM>(controle(*effet.bouton)));
        }
        // A repeat still counts as handled, so the focused control never sees it either.
        return true;
    }
    case effet_touche::action::avaler:
        // Swallowed: no effect, and the control does not receive it.
        return true;
    case effet_touche::action::laisser:
        break;
    }
    return false;
}

// WM_NCCREATE is the first message carrying lpCreateParams, so the pointer is stored there; any
// message before it finds no pointer and gets default handling.
LRESULT CALLBACK TForm1::procedure(HWND h, UINT m, WPARAM w, LPARAM l) noexcept {
    if (m == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        form->fenetre_ = h;
        ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
    if (form == nullptr) {
        return ::DefWindowProcW(h, m, w, l);
    }
    // WM_NCDESTROY is the last message: the link is cut on both sides, so the destructor sees
    // fenetre_ null and does not destroy the window again.
    if (m == WM_NCDESTROY) {
        ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        form->fenetre_ = nullptr;
        return ::DefWindowProcW(h, m, w, l);
    }
    return form->message(m, w, l);
}

LRESULT CALLBACK TForm1::procedure_lien(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR donnees) noexcept {
    auto* form = reinterpret_cast<TForm1*>(donnees);
    // pointeur_sur_lien_ gives one entree_pointeur per visit: the first move asks for
    // WM_MOUSELEAVE, which is sent once and ends the tracking, and the leave clears the flag.
    if (m == WM_MOUSEMOVE && !form->pointeur_sur_lien_) {
        form->pointeur_sur_lien_ = true;
        TRACKMOUSEEVENT suivi{sizeof suivi, TME_LEAVE, h, 0};
        ::TrackMouseEvent(&suivi);
        form->regles.signaler(id_controle::Ostrelle, evenement::entree_pointeur);
    } else if (m == WM_MOUSELEAVE) {
        form->pointeur_sur_lien_ = false;
        form->regles.signaler(id_controle::Ostrelle, evenement::sortie_pointeur);
    } else if (m == WM_NCDESTROY) {
        ::RemoveWindowSubclass(h, procedure_lien, 0);
    }
    return ::DefSubclassProc(h, m, w, l);
}

// A control given the focus is scrolled into view, where scroll bars show.
LRESULT CALLBACK TForm1::procedure_focus(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR,
                                         DWORD_PTR donnees) noexcept {
    if (m == WM_SETFOCUS) {
        reinterpret_cast<TForm1*>(donnees)->rendre_visible(h);
    } else if (m == WM_NCDESTROY) {
        ::RemoveWindowSubclass(h, procedure_focus, 0);
    }
    return ::DefSubclassProc(h, m, w, l);
}

// Screen readers ask a control for its object; the window's rules name it.
LRESULT CALLBACK TForm1::procedure_accessible(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR,
                                              DWORD_PTR donnees) noexcept {
    auto* form = reinterpret_cast<TForm1*>(donnees);
    if (m == WM_GETOBJECT) {
        if (const auto id = form->id_de(h)) {
            // The description comes from the rules for the control's id; a link also gets a
            // default action that reports a click, as a mouse click would.
            presentation_accessible p{accessibilite_de(*id), {}};
            if (p.quoi.role == role_accessible::lien) {
                p.action_par_defaut = [form] {
                    form->regles.signaler(id_controle::Ostrelle, evenement::clic);
                };
            }
            // Zero means no object was supplied, so the message falls through to DefSubclassProc.
            if (const LRESULT r = objet_accessible(h, w, l, p); r != 0) {
                return r;
            }
        }
    } else if (m == WM_NCDESTROY) {
        ::RemoveWindowSubclass(h, procedure_accessible, 0);
    }
    return ::DefSubclassProc(h, m, w, l);
}

LRESULT TForm1::message(UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_COMMAND:
        // BN_CLICKED and the link's STN_CLICKED are both 0.
        if (HIWORD(w) == BN_CLICKED) {
            // A click from a handle outside the controls falls through to DefWindowProcW.
            if (const auto id = id_de(reinterpret_cast<HWND>(l))) {
                regles.signaler(*id, evenement::clic);
                return 0;
            }
        }
        break;
    // Static controls ask the parent for their colours: only the link, when its colour is blanc,
    // is drawn white, the rest in the window text colour, on the button face colour the class
    // brush also uses.
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(w);
        const bool blanc = reinterpret_cast<HWND>(l) == controle(id_controle::Ostrelle) &&
                           couleur_lien_ == couleur_lien::blanc;
        ::SetTextColor(dc, blanc ? RGB(255, 255, 255) : ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        // The returned brush paints the label's background; system colour brushes belong to the
        // system.
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_ACTIVATE:
        // Losing activation remembers the focused control when it is one of ours; regaining it
        // gives the focus back.
        if (LOWORD(w) == WA_INACTIVE) {
            if (id_de(::GetFocus())) {
                focus_garde_ = ::GetFocus();
            }
        } else if (focus_garde_ != nullptr) {
            ::SetFocus(focus_garde_);
        }
        // Returning without DefWindowProcW keeps the default from moving the focus to the main
        // window itself.
        return 0;
    case WM_SIZE:
        // A new client size changes the bars' pages, and the position is clamped afterwards.
        mettre_a_jour_defilement();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // LOWORD of w is the scroll request code.
        defiler(m == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(w));
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // The wheel scrolls down, Shift with it or a tilt sideways; a notch is three
        // lines of text.
        const bool horizontal = m == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(w) & MK_SHIFT) != 0;
        const int crans = GET_WHEEL_DELTA_WPARAM(w);
        // Text height 13 and one notch up (delta 120) give 120 * 3 * 13 / 120 = 39 pixels.
        const int pas = crans * 3 * hauteur_texte_ / WHEEL_DELTA;
        const int barre = horizontal ? SB_HORZ : SB_VERT;
        const LONG origine = horizontal ? origine_.x : origine_.y;
        // A positive vertical delta is a turn away from the user and scrolls up, while a positive
        // horizontal tilt means right, hence the opposite signs.
        aller_a(barre, static_cast<int>(origine) + (m == WM_MOUSEHWHEEL ? pas : -pas));
        return 0;
    }
    case WM_CLOSE:
        // Closing in any way is the terminate request; nothing can refuse it.
        outils_->terminer();
        // Returning 0 keeps DefWindowProcW from destroying the window here; TForm1's destructor
        // does it.
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE; // nothing unsaved: an installer or a log-off may close it
    case WM_ENDSESSION:
        // Asked by the system to close (an install replacing the program, a
        // log-off): the terminate request, so the program ends at once with 0.
        if (w) {
            outils_->terminer();
        }
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(fenetre_, m, w, l);
}

void TForm1::mettre_a_jour_defilement() {
    // Guarded against re-entry, since showing or hiding a bar resizes the client area and sends
    // WM_SIZE back here; skipped while the Quitter control does not exist yet, as during the main
    // window's creation.
    if (defilement_en_cours_ || controle(id_controle::Quitter) == nullptr) {
        return;
    }
    defilement_en_cours_ = true;
    // The area the controls cover, wherever they are scrolled to.
    POINT couverte{0, 0};
    // Adding origine_ turns each control's scrolled position back into its unscrolled one: a right
    // edge at 300 with origine_.x 40 covers up to 340.
    for (HWND h : controles_) {
        RECT r;
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, fenetre_, reinterpret_cast<POINT*>(&r), 2);
        couverte.x = std::max(couverte.x, r.right + origine_.x);
        couverte.y = std::max(couverte.y, r.bottom + origine_.y);
    }
    // Showing one bar narrows the client area, which may call for the other.
    for (int tour = 0; tour < 3; ++tour) {
        RECT client;
        ::GetClientRect(fenetre_, &client);
        for (int barre : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
            // nMax is the last pixel, so the range spans couverte pixels; nPage is the client's
            // extent, and a page covering the whole range hides the bar.
            info.nMax = (barre == SB_HORZ ? couverte.x : couverte.y) - 1;
            info.nPage = static_cast<UINT>(barre == SB_HORZ ? client.right : client.bottom);
            ::SetScrollInfo(fenetre_, barre, &info, TRUE);
        }
    }
    defilement_en_cours_ = false;
    // A larger client area may leave less to scroll.
    defiler(SB_HORZ, -1);
    // -1 matches no request, so defiler keeps nPos and aller_a only clamps it.
    defiler(SB_VERT, -1);
}

// Turns a scroll request into a target in pixels: a line is one text height, a page the bar's
// page, and dragging reads nTrackPos, a 32-bit position the message's 16-bit word cannot carry.
void TForm1::defiler(int barre, int demande) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(fenetre_, barre, &info);
    const int ligne = hauteur_texte_;
    int voulu = info.nPos;
    switch (demande) {
    case SB_LINEUP:
        voulu -= ligne;
        break;
    case SB_LINEDOWN:
        voulu += ligne;
        break;
    case SB_PAGEUP:
        voulu -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        voulu += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        voulu = info.nTrackPos;
        break;
    case SB_TOP:
        voulu = 0;
        break;
    case SB_BOTTOM:
        // nMax lies beyond the last page start; aller_a clamps it back.
        voulu = info.nMax;
        break;
    default:
        break;
    }
    aller_a(barre, voulu);
}

void TForm1::aller_a(int barre, int voulu) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(fenetre_, barre, &info);
    LONG& origine = barre == SB_HORZ ? origine_.x : origine_.y;
    // The furthest start is nMax - nPage + 1: 800 pixels covered (nMax 799) with a 500-pixel page
    // gives 300; a page larger than the range gives 0.
    const int plus_loin = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    voulu = std::clamp(voulu, 0, plus_loin);
    if (voulu != origine) {
        // Moving the origin from 40 to 100 gives -60: the children and the painted area shift 60
        // pixels up or left, and the uncovered strip is invalidated and erased.
        const int decalage = static_cast<int>(origine) - voulu;
        ::ScrollWindowEx(fenetre_, barre == SB_HORZ ? decalage : 0, barre == SB_VERT ? decalage : 0,
                         nullptr, nullptr, nullptr, nullptr,
                         SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        origine = voulu;
    }
    // The bar's position is set even when the origin did not move, so the thumb shows the clamped
    // value.
    info.fMask = SIF_POS;
    info.nPos = voulu;
    ::SetScrollInfo(fenetre_, barre, &info, TRUE);
}

void TForm1::rendre_visible(HWND c) {
    RECT r, client;
    ::GetWindowRect(c, &r);
    ::MapWindowPoints(nullptr, fenetre_, reinterpret_cast<POINT*>(&r), 2);
    ::GetClientRect(fenetre_, &client);
    // Its start in view first: a control wider than the area shows where it begins.
    const auto decalage = [](LONG debut, LONG fin, LONG taille) -> LONG {
        // With a client 400 wide: a control at 350..450 gives min(350, 50) = 50; one at -20..100
        // gives -20; one at 100..600 gives min(100, 200) = 100, bringing its left edge to 0.
        if (debut < 0) {
            return debut;
        }
        return fin > taille ? std::min(debut, fin - taille) : 0;
    };
    // The rectangle is in client coordinates, already shifted by scrolling, so the offset adds to
    // origine_.
    if (const LONG dx = decalage(r.left, r.right, client.right); dx != 0) {
        aller_a(SB_HORZ, static_cast<int>(origine_.x + dx));
    }
    if (const LONG dy = decalage(r.top, r.bottom, client.bottom); dy != 0) {
        aller_a(SB_VERT, static_cast<int>(origine_.y + dy));
    }
}

// A label follows its text: as wide as the text, a text height high.
void TForm1::ecrire_etiquette(id_controle c, std::string_view texte) {
    HWND h = controle(c);
    const std::wstring large_texte = large(texte);
    ::SetWindowTextW(h, large_texte.c_str());
    if (accessibilite_de(c).role == role_accessible::barre_etat) {
        annoncer_nouveau_nom(h); // the system raises nothing of its own
    }
    // DT_CALCRECT only measures, with the window's font selected and the single-line, no-prefix
    // rules the STATIC style draws with, so measure and drawing agree.
    HDC dc = ::GetDC(h);
    HGDIOBJ avant = ::SelectObject(dc, police_);
    RECT r{0, 0, 0, 0};
    ::DrawTextW(dc, large_texte.c_str(), static_cast<int>(large_texte.size()), &r,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    ::SelectObject(dc, avant);
    ::ReleaseDC(h, dc);
    ::SetWindowPos(h, nullptr, 0, 0, r.right - r.left,
                   a_l_echelle(controle_de(c).hauteur, hauteur_texte_),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A label that grows or shrinks can change the covered area, and so the scroll ranges.
    mettre_a_jour_defilement();
}

} // namespace fenetre
