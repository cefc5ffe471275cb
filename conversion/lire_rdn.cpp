#include "lire_rdn.hpp"

#include "caracteres.hpp"
#include "lignes.hpp"

namespace conversion {

void lire_rdn(std::streambuf& route, trace& t) {
    lecteur_lignes lecteur(route);
    lecteur.pour_chaque_ligne([&t](std::string_view ligne) {
        const std::string_view etiquette = caracteres(ligne, 4, 11);
        if (etiquette == "POSITION") {
            t.ajouter_position(ligne);
        } else if (etiquette == "ALTITUDE") {
            t.fixer_altitude(caracteres(ligne, 13, 20));
        }
    });
}

} // namespace conversion
