#pragma once

#include "description.hpp"

#include <optional>

namespace fenetre {

// A key press as the key rules see it.
struct frappe {
    enum class genre { caractere, entree, espace, echap, autre };
    genre quoi = genre::autre;
    char32_t caractere = 0; // with genre::caractere
    bool alt = false;
    bool ctrl = false;
};

// What the window does with it.
struct effet_touche {
    enum class action {
        presser, // press `bouton`; the key goes no further
        avaler,  // nothing happens
        laisser, // the toolkit's own handling: typing, tabbing, Alt+F4...
    };
    action quoi;
    std::optional<id_controle> bouton;

    bool operator==(const effet_touche&) const = default;
};

// The key rules: Alt and a marked letter press its button wherever the focus is;
// on a button the letter alone, in either case, does too, and Enter or Space press
// that button; Enter elsewhere and Esc do nothing. No button is a default button.
effet_touche regle_touche(const frappe& f, std::optional<id_controle> focus);

} // namespace fenetre
