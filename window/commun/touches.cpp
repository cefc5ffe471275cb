/*
 * Turns a key press and the focused control into the window's response, keeping no state of its
 * own. regle_touche sorts the press by its kind and modifiers. For a letter, it asks
 * bouton_de_la_lettre which button carries that letter as the marked letter of its caption. The
 * caller then carries out the returned action.
 */
#include "touches.hpp"

namespace fenetre {

namespace {

std::optional<id_controle> bouton_de_la_lettre(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        // Only A to Z are folded to lower case, so Alt+X and Alt+x look for the same button;
        // accented capitals are compared as typed.
        c = c - U'A' + U'a';
    }
    for (const controle& b : controles) {
        // A typed zero never matches, even against a caption whose marked letter comes back as 0.
        // The cast through unsigned char keeps a byte above 127 from sign-extending into a huge
        // char32_t.
        if (b.genre == genre_controle::bouton && c != 0 &&
            static_cast<char32_t>(static_cast<unsigned char>(lettre_marquee(b.legende))) == c) {
            return b.id;
        }
    }
    return std::nullopt;
}

} // namespace

effet_touche regle_touche(const frappe& f, std::optional<id_controle> focus) {
    using action = effet_touche::action;
    const bool sur_bouton = focus && controle_de(*focus).genre == genre_controle::bouton;
    switch (f.quoi) {
    case frappe::genre::caractere:
        // With Ctrl the key goes to the toolkit. Without Alt, a letter presses a button only while
        // a button has the focus, so typing in an edit field still reaches the field.
        if (!f.ctrl && (f.alt || sur_bouton)) {
            if (auto b = bouton_de_la_lettre(f.caractere)) {
                return {action::presser, b};
            }
        }
        return {action::laisser, std::nullopt};
    case frappe::genre::entree:
        if (f.alt || f.ctrl) {
            return {action::laisser, std::nullopt};
        }
        return sur_bouton ? effet_touche{action::presser, focus}
                          : effet_touche{action::avaler, std::nullopt};
    case frappe::genre::espace:
        return sur_bouton && !f.alt && !f.ctrl ? effet_touche{action::presser, focus}
                                               : effet_touche{action::laisser, std::nullopt};
    case frappe::genre::echap:
        return {action::avaler, std::nullopt};
    case frappe::genre::autre:
        break;
    }
    return {action::laisser, std::nullopt};
}

} // namespace fenetre
