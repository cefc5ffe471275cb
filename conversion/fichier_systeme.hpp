#pragma once

// Shared by the text-file layer and each platform's file calls.

#include "fichier_texte.hpp"
#include "tampons_fichier.hpp"

#include <cstdint>

namespace conversion {

// A file the system has open, by its handle: a descriptor on POSIX, a HANDLE on
// Windows, -1 for none on both. The standard streams are borrowed, never closed.
class fichier_systeme {
public:
    using poignee = std::intptr_t;

    fichier_systeme(poignee p, bool emprunte) : p_(p), emprunte_(emprunte) {}
    fichier_systeme(const fichier_systeme&) = delete;
    fichier_systeme& operator=(const fichier_systeme&) = delete;
    ~fichier_systeme() { relacher(); }

    poignee p() const noexcept { return p_; }

    // Closes the file once; returns 0 or the system's error number.
    int relacher() noexcept {
        const poignee p = p_;
        p_ = -1;
        return p == -1 || emprunte_ ? 0 : fermer_poignee(p);
    }

private:
    static int fermer_poignee(poignee p) noexcept; // the platform's close call

    poignee p_;
    bool emprunte_;
};

// Raises erreur_es for one of the system's error numbers.
[[noreturn]] void echouer_systeme(int code);

struct fichier_lecture::etat {
    etat(fichier_systeme::poignee p, bool emprunte, tampon_lecture::fonction_lire lire)
        : fichier(p, emprunte), tampon(std::move(lire)) {}
    fichier_systeme fichier;
    tampon_lecture tampon;
};

struct fichier_ecriture::etat {
    etat(fichier_systeme::poignee p, bool emprunte, tampon_ecriture::fonction_ecrire ecrire,
         tampon_ecriture::fonction_preparer preparer = {})
        : fichier(p, emprunte), tampon(std::move(ecrire), echouer_systeme, std::move(preparer)) {}
    fichier_systeme fichier;
    tampon_ecriture tampon;
};

} // namespace conversion
