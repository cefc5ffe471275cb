// The Win32 window in-process, under the dialog manager and the real message loop.
#include "window/commun/icone_ico.hpp"
#include "window/win32/TForm1.hpp"
#include "window/win32/boucle.hpp"
#include "window/win32/dialogue_systeme.hpp"
#include "window/win32/texte_large.hpp"

#include "tests/outils.hpp"

#include "lecture_msaa.hpp"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>

namespace {

using namespace fenetre;
namespace fs = std::filesystem;

// Asks for the length first and allocates one extra character for the terminator GetWindowTextW
// writes, then shrinks to the count actually copied, so the result carries no trailing nul and an
// empty control yields an empty string.
std::wstring texte_de(HWND h) {
    std::wstring t(static_cast<std::size_t>(::GetWindowTextLengthW(h)) + 1, L'\0');
    t.resize(static_cast<std::size_t>(::GetWindowTextW(h, t.data(), static_cast<int>(t.size()))));
    return t;
}

std::wstring classe_de(HWND h) {
    // Zero-initialised so a failed call still returns an empty name; longer class names are cut at
    // 64 characters, which is enough for "Button", "Edit" and "Static".
    wchar_t nom[64] = {};
    ::GetClassNameW(h, nom, 64);
    return nom;
}

// One call of the form's Presentateur hook, that is, one message box the form asked to show: owner
// window, text, caption and MB_ flags.
struct boite {
    HWND proprietaire;
    std::wstring texte, titre;
    UINT genre;
};

// One call of the Ouvreur hook made in place of a shell open: verb, parameters and directory are
// kept only as present or null, the file as text, with the show command.
struct ouverture {
    HWND proprietaire;
    bool verbe, parametres, dossier;
    std::wstring adresse;
    INT affichage;
};

// Builds a real TForm1 for each test and routes its file dialogs, message boxes and shell opens to
// lambdas that record into the fields below, so tests drive the window by messages and then read
// what it attempted.
class FenetreWin32 : public testing::Test {
protected:
    // Passed to the form's constructor; ChoixPuisConversion reads PCX5_choisi from it after a
    // cancelled save dialog and expects 0.
    fenetre::selection choix;
    std::unique_ptr<TForm1> form;
    // Answers for the next file dialogs, open or save alike, consumed from the front one per
    // dialog; nullopt stands for Cancel, and once the queue is empty every further dialog is
    // cancelled.
    std::deque<std::optional<fs::path>> reponses;
    // Title of each dialog shown since the last presse(), which uses it to tell which button was
    // pressed.
    std::vector<std::string> dialogues_vus;
    std::vector<boite> boites;
    std::vector<ouverture> ouvertures;
    // Set by pomper when traiter_en_attente returns 0, read and reset by presse().
    bool fin_demandee = false;

    // The hooks are installed before montrer so nothing the window does while showing can reach
    // real dialogs; foreground and pomper then settle focus and the first paint before each test
    // starts.
    void SetUp() override {
        form = std::make_unique<TForm1>(::GetModuleHandleW(nullptr), choix);
        auto executeur = [this](const TFileDialog& d) {
            dialogues_vus.push_back(d.Title);
            // The front is copied before pop_front destroys it; an empty queue gives nullopt, so
            // unscripted dialogs behave as cancelled.
            auto r = reponses.empty() ? std::nullopt : reponses.front();
            if (!reponses.empty()) {
                reponses.pop_front();
            }
            return r;
        };
        form->regles.OpenDialog1.Executeur = executeur;
        form->regles.SaveDialog1.Executeur = executeur;
        // Always answers IDOK, so an error box never blocks and the test carries on after it.
        form->Presentateur = [this](HWND h, LPCWSTR t, LPCWSTR c, UINT g) {
            boites.push_back({h, t, c, g});
            return IDOK;
        };
        // Arguments arrive in ShellExecuteW order (owner, verb, file, parameters, directory, show)
        // but the braces follow the struct's field order, which is why f comes after d. 42 is
        // above 32, the ShellExecute convention for success.
        form->Ouvreur = [this](HWND h, LPCWSTR v, LPCWSTR f, LPCWSTR p, LPCWSTR d, INT s) {
            ouvertures.push_back({h, v != nullptr, p != nullptr, d != nullptr, f, s});
            return reinterpret_cast<HINSTANCE>(42);
        };
        form->montrer(SW_SHOWNORMAL);
        ::SetForegroundWindow(form->Handle());
        pomper();
    }
    // Resetting the pointer is what destroys the window; QuitterEtFermerTerminentAvecZero checks
    // that the handle dies and Form1 clears only at this point.
    void TearDown() override { form.reset(); }

    HWND h(id_controle c) const { return form->controle(c); }

    // Lets the queued messages, the display's included, be handled.
    void pomper() {
        // Five passes with a 10 ms sleep between them give messages posted by earlier handlers,
        // such as focus or repaint, a chance to arrive and run as well.
        for (int i = 0; i < 5; ++i) {
            // The fixture treats a zero return as an end being asked for; presse() reports that
            // flag as the Quitter button.
            if (traiter_en_attente(*form) == 0) {
                fin_demandee = true;
            }
            ::Sleep(10);
        }
    }

    RECT place(HWND c) const {
        // Converts the control's screen rectangle into the form's client coordinates by mapping
        // its two corners, so a control scrolled out of view gets negative coordinates.
        RECT r;
        ::GetWindowRect(c, &r);
        ::MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    void cliquer(id_controle c) {
        ::SendMessageW(h(c), BM_CLICK, 0, 0);
        pomper();
    }

    COLORREF couleur_texte(id_controle c) {
        // Has the form's WM_CTLCOLORSTATIC handler prepare a memory DC as it would for painting
        // that control, then reads the text colour it chose.
        HDC dc = ::CreateCompatibleDC(nullptr);
        ::SendMessageW(form->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(h(c)));
        const COLORREF couleur = ::GetTextColor(dc);
        ::DeleteDC(dc);
        return couleur;
    }

    // Which button the last keys pressed, told by what its handler did.
    std::string presse() {
        // Checked in priority order: a dialog title wins over status text, which wins over the
        // quit flag, so a button that opens a dialog is never taken for Exporter.
        std::string qui;
        if (!dialogues_vus.empty()) {
            // The open dialog titled "Choix IGN Rando" means the IGN_Rando button; any other title
            // can only have come from the save dialog of PCX5.
            qui = dialogues_vus.back() == "Choix IGN Rando" ? "IGN_Rando" : "PCX5";
        } else if (!texte_de(h(id_controle::termine)).empty()) {
            qui = "Exporter";
        } else if (fin_demandee) {
            qui = "Quitter";
        }
        // All three signals are cleared, status text included, so each table case in Touches
        // starts from nothing.
        dialogues_vus.clear();
        fin_demandee = false;
        ::SetWindowTextW(h(id_controle::termine), L"");
        return qui;
    }
};

TEST_F(FenetreWin32, GeometrieTextesEtStyles) {
    // Height of the form's text, the scale that a_l_echelle applies to the designed numbers; 13 is
    // the height at which the design is used unscaled.
    const int hauteur = form->hauteur_texte();
    HDC ecran = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(ecran, LOGPIXELSY);
    ::ReleaseDC(nullptr, ecran);
    // Lets a run launched at a given DPI assert it, so a run meant for a high DPI cannot silently
    // pass at 96.
    if (const char* attendu = std::getenv("RDN2PCX5_DPI_ATTENDU")) {
        ASSERT_EQ(dpi, std::atoi(attendu));
    }
    if (dpi == 96) {
        EXPECT_EQ(hauteur, 13); // "MS Sans Serif" 8 pt
    } else {
        // At other DPIs only a larger height is required, since the exact value depends on how the
        // font renders.
        EXPECT_GT(hauteur, 13) << dpi;
    }

    RECT r;
    ::GetWindowRect(form->Handle(), &r);
    // The outer rectangle stays at the designed place and size whatever the DPI; larger text is
    // handled by the scroll bars checked below.
    EXPECT_EQ(r.left, 280);
    EXPECT_EQ(r.top, 119);
    EXPECT_EQ(r.right - r.left, 785);
    EXPECT_EQ(r.bottom - r.top, 165);
    EXPECT_EQ(texte_de(form->Handle()), L" IGN Rando -> PCX5");
    const LONG style = ::GetWindowLongW(form->Handle(), GWL_STYLE);
    for (LONG bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX}) {
        EXPECT_EQ(style & bit, bit);
    }
    // Scaled up, the controls no longer fit the designed outer size.
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), hauteur == 13 ? 0 : WS_HSCROLL | WS_VSCROLL);
    // Prints which DPI branch ran, as a record in the test log.
    std::printf("%d ppp : hauteur de texte %d\n", dpi, hauteur);
    EXPECT_NE(::GetClassLongPtrW(form->Handle(), GCLP_HICON), 0); // MAINICON
    EXPECT_NE(::GetClassLongPtrW(form->Handle(), GCLP_HICONSM), 0);
    // A class background given as a system colour index plus one is the Win32 convention for using
    // that colour as the brush.
    EXPECT_EQ(::GetClassLongPtrW(form->Handle(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

    // The first button's font is the reference; every control must return that very handle.
    const auto police = ::SendMessageW(h(id_controle::IGN_Rando), WM_GETFONT, 0, 0);
    EXPECT_NE(police, 0);
    // Each entry of the design table is checked against the measured geometry scaled by the text
    // height; an entry with largeur 0 has its width left unchecked.
    for (const controle& c : controles) {
        SCOPED_TRACE(std::string(c.nom));
        HWND w = h(c.id);
        const RECT p = place(w);
        EXPECT_EQ(p.left, a_l_echelle(c.gauche, hauteur));
        EXPECT_EQ(p.top, a_l_echelle(c.haut, hauteur));
        EXPECT_EQ(p.bottom - p.top, a_l_echelle(c.hauteur, hauteur));
        if (c.largeur != 0) {
            EXPECT_EQ(p.right - p.left, a_l_echelle(c.largeur, hauteur));
        }
        EXPECT_EQ(::SendMessageW(w, WM_GETFONT, 0, 0), police);
        const LONG s = ::GetWindowLongW(w, GWL_STYLE);
        EXPECT_TRUE(::IsWindowVisible(w) && ::IsWindowEnabled(w));
        // A control has WS_TABSTOP exactly when its ordre_tab is zero or more; a negative value
        // keeps it out of the Tab cycle.
        EXPECT_EQ((s & WS_TABSTOP) != 0, c.ordre_tab >= 0);
        switch (c.genre) {
        case genre_controle::bouton:
            EXPECT_EQ(classe_de(w), L"Button");
            EXPECT_EQ(s & BS_TYPEMASK, BS_PUSHBUTTON); // never the default button
            EXPECT_EQ(texte_de(w), large(c.legende));
            break;
        case genre_controle::edition:
            EXPECT_EQ(classe_de(w), L"Edit");
            EXPECT_NE(::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
            EXPECT_EQ(s & ES_READONLY, 0);
            EXPECT_EQ(texte_de(w), L"");
            break;
        case genre_controle::etiquette:
            EXPECT_EQ(classe_de(w), L"Static");
            EXPECT_EQ(s & SS_TYPEMASK, SS_LEFTNOWORDWRAP); // one line
            break;
        }
    }
    EXPECT_EQ(texte_de(h(id_controle::Ostrelle)), L"Ostrelle - https://www.example.com/");
    // The link's width is not compared with the table here, only required to be more than zero.
    EXPECT_GT(place(h(id_controle::Ostrelle)).right, place(h(id_controle::Ostrelle)).left);
    EXPECT_EQ(texte_de(h(id_controle::termine)), L"");
    // After SetUp the focus is on the first button of the Tab order.
    EXPECT_EQ(::GetFocus(), h(id_controle::IGN_Rando));
}

TEST_F(FenetreWin32, AncrageEtDefilement) {
    // Reference position of Quitter at the designed size, before any resize or scroll.
    const RECT quitter = place(h(id_controle::Quitter));
    ::SetWindowPos(form->Handle(), nullptr, 0, 0, 1200, 500, SWP_NOMOVE | SWP_NOZORDER);
    pomper();
    // Growing the window leaves the control where it was, so it is not anchored to the right or
    // bottom edge.
    EXPECT_EQ(place(h(id_controle::Quitter)).left, quitter.left);
    EXPECT_EQ(place(h(id_controle::Quitter)).top, quitter.top);
    EXPECT_EQ(::GetWindowLongW(form->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);

    ::SetWindowPos(form->Handle(), nullptr, 0, 0, 400, 80, SWP_NOMOVE | SWP_NOZORDER);
    pomper();
    const LONG style = ::GetWindowLongW(form->Handle(), GWL_STYLE);
    // At 400 by 80 the controls no longer fit, so both bars appear.
    EXPECT_NE(style & WS_HSCROLL, 0);
    EXPECT_NE(style & WS_VSCROLL, 0);
    ::SendMessageW(form->Handle(), WM_HSCROLL, SB_PAGEDOWN, 0);
    // Scrolling right moves the children left in client coordinates, hence a smaller left.
    EXPECT_LT(place(h(id_controle::Quitter)).left, quitter.left);
    ::SendMessageW(form->Handle(), WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(place(h(id_controle::Quitter)).left, quitter.left);

    ::SendMessageW(form->Handle(), WM_HSCROLL, SB_BOTTOM, 0);
    ::SetWindowPos(form->Handle(), nullptr, 0, 0, 1200, 500, SWP_NOMOVE | SWP_NOZORDER);
    pomper(); // room enough again: everything back where it was designed
    // Even though the view was scrolled to its far end before the enlargement, once the scroll
    // range disappears the offset returns to zero.
    EXPECT_EQ(place(h(id_controle::Quitter)).left, quitter.left);
    EXPECT_EQ(::GetWindowLongW(form->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}

TEST_F(FenetreWin32, TabulationParLeGestionnaireDeDialogue) {
    // Control ids in Tab order; the first one is where SetUp leaves the focus.
    const std::vector<id_controle> ordre = ordre_tabulation();
    ASSERT_EQ(::GetFocus(), h(ordre.front()));
    ::SetWindowTextW(h(id_controle::choix_IGN), L"du texte");
    // Runs once per control so the last step wraps around: with five controls, tour 5 gives index
    // 0, back to the first.
    for (std::size_t tour = 1; tour <= ordre.size(); ++tour) {
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        pomper();
        ASSERT_EQ(::GetFocus(), h(ordre[tour % ordre.size()])) << tour;
        if (ordre[tour % ordre.size()] == id_controle::choix_IGN) {
            DWORD debut = 1, fin = 0;
            ::SendMessageW(::GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&debut),
                           reinterpret_cast<LPARAM>(&fin));
            EXPECT_EQ(debut, 0u);
            EXPECT_EQ(fin, 8u); // keyboard entry selects the whole text
        }
    }
    // Shift+Tab is simulated through the thread's keyboard state, since a posted WM_KEYDOWN
    // carries no modifiers and Shift is read from that state.
    BYTE touches[256];
    ::GetKeyboardState(touches);
    touches[VK_SHIFT] = 0x80;
    ::SetKeyboardState(touches);
    // Counts down from the last index to 0: from the first control, Shift+Tab wraps to the last,
    // and the loop ends back on the first.
    for (std::size_t tour = ordre.size(); tour-- > 0;) {
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        pomper();
        ASSERT_EQ(::GetFocus(), h(ordre[tour])) << tour;
    }
    // The keyboard state persists for the thread, so Shift must be released or later tests would
    // see it held.
    touches[VK_SHIFT] = 0;
    ::SetKeyboardState(touches);
    // Moving the focus by Tab must press no button.
    EXPECT_EQ(presse(), "");
}

TEST_F(FenetreWin32, Touches) {
    // One keyboard case: where the focus is, the message posted, its key, what presse() must
    // report and what an edit box must contain afterwards.
    struct cas {
        const char* nom;
        id_controle focus;
        UINT message;
        WPARAM touche;
        const char* presse;
        const wchar_t* tape;
    };
    using id = id_controle;
    const cas table[] = {
        {"Alt+C depuis une zone", id::choix_IGN, WM_SYSCHAR, 'c', "IGN_Rando", L""},
        {"Alt+D depuis Quitter", id::Quitter, WM_SYSCHAR, 'd', "PCX5", L""},
        {"Alt+E depuis une zone", id::choix_PCX5, WM_SYSCHAR, 'E', "Exporter", L""},
        {"Alt+Q depuis IGN_Rando", id::IGN_Rando, WM_SYSCHAR, 'q', "Quitter", L""},
        {"e sur un bouton", id::IGN_Rando, WM_CHAR, 'e', "Exporter", L""},
        {"D majuscule sur un bouton", id::Exporter, WM_CHAR, 'D', "PCX5", L""},
        {"c sur Quitter", id::Quitter, WM_CHAR, 'c', "IGN_Rando", L""},
        {"q sur Exporter", id::Exporter, WM_CHAR, 'q', "Quitter", L""},
        {"e dans une zone", id::choix_IGN, WM_CHAR, 'e', "", L"e"},
        {"Q dans une zone", id::choix_PCX5, WM_CHAR, 'Q', "", L"Q"},
        {"Entrée sur Exporter", id::Exporter, WM_KEYDOWN, VK_RETURN, "Exporter", L""},
        {"Espace sur PCX5", id::PCX5, WM_KEYDOWN, VK_SPACE, "PCX5", L""},
        {"Entrée dans une zone", id::choix_IGN, WM_KEYDOWN, VK_RETURN, "", L""},
        {"Échap sur un bouton", id::Exporter, WM_KEYDOWN, VK_ESCAPE, "", L""},
        {"Échap dans une zone", id::choix_PCX5, WM_KEYDOWN, VK_ESCAPE, "", L""},
        {"lettre sans bouton", id::Exporter, WM_CHAR, 'x', "", L""},
    };
    // Both edit boxes are emptied and the focus is placed before every case, so earlier cases
    // leave no text behind.
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        ::SetWindowTextW(h(id::choix_IGN), L"");
        ::SetWindowTextW(h(id::choix_PCX5), L"");
        ::SetFocus(h(c.focus));
        ASSERT_EQ(::GetFocus(), h(c.focus));
        ::PostMessageW(h(c.focus), c.message, c.touche, c.message == WM_SYSCHAR ? 1 << 29 : 1);
        pomper();
        EXPECT_EQ(presse(), c.presse);
        // Typed text is only meaningful for edit boxes; on buttons only the press is checked.
        if (controle_de(c.focus).genre == genre_controle::edition) {
            EXPECT_EQ(texte_de(h(c.focus)), c.tape);
        }
        EXPECT_EQ(::GetFocus(), h(c.focus)); // a pressed button does not take the focus
    }
    // A held key presses its button once.
    ::SetFocus(h(id::Exporter));
    ::PostMessageW(h(id::Exporter), WM_KEYDOWN, VK_RETURN, 1 | (1 << 30));
    pomper();
    EXPECT_EQ(presse(), "");
    // The held key must not have reached any action that opens a message box.
    EXPECT_TRUE(boites.empty());
}

TEST_F(FenetreWin32, LienCouleursPointeurEtAdresse) {
    // The link's normal colour is the system window-text colour, read here as the reference.
    const COLORREF texte = ::GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(couleur_texte(id_controle::Ostrelle), texte);
    // The link keeps the plain arrow cursor of its class.
    EXPECT_EQ(::GetClassLongPtrW(h(id_controle::Ostrelle), GCLP_HCURSOR),
              reinterpret_cast<LONG_PTR>(::LoadCursorW(nullptr, IDC_ARROW)));
    ::SendMessageW(h(id_controle::Ostrelle), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    // A mouse move over the link switches it to its hover colour; the status line, painted by the
    // same handler, keeps the normal colour.
    EXPECT_EQ(couleur_texte(id_controle::Ostrelle), RGB(255, 255, 255));
    EXPECT_EQ(couleur_texte(id_controle::termine), texte); // the link's colour alone
    ::SendMessageW(h(id_controle::Ostrelle), WM_MOUSEMOVE, 0, MAKELPARAM(5, 3));
    // A second move inside the link keeps the hover colour rather than toggling it.
    EXPECT_EQ(couleur_texte(id_controle::Ostrelle), RGB(255, 255, 255));
    ::SendMessageW(h(id_controle::Ostrelle), WM_MOUSELEAVE, 0, 0);
    // Leaving restores the normal colour.
    EXPECT_EQ(couleur_texte(id_controle::Ostrelle), texte);

    ::SendMessageW(h(id_controle::Ostrelle), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::SendMessageW(h(id_controle::Ostrelle), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    // A click is a down and an up at the same point; pomper runs whatever the handler posts.
    pomper();
    ASSERT_EQ(ouvertures.size(), 1u);
    EXPECT_EQ(ouvertures[0].proprietaire, nullptr);
    // No verb, parameters or folder: the shell's default action on the address, with no owner
    // window.
    EXPECT_FALSE(ouvertures[0].verbe || ouvertures[0].parametres || ouvertures[0].dossier);
    EXPECT_EQ(ouvertures[0].adresse, L"https://www.example.com/");
    EXPECT_EQ(ouvertures[0].affichage, SW_SHOW);
    EXPECT_TRUE(boites.empty());
    // Opening the link writes nothing to the status line.
    EXPECT_EQ(texte_de(h(id_controle::termine)), L"");
}

// With scroll bars (a small window, or the designed size at 144 dpi): the focused
// control comes into view, the wheel scrolls down, Shift with it sideways.
TEST_F(FenetreWin32, FocusEtMoletteDansLeDefilement) {
    ::SetWindowPos(form->Handle(), nullptr, 0, 0, 400, 90, SWP_NOMOVE | SWP_NOZORDER);
    pomper();
    RECT client;
    ::GetClientRect(form->Handle(), &client);
    // A control counts as visible only when its whole rectangle lies inside the client area.
    const auto visible = [&](id_controle c) {
        const RECT r = place(h(c));
        return r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom;
    };
    // Quitter must start out of view, or the focus loop below would prove nothing.
    ASSERT_FALSE(visible(id_controle::Quitter));
    // Moving from the far Quitter back to the first button makes the view scroll in both
    // directions.
    for (id_controle c : {id_controle::Quitter, id_controle::Exporter, id_controle::IGN_Rando}) {
        ::SetFocus(h(c));
        pomper();
        EXPECT_TRUE(visible(c)) << identifiant_controle(c);
    }

    ::SendMessageW(form->Handle(), WM_VSCROLL, SB_TOP, 0);
    ::SendMessageW(form->Handle(), WM_HSCROLL, SB_TOP, 0);
    // Both scroll positions are reset so the wheel steps start from a known origin.
    const RECT avant = place(h(id_controle::Exporter));
    ::SendMessageW(form->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    const RECT apres_molette = place(h(id_controle::Exporter));
    // A negative delta scrolls down, so the content moves up and its top decreases.
    EXPECT_LT(apres_molette.top, avant.top);
    EXPECT_EQ(apres_molette.left, avant.left);
    ::SendMessageW(form->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, -WHEEL_DELTA), 0);
    const RECT apres_maj = place(h(id_controle::Exporter));
    // With MK_SHIFT in the low word the same wheel step scrolls sideways and leaves the vertical
    // position alone.
    EXPECT_LT(apres_maj.left, avant.left);
    EXPECT_EQ(apres_maj.top, apres_molette.top);
    ::SendMessageW(form->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 10 * WHEEL_DELTA), 0);
    // Ten notches up cannot go past the top, so the position clamps back to where it started.
    EXPECT_EQ(place(h(id_controle::Exporter)).top, avant.top);
}

// After a pick the end of a long path, the file name, is in view.
TEST_F(FenetreWin32, FinDuCheminEnVue) {
    const fs::path longue =
        fs::path(L"C:\\") / std::wstring(150, L'd') / L"sous dossier" / L"parcours du lac.rdn";
    reponses = {longue};
    cliquer(id_controle::IGN_Rando);
    HWND boite = h(id_controle::choix_IGN);
    ASSERT_EQ(texte_de(boite), longue.wstring());
    // Index of the last character, the file name's end.
    const int dernier = ::GetWindowTextLengthW(boite) - 1;
    const LRESULT position = ::SendMessageW(boite, EM_POSFROMCHAR, static_cast<WPARAM>(dernier), 0);
    RECT client;
    ::GetClientRect(boite, &client);
    EXPECT_NE(position, -1);
    // The packed coordinate is cast to short so a character scrolled off to the left keeps its
    // negative x.
    const int x = static_cast<short>(LOWORD(position));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, client.right);
    EXPECT_GT(::SendMessageW(boite, EM_GETFIRSTVISIBLELINE, 0, 0), 0); // its start out of view
}

TEST_F(FenetreWin32, ChoixPuisConversion) {
    outils::dossier_temporaire dossier;
    // A file name with accented letters, written as UTF-8 so the conversion is exercised on a
    // non-ASCII path.
    const fs::path route = dossier / fs::path(u8"parcours été.rdn");
    const std::string octets = outils::lire_octets(fs::path(RDN2PCX5_DONNEES) / "boucle.rdn");
    outils::ecrire_octets(route, octets);

    cliquer(id_controle::Exporter);
    EXPECT_EQ(texte_de(h(id_controle::termine)),
              L"Problème : Fichier IGN Rando et/ou Fichier PCX5 non spécifié(s)");
    // Used in order: cancel the open dialog, cancel the save dialog, then the route and an output
    // name without extension.
    reponses = {std::nullopt, std::nullopt, route, dossier / "trace"};
    cliquer(id_controle::IGN_Rando); // cancelled, nothing before
    EXPECT_EQ(texte_de(h(id_controle::termine)), L"");
    EXPECT_EQ(::GetWindowLongW(h(id_controle::termine), GWL_STYLE) & WS_VISIBLE, WS_VISIBLE);
    EXPECT_EQ(texte_de(h(id_controle::choix_IGN)), L"");
    cliquer(id_controle::PCX5); // cancelled, nothing before
    // A cancelled save still shows the bare extension in the box.
    EXPECT_EQ(texte_de(h(id_controle::choix_PCX5)), L".txt");
    EXPECT_EQ(choix.PCX5_choisi, 0);
    cliquer(id_controle::IGN_Rando);
    cliquer(id_controle::PCX5);
    EXPECT_EQ(texte_de(h(id_controle::choix_IGN)), route.wstring());
    // The form adds ".txt" to the name the save dialog returned.
    EXPECT_EQ(texte_de(h(id_controle::choix_PCX5)), (dossier / "trace.txt").wstring());
    ::SetWindowTextW(h(id_controle::choix_PCX5), L"ailleurs"); // never read back
    // Run twice to show that a second export over the existing output gives the same bytes and the
    // same status.
    for (int fois = 0; fois < 2; ++fois) {
        cliquer(id_controle::Exporter);
        EXPECT_EQ(texte_de(h(id_controle::termine)), L"Conversion terminée");
        const RECT p = place(h(id_controle::termine));
        // The status line starts at 176 design units, scaled by the text height.
        EXPECT_EQ(p.left, a_l_echelle(176, form->hauteur_texte()));
        EXPECT_GT(p.right - p.left, 50);
        EXPECT_EQ(outils::lire_octets(dossier / "trace.txt"),
                  outils::lire_octets(fs::path(RDN2PCX5_DONNEES) / "boucle.txt"));
    }
    // The input file is left untouched by the conversion.
    EXPECT_EQ(outils::lire_octets(route), octets);
    EXPECT_TRUE(boites.empty());
}

TEST_F(FenetreWin32, BoiteDErreurPuisLaFenetreContinue) {
    outils::dossier_temporaire dossier;
    const fs::path route = dossier / "r.rdn";
    const std::string octets = outils::lire_octets(fs::path(RDN2PCX5_DONNEES) / "boucle.rdn");
    outils::ecrire_octets(route, octets);
    // The output folder does not exist, so the export must fail without creating it.
    reponses = {route, dossier / "absent" / "trace", route};
    cliquer(id_controle::IGN_Rando);
    cliquer(id_controle::PCX5);
    cliquer(id_controle::Exporter);
    // Exactly one error box, owned by the form.
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].proprietaire, form->Handle());
    EXPECT_EQ(boites[0].texte, L"Nom de fichier incorrect.");
    EXPECT_EQ(boites[0].titre, L"tests_fenetre_win32"); // the application title
    EXPECT_EQ(boites[0].genre, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(texte_de(h(id_controle::termine)), L""); // as before the run
    // The failed run creates no folder.
    EXPECT_FALSE(fs::exists(dossier / "absent"));

    // The route itself as output (the save dialog adds ".txt", so name it so).
    const fs::path meme = dossier / "r.rdn.txt";
    outils::ecrire_octets(meme, octets);
    // The save dialog adds ".txt", so the output becomes r.rdn.txt, the very file chosen as input.
    reponses = {meme, dossier / "r.rdn"};
    cliquer(id_controle::IGN_Rando);
    cliquer(id_controle::PCX5);
    cliquer(id_controle::Exporter);
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_EQ(boites[1].texte, L"Erreur E/S 32.");
    // Both files keep their original bytes after the failed run.
    EXPECT_EQ(outils::lire_octets(meme), octets);
    EXPECT_EQ(outils::lire_octets(route), octets);

    // After two errors the window still converts normally.
    reponses = {route, dossier / "trace"};
    cliquer(id_controle::IGN_Rando);
    cliquer(id_controle::PCX5);
    cliquer(id_controle::Exporter);
    EXPECT_EQ(texte_de(h(id_controle::termine)), L"Conversion terminée");
    // The successful run shows no further box.
    EXPECT_EQ(boites.size(), 2u);
}

TEST_F(FenetreWin32, QuitterEtFermerTerminentAvecZero) {
    // Four ways to end: a posted Quitter click, WM_CLOSE, the system menu's close, and an
    // end-session request; each must return 0 from the loop.
    for (UINT fin : {0u, 1u, 2u, 3u}) {
        if (fin == 0) {
            ::PostMessageW(form->Handle(), WM_COMMAND,
                           MAKEWPARAM(::GetDlgCtrlID(h(id_controle::Quitter)), BN_CLICKED),
                           reinterpret_cast<LPARAM>(h(id_controle::Quitter)));
        } else if (fin == 3) {
            // What an installer's restart manager asks of a program it replaces.
            EXPECT_EQ(::SendMessageW(form->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP),
                      TRUE);
            ::SendMessageW(form->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
        } else {
            ::PostMessageW(form->Handle(), fin == 1 ? WM_CLOSE : WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        EXPECT_EQ(boucle_messages(*form), 0);
        // The loop can therefore be run again on the same form for the next way to end.
        EXPECT_TRUE(::IsWindow(form->Handle())); // destroyed only after the loop
    }
    // The handle is saved so it can be checked after the object is gone.
    const HWND fenetre = form->Handle();
    // Form1 points to the live form and is cleared when that form is destroyed.
    EXPECT_EQ(Form1, form.get());
    form.reset();
    EXPECT_FALSE(::IsWindow(fenetre));
    EXPECT_EQ(Form1, nullptr);
}

// What a screen reader reads through MSAA, and the status line's change event.
std::vector<HWND> noms_changes;

// A WinEvent callback gets no context pointer, hence the global list; only events on a window's
// own client object are kept, not those of its children.
void CALLBACK noter_changement(HWINEVENTHOOK, DWORD, HWND h, LONG objet, LONG enfant, DWORD,
                               DWORD) {
    if (objet == OBJID_CLIENT && enfant == CHILDID_SELF) {
        noms_changes.push_back(h);
    }
}

TEST_F(FenetreWin32, LecteurDEcran) {
    // MSAA calls in lire_msaa need COM, initialised here as a single-threaded apartment on the
    // test's thread.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    using id = id_controle;
    struct attendu {
        id controle;
        std::wstring_view nom, raccourci;
        LONG role; // 0: the system's own, unchecked (Wine's buttons answer as clients)
    };
    // A role of 0 skips the role check and an empty shortcut skips the shortcut check.
    auto verifier = [&](const std::vector<attendu>& table) {
        for (const attendu& a : table) {
            const lecture_msaa l = lire_msaa(h(a.controle));
            EXPECT_EQ(l.nom, a.nom) << static_cast<int>(a.controle);
            if (a.role != 0) {
                EXPECT_EQ(l.role, a.role) << static_cast<int>(a.controle);
            }
            if (!a.raccourci.empty()) {
                EXPECT_EQ(l.raccourci, a.raccourci) << static_cast<int>(a.controle);
            }
        }
    };
    const std::wstring lien = large(texte_lien());
    const std::vector<attendu> toujours{
        {id::IGN_Rando, L"Choisir le fichier IGN Rando", L"Alt+C", 0},
        {id::Quitter, L"Quitter", L"Alt+Q", 0},
        {id::choix_IGN, L"Fichier IGN Rando", L"", ROLE_SYSTEM_TEXT},
        {id::choix_PCX5, L"Fichier PCX5", L"", ROLE_SYSTEM_TEXT},
        {id::Ostrelle, lien, L"", ROLE_SYSTEM_LINK},
    };
    verifier(toujours);
    // Before any action the status line has an empty name.
    verifier({{id::termine, L"", L"", ROLE_SYSTEM_STATUSBAR}});

    // Listening for every process: Wine delivers nothing filtered by one.
    noms_changes.clear();
    // An out-of-context hook delivers its events through this thread's message queue, which is why
    // the loop below pumps until the event arrives.
    HWINEVENTHOOK crochet =
        ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                          noter_changement, 0, 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(crochet, nullptr);
    ::PostMessageW(h(id::IGN_Rando), WM_SYSCHAR, 'e', 1 << 29);
    // Up to 50 rounds of pomper, stopping as soon as the status line's event has been seen.
    for (int i = 0;
         i < 50 && std::count(noms_changes.begin(), noms_changes.end(), h(id::termine)) == 0; ++i) {
        pomper();
    }
    ::UnhookWinEvent(crochet);
    // Exactly one name-change event is raised for the status line.
    EXPECT_EQ(std::count(noms_changes.begin(), noms_changes.end(), h(id::termine)), 1);
    const std::wstring probleme = large(fenetre::texte_probleme);
    verifier(toujours); // the edit boxes keep their own names once the status line speaks
    verifier({{id::termine, probleme, L"", ROLE_SYSTEM_STATUSBAR}});

    const lecture_msaa l = lire_msaa(h(id::Ostrelle));
    EXPECT_EQ(l.action, L"Ouvrir");
    EXPECT_NE(l.etat & STATE_SYSTEM_LINKED, 0);
    // The link is marked linked but takes no focus, so it stays out of the Tab order.
    EXPECT_EQ(l.etat & STATE_SYSTEM_FOCUSABLE, 0);
    // Doing the link's default action opens the address just as a click does.
    EXPECT_EQ(faire_action_msaa(h(id::Ostrelle)), S_OK);
    ASSERT_EQ(ouvertures.size(), 1u);
    EXPECT_EQ(ouvertures[0].adresse, large(adresse_site()));
    ::CoUninitialize();
}

// dialogue_systeme is given a function in place of the system dialog, which records the structure
// it receives and answers as the user would.
TEST(DialogueSysteme, ReglagesEtCheminsLongs) {
    TOpenDialog d;
    d.Title = "Choix IGN Rando";
    d.InitialDir = "C:\\Program Files\\IGN Rando";
    d.Filter = "IGN Rando|*.rdn";
    d.FileName = L"C:\\rando\\été.rdn";
    // A 300-character folder goes beyond the classic 260-character limit, to show the buffer holds
    // long paths.
    const std::wstring long_chemin = L"C:\\" + std::wstring(300, L'a') + L"\\b.rdn";
    OPENFILENAMEW vu{};
    std::wstring filtre, nom, titre, dossier;
    // The owner value is arbitrary and only compared with hwndOwner afterwards.
    const auto resultat = dialogue_systeme(d, reinterpret_cast<HWND>(7), [&](OPENFILENAMEW& o) {
        vu = o;
        // Strings are copied during the call, since their buffers need not outlive it.
        titre = o.lpstrTitle;
        dossier = o.lpstrInitialDir;
        // The filter is a list of nul-terminated pieces ending with an empty one; rejoining the
        // pieces with '|' should give back the pipe form set above.
        for (const wchar_t* p = o.lpstrFilter; *p != 0; p += wcslen(p) + 1) {
            filtre += std::wstring(p) + L'|';
        }
        nom = o.lpstrFile;
        // Writing more than 300 characters relies on nMaxFile, checked below to be at least 32768.
        wcscpy(o.lpstrFile, long_chemin.c_str());
        return TRUE;
    });
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->wstring(), long_chemin);
    EXPECT_EQ(vu.hwndOwner, reinterpret_cast<HWND>(7));
    EXPECT_EQ(titre, L"Choix IGN Rando");
    EXPECT_EQ(dossier, L"C:\\Program Files\\IGN Rando");
    EXPECT_EQ(filtre, L"IGN Rando|*.rdn|");
    EXPECT_EQ(vu.nFilterIndex, 1u);
    EXPECT_EQ(nom, L"C:\\rando\\été.rdn");
    EXPECT_GE(vu.nMaxFile, 32768u);
    EXPECT_EQ(vu.lpstrDefExt, nullptr);
    EXPECT_EQ(vu.Flags & (OFN_HIDEREADONLY | OFN_ENABLESIZING),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_ENABLESIZING));
    EXPECT_EQ(vu.Flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT |
                          OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR),
              0u);

    // A FALSE answer, the user's Cancel, gives an empty result.
    EXPECT_FALSE(dialogue_systeme(d, nullptr, [](OPENFILENAMEW&) { return FALSE; }));
}

// The program file itself: icon, manifest and version, as Windows reads them.
TEST(Programme, RessourcesDuFichier) {
    // Loaded only as data and image resources, so none of the program's code runs.
    HMODULE m = ::LoadLibraryExW(fs::path(RDN2PCX5_PROGRAMME).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(m, nullptr);
    auto donnees = [m](HRSRC r) {
        return std::string(static_cast<const char*>(::LockResource(::LoadResource(m, r))),
                           ::SizeofResource(m, r));
    };
    // Resource type 24 is RT_MANIFEST, 14 below is RT_GROUP_ICON and 3 is RT_ICON.
    HRSRC manifeste = ::FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifeste, nullptr);
    const std::string texte = donnees(manifeste);
    // Each expected setting is searched for as a substring, not parsed as XML.
    for (const char* attendu :
         {"Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"", "level=\"asInvoker\"",
          ">true</dpiAware>", ">true</longPathAware>", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu;
    }
    ASSERT_NE(::FindResourceW(m, L"MAINICON", MAKEINTRESOURCEW(14)), nullptr);
    HRSRC image = ::FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(3));
    ASSERT_NE(image, nullptr);
    // Skipping 22 bytes drops the ICO header (6 bytes) and one 16-byte directory entry, leaving
    // the image data that the RT_ICON resource holds.
    EXPECT_EQ(donnees(image), octets_ico().substr(22)); // the table's pixels, byte for byte
    ::FreeLibrary(m);

    // GetFileVersionInfoSizeW requires this argument and sets it to zero.
    DWORD inutile = 0;
    const std::wstring chemin = fs::path(RDN2PCX5_PROGRAMME).wstring();
    // A size of 0 means the file has no version resource.
    std::string version(::GetFileVersionInfoSizeW(chemin.c_str(), &inutile), '\0');
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(chemin.c_str(), 0, static_cast<DWORD>(version.size()),
                                      version.data()));
    VS_FIXEDFILEINFO* fixe = nullptr;
    UINT taille = 0;
    // The root block "\\" yields the fixed-size VS_FIXEDFILEINFO.
    ASSERT_TRUE(::VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixe), &taille));
    EXPECT_EQ(fixe->dwFileVersionMS, static_cast<DWORD>(RDN2PCX5_VERSION_MS));
    EXPECT_EQ(fixe->dwFileVersionLS, static_cast<DWORD>(RDN2PCX5_VERSION_LS));
}

// The real program: its window where it was designed, closed with exit code 0.
TEST(Programme, DemarreEtSeTermineAvecZero) {
    // Quoted in case the path has spaces; CreateProcessW may write into its command line, so a
    // writable buffer is passed.
    std::wstring ligne = L"\"" + fs::path(RDN2PCX5_PROGRAMME).wstring() + L"\"";
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    PROCESS_INFORMATION processus{};
    const auto debut = std::chrono::steady_clock::now();
    ASSERT_TRUE(::CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &demarrage, &processus));
    // Until it shows or its process ends, however long the machine takes.
    HWND fenetre = nullptr;
    // Polls by class and title and accepts only a visible window; a 10 ms wait on the process ends
    // the loop if the program exits first, so it cannot spin forever.
    while (fenetre == nullptr) {
        fenetre = ::FindWindowW(classe_TForm1, L" IGN Rando -> PCX5");
        if (fenetre == nullptr || !::IsWindowVisible(fenetre)) {
            fenetre = nullptr;
            if (::WaitForSingleObject(processus.hProcess, 10) == WAIT_OBJECT_0) {
                break;
            }
        }
    }
    ASSERT_NE(fenetre, nullptr);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - debut);
    std::printf("fenêtre montrée en %lld ms\n", static_cast<long long>(ms.count()));
    RECT r;
    ::GetWindowRect(fenetre, &r);
    // The real program must open at the same designed rectangle as the in-process form.
    EXPECT_EQ(r.left, 280);
    EXPECT_EQ(r.top, 119);
    EXPECT_EQ(r.right - r.left, 785);
    EXPECT_EQ(r.bottom - r.top, 165);
    ::PostMessageW(fenetre, WM_CLOSE, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(processus.hProcess, INFINITE), WAIT_OBJECT_0);
    // Preset to 1 so that a failing GetExitCodeProcess cannot pass as exit code 0.
    DWORD code = 1;
    ::GetExitCodeProcess(processus.hProcess, &code);
    EXPECT_EQ(code, 0u);
    ::CloseHandle(processus.hThread);
    ::CloseHandle(processus.hProcess);
}

} // namespace
