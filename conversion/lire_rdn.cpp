#include "lire_rdn.hpp"

#include "caracteres.hpp"
#include "lignes.hpp"

namespace conversion {

void lire_rdn(std::streambuf& route, trace* t, verification* v, observateur_positions* o) {
    lecteur_lignes lecteur(route, longueur_lue);
    lecteur.pour_chaque_ligne([t, v, o](std::string_view ligne) {
        const std::string_view etiquette = caracteres(ligne, 4, 11);
        if (etiquette == "POSITION") {
            if (t != nullptr) {
                t->ajouter_position(ligne);
            }
            if (v != nullptr) {
                v->position(ligne);
            }
            if (o != nullptr) {
                o->position(ligne);
            }
            return;
        }
        const bool altitude = etiquette == "ALTITUDE";
        if (altitude && t != nullptr) {
            t->fixer_altitude(caracteres(ligne, 13, 20));
        }
        if (altitude && o != nullptr) {
            o->altitude(ligne);
        }
        if (v != nullptr) {
            v->autre(ligne, altitude);
        }
    });
    if (v != nullptr) {
        v->terminer();
    }
}

} // namespace conversion
