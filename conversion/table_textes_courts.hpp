#pragma once

#include "memoire_extensible.hpp"

#include <cstddef>
#include <string_view>

namespace conversion {

// Texts of at most longueur_max characters, numbered from 1, each in a slot of
// fixed size: no index to keep, and the last one is rewritten in place. An
// altitude text then takes 9 bytes instead of 16 with its index, and fresh memory
// is what a long route pays for most (clearing it is a fifth of a 10^6-point run).
class table_textes_courts {
public:
    static constexpr std::size_t longueur_max = 8;

    explicit table_textes_courts(std::size_t capacite);

    // Texts longer than longueur_max keep their first longueur_max characters.
    void ajouter(std::string_view texte);
    void remplacer_dernier(std::string_view texte) noexcept;

    std::size_t taille() const noexcept { return taille_; }
    // Slot `emplacement`, from 1 to taille().
    std::string_view operator[](std::size_t emplacement) const noexcept;

private:
    // A slot: the text's bytes, then its length in one byte.
    static constexpr std::size_t taille_emplacement = longueur_max + 1;

    char* adresse(std::size_t k) const noexcept {
        return emplacements_.donnees() + (k - 1) * taille_emplacement;
    }

    memoire_extensible emplacements_;
    std::size_t taille_ = 0;
};

} // namespace conversion
