#include "ecrire_pcx5.hpp"

#include "caracteres.hpp"
#include "lignes.hpp"

#include <cstring>

namespace conversion {

ligne_trace::ligne_trace(std::string_view position, std::string_view altitude) noexcept {
    const bool ouest = caracteres(position, 23, 23) == "-";
    const std::size_t debut_longitude = ouest ? 24 : 23;
    joindre("T  N");
    joindre(caracteres(position, 13, 21));
    joindre(ouest ? "0 W00" : "0 E00");
    joindre(caracteres(position, debut_longitude, debut_longitude + 7));
    joindre(" 01-JAN-00 00:00:00 ");
    joindre(altitude.substr(0, 8));
}

void ecrire_pcx5(std::streambuf& sortie, const trace& t) {
    for (const std::string_view ligne : entete) {
        ecrire_ligne(sortie, ligne);
    }
    for (std::size_t k = 1; k <= t.nb_points(); ++k) {
        ecrire_ligne(sortie, ligne_trace(t.positions()[k], t.altitudes()[k]).texte());
    }
}

} // namespace conversion
