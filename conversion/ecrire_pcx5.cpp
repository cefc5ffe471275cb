/*
 * Writes a track as a PCX5 text file: the fixed header lines first, then one line per point from
 * ligne_trace, each sent by ecrire_ligne with CR LF appended.
 */
#include "ecrire_pcx5.hpp"

#include "erreur_es.hpp"

#include <cerrno>
#include <cstring>

namespace conversion {

namespace {

void ecrire_ligne(std::streambuf& sortie, std::string_view texte) {
    for (const std::string_view octets : {texte, std::string_view("\r\n")}) {
        const auto taille = static_cast<std::streamsize>(octets.size());
        // A put that falls short of either the text or its CR LF throws EIO.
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
    t.pour_chaque_point([&sortie](const point_trace& p) {
        ecrire_ligne(sortie, ligne_trace(p.position(), p.texte_altitude()).texte());
    });
}

} // namespace conversion
