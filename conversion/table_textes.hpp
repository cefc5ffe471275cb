#pragma once

#include "memoire_extensible.hpp"

#include <cstddef>
#include <string_view>

namespace conversion {

// Texts numbered from 1, stored end to end in one block: a million short lines
// cost little more than their bytes.
class table_textes {
public:
    explicit table_textes(std::size_t capacite);

    void ajouter(std::string_view texte);

    std::size_t taille() const noexcept { return taille_; }
    // Slot `emplacement`, from 1 to taille().
    std::string_view operator[](std::size_t emplacement) const noexcept;

private:
    std::size_t* fins() const noexcept { return reinterpret_cast<std::size_t*>(fins_.donnees()); }
    std::size_t debut(std::size_t emplacement) const noexcept {
        return emplacement > 1 ? fins()[emplacement - 2] : 0;
    }

    memoire_extensible octets_;
    memoire_extensible fins_; // Where each slot's text ends in octets_.
    std::size_t nb_octets_ = 0;
    std::size_t taille_ = 0;
};

} // namespace conversion
