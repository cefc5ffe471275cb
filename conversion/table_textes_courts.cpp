/*
 * Keeps each text in a fixed slot of longueur_max bytes followed by one length byte. Slot k sits
 * at (k−1) × 9, so reading needs no index, and remplacer_dernier rewrites the last slot in place.
 */
#include "table_textes_courts.hpp"

#include <cstring>

namespace conversion {

table_textes_courts::table_textes_courts(std::size_t capacite) {
    emplacements_.etendre(capacite * taille_emplacement);
}

void table_textes_courts::ajouter(std::string_view texte) {
    emplacements_.etendre((taille_ + 1) * taille_emplacement);
    ++taille_;
    remplacer_dernier(texte);
}

void table_textes_courts::remplacer_dernier(std::string_view texte) noexcept {
    char* e = adresse(taille_);
    // Longer texts are cut to their first 8 bytes, and the length byte then says 8.
    if (texte.size() >= longueur_max) { // nearly always: one fixed-size move
        std::memcpy(e, texte.data(), longueur_max);
        e[longueur_max] = static_cast<char>(longueur_max);
        return;
    }
    if (!texte.empty()) { // an empty text may have no bytes at all to point to
        std::memcpy(e, texte.data(), texte.size());
    }
    e[longueur_max] = static_cast<char>(texte.size());
}

std::string_view table_textes_courts::operator[](std::size_t emplacement) const noexcept {
    const char* e = adresse(emplacement);
    // The length byte is read as unsigned so that it never turns negative.
    return {e, static_cast<unsigned char>(e[longueur_max])};
}

} // namespace conversion
