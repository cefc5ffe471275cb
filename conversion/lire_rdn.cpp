/*
 * Reads the route in one pass and sorts each line by its characters 4 to 11. A POSITION line goes
 * to the track, the check and the observer, in that order. An ALTITUDE line sets the track's
 * altitude and reaches the observer. Every line reaches the check, and the check's terminer runs
 * once the text has ended.
 */
#include "lire_rdn.hpp"

#include "caracteres.hpp"
#include "informations.hpp"
#include "lignes.hpp"

namespace conversion {

void lire_rdn(std::streambuf& route, trace* t, verification* v, observateur_positions* o) {
    // The route's description may take a long line: the check keeps more of each
    // for it, the rest takes what it always took.
    lecteur_lignes lecteur(route,
                           v != nullptr ? informations_route::longueur_gardee : longueur_lue);
    lecteur.pour_chaque_ligne([t, v, o](std::string_view entiere) {
        const std::string_view ligne = entiere.substr(0, longueur_lue);
        const std::string_view etiquette = caracteres(ligne, 4, 11);
        const bool position = etiquette == "POSITION";
        const bool altitude = !position && etiquette == "ALTITUDE";
        // The check gets the whole kept line rather than its first longueur_lue characters, so a
        // long description is not cut there. The flag lets a POSITION or ALTITUDE line end a
        // description that runs on.
        if (v != nullptr) {
            v->information(entiere, position || altitude);
        }
        if (position) {
            if (t != nullptr) {
                t->ajouter_position(ligne);
            }
            if (v != nullptr) {
                v->position(ligne);
            }
            if (o != nullptr) {
                o->position(ligne);
            }
            // POSITION lines stop here, so the check's autre never sees them.
            return;
        }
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
