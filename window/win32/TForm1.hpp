#pragma once

#include "window/commun/formulaire.hpp"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace fenetre {

inline constexpr wchar_t classe_TForm1[] = L"rdn2pcx5_TForm1";

// A control's identifier, which its notices carry and GetDlgItem finds.
constexpr int identifiant_controle(id_controle c) {
    return 1000 + static_cast<int>(c);
}

// The one window of the program, drawn with the Win32 API from the window's
// tables; its behaviour is `regles`.
class TForm1 final {
    class outils; // what the rules ask of Win32
    std::unique_ptr<outils> outils_;

public:
    TForm1(HINSTANCE instance, fenetre::selection& choix);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    formulaire regles;

    // The error box and the desktop's opening of an address, with the system
    // calls' own signatures; tests put stand-ins here.
    std::function<int(HWND, LPCWSTR, LPCWSTR, UINT)> Presentateur = ::MessageBoxW;
    std::function<HINSTANCE(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT)> Ouvreur;

    void montrer(int affichage);

    HWND Handle() const { return fenetre_; }
    HWND controle(id_controle c) const { return controles_[static_cast<std::size_t>(c)]; }
    std::optional<id_controle> id_de(HWND h) const;
    int hauteur_texte() const { return hauteur_texte_; }
    const std::wstring& titre_application() const { return titre_application_; }

    // Applies the key rules to a message taken from the queue; true when it is
    // then fully handled.
    bool traiter_clavier(const MSG& m);

private:
    static LRESULT CALLBACK procedure(HWND h, UINT m, WPARAM w, LPARAM l) noexcept;
    static LRESULT CALLBACK procedure_lien(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR,
                                           DWORD_PTR donnees) noexcept;
    static LRESULT CALLBACK procedure_accessible(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR,
                                                 DWORD_PTR donnees) noexcept;
    static LRESULT CALLBACK procedure_focus(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR,
                                            DWORD_PTR donnees) noexcept;
    LRESULT message(UINT m, WPARAM w, LPARAM l);

    void creer_controles(HINSTANCE instance);
    void mettre_a_jour_defilement();
    void defiler(int barre, int demande);
    // Scrolls to that position of the bar, as far as it goes.
    void aller_a(int barre, int voulu);
    void rendre_visible(HWND c);
    void ecrire_etiquette(id_controle c, std::string_view texte);

    HWND fenetre_ = nullptr;
    std::array<HWND, controles.size()> controles_{};
    HFONT police_ = nullptr;
    int hauteur_texte_ = hauteur_texte_dessinee;
    std::wstring titre_application_;
    couleur_lien couleur_lien_ = couleur_lien::texte_fenetre;
    bool pointeur_sur_lien_ = false;
    HWND focus_garde_ = nullptr; // given back when the window becomes active again
    POINT origine_{0, 0};        // how far the controls are scrolled
    bool defilement_en_cours_ = false;
};

// The window from the start of its creation until it is destroyed.
extern TForm1* Form1;

} // namespace fenetre
