#include "convertir.hpp"

#include "ecrire_pcx5.hpp"
#include "erreur_es.hpp"
#include "lire_rdn.hpp"

namespace conversion {

void transcrire(fichier_lecture& route, fichier_ecriture& sortie, ligne_etat& etat,
                verification* v) {
    sans_manque_de_memoire([&] {
        trace t;
        lire_rdn(route.flux(), &t, v);
        // Only now: a route that cannot be read leaves an earlier output whole.
        sortie.tronquer();
        ecrire_pcx5(sortie.flux(), t);
    });
    etat.afficher(texte_termine);
    route.fermer();
    sortie.fermer();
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
