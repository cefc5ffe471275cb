#include "ecrire_pcx5.hpp"

#include "caracteres.hpp"
#include "lignes.hpp"

#include <cstring>

namespace conversion {

namespace {

char* joindre(char* o, std::string_view morceau) noexcept {
    if (!morceau.empty()) { // an empty piece may have no bytes at all to point to
        std::memcpy(o, morceau.data(), morceau.size());
    }
    return o + morceau.size();
}

} // namespace

std::size_t composer_ligne_trace(std::string_view colonnes, std::string_view altitude,
                                 char* destination) noexcept {
    // Counted from character 13 of the POSITION line: its character 23 is the 11th.
    const bool ouest = caracteres(colonnes, 11, 11) == "-";
    const std::string_view hemisphere = ouest ? "0 W00" : "0 E00";
    // Nearly every line has all its sources at full width: fixed-size copies then
    // cost a few moves instead of a call each (the writer's time fell by half).
    if (colonnes.size() == 19 && altitude.size() >= 8) {
        char* o = destination;
        std::memcpy(o, "T  N", 4);
        std::memcpy(o + 4, colonnes.data(), 9);
        std::memcpy(o + 13, hemisphere.data(), 5);
        std::memcpy(o + 18, colonnes.data() + (ouest ? 11 : 10), 8);
        std::memcpy(o + 26, date_heure.data(), date_heure.size());
        std::memcpy(o + 46, altitude.data(), 8);
        return longueur_ligne_trace_max;
    }
    const std::size_t debut_longitude = ouest ? 12 : 11;
    char* o = joindre(destination, "T  N");
    o = joindre(o, caracteres(colonnes, 1, 9));
    o = joindre(o, hemisphere);
    o = joindre(o, caracteres(colonnes, debut_longitude, debut_longitude + 7));
    o = joindre(o, date_heure);
    o = joindre(o, altitude.substr(0, 8));
    return static_cast<std::size_t>(o - destination);
}

void ecrire_pcx5(std::streambuf& sortie, const trace& t) {
    for (const std::string_view ligne : entete) {
        ecrire_ligne(sortie, ligne);
    }
    // Track lines go out in blocks of whole lines, one call each instead of two
    // a line: the output receives the same bytes in the same order.
    char lot[1 << 14];
    std::size_t rempli = 0;
    t.pour_chaque_point([&](const point_trace& p) {
        if (rempli + longueur_ligne_trace_max + 2 > sizeof lot) {
            remettre(sortie, {lot, rempli});
            rempli = 0;
        }
        rempli += composer_ligne_trace(p.position(), p.texte_altitude(), lot + rempli);
        lot[rempli++] = '\r';
        lot[rempli++] = '\n';
    });
    remettre(sortie, {lot, rempli});
}

} // namespace conversion
