#include "convertir.hpp"

#include "ecrire_gpx.hpp"
#include "ecrire_pcx5.hpp"
#include "erreur_es.hpp"
#include "lire_rdn.hpp"

namespace conversion {

namespace {

// Reads the whole route, empties the output, writes it, reports, closes the route,
// then the output: `lire_et_ecrire(vider)` calls vider() between its reading and its
// writing.
template <class Travail>
void mener(fichier_lecture& route, fichier_ecriture& sortie, ligne_etat& etat,
           Travail&& lire_et_ecrire) {
    // Only once read: a route that cannot be read leaves an earlier output whole.
    sans_manque_de_memoire([&] { lire_et_ecrire([&sortie] { sortie.tronquer(); }); });
    etat.afficher(texte_termine);
    route.fermer();
    sortie.fermer();
}

} // namespace

void transcrire(fichier_lecture& route, fichier_ecriture& sortie, ligne_etat& etat,
                verification* v) {
    mener(route, sortie, etat, [&](auto&& vider) {
        trace t;
        lire_rdn(route.flux(), &t, v);
        vider();
        ecrire_pcx5(sortie.flux(), t);
    });
}

void transcrire_gpx(fichier_lecture& route, fichier_ecriture& sortie, ligne_etat& etat,
                    std::string_view nom, verification* v, std::size_t& ignores) {
    mener(route, sortie, etat, [&](auto&& vider) {
        points_gpx points;
        lire_rdn(route.flux(), nullptr, v, &points);
        ignores = points.nb_ignores();
        vider();
        ecrire_gpx(sortie.flux(), points, nom);
    });
}

void convertir(const selection& choix, ligne_etat& etat, verification* v) {
    if (choix.IGN_choisi != 1 || choix.PCX5_choisi != 1) {
        etat.afficher(texte_probleme);
        return;
    }
    sans_manque_de_memoire([&] {
        // The route file first: when it cannot be opened, the output is left alone.
        fichier_lecture route(choix.fichier_IGN);
        fichier_ecriture sortie(choix.fichier_PCX5, route);
        transcrire(route, sortie, etat, v);
    });
}

} // namespace conversion
