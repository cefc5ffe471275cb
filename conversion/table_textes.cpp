/*
 * Stores texts end to end in one growing byte block, with a second block of end offsets. Slot k
 * runs from slot k−1's end (0 for slot 1) to its own end.
 */
#include "table_textes.hpp"

#include <cstring>

namespace conversion {

table_textes::table_textes(std::size_t capacite) {
    fins_.etendre(capacite * sizeof(std::size_t));
}

void table_textes::ajouter(std::string_view texte) {
    octets_.etendre(nb_octets_ + texte.size());
    fins_.etendre((taille_ + 1) * sizeof(std::size_t));
    if (!texte.empty()) {
        std::memcpy(octets_.donnees() + nb_octets_, texte.data(), texte.size());
    }
    nb_octets_ += texte.size();
    fins()[taille_++] = nb_octets_;
}

std::string_view table_textes::operator[](std::size_t emplacement) const noexcept {
    const std::size_t d = debut(emplacement);
    // Slots count from 1, so slot k's end sits at index k−1.
    return {octets_.donnees() + d, fins()[emplacement - 1] - d};
}

} // namespace conversion
