#include "ecrire_pcx5.hpp"

#include "caracteres.hpp"
#include "erreur_es.hpp"

#include <cerrno>

namespace conversion {

ligne_trace::ligne_trace(std::string_view colonnes, std::string_view altitude) noexcept {
    auto joindre = [this](std::string_view morceau) {
        taille_ += morceau.copy(octets_.data() + taille_, octets_.size() - taille_);
    };
    // Counted from character 13 of the POSITION line: its character 23 is the 11th.
    const bool ouest = caracteres(colonnes, 11, 11) == "-";
    const std::size_t debut_longitude = ouest ? 12 : 11;
    joindre("T  N");
    joindre(caracteres(colonnes, 1, 9));
    joindre(ouest ? "0 W00" : "0 E00");
    joindre(caracteres(colonnes, debut_longitude, debut_longitude + 7));
    joindre(date_heure);
    joindre(altitude.substr(0, 8));
}

namespace {

void ecrire_ligne(std::streambuf& sortie, std::string_view texte) {
    for (const std::string_view octets : {texte, std::string_view("\r\n")}) {
        const auto taille = static_cast<std::streamsize>(octets.size());
        if (sortie.sputn(octets.data(), taille) != taille) {
            throw erreur_es(EIO, genre_echec::autre);
        }
    }
}

} // namespace

void ecrire_pcx5(std::streambuf& sortie, const trace& t) {
    for (const std::string_view ligne : entete) {
        ecrire_ligne(sortie, ligne);
    }
    for (const point_trace& p : t.points()) {
        ecrire_ligne(sortie, ligne_trace(p).texte());
    }
}

} // namespace conversion
