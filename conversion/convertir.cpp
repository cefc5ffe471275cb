#include "convertir.hpp"

#include "erreur_es.hpp"
#include "fichier_texte.hpp"

namespace conversion {

rapport convertir(source_route& route, cible_sortie& sortie, const format_sortie& format,
                  std::string_view nom_trace, observateur_constats* constats,
                  observateur_positions* o) {
    rapport r;
    sans_manque_de_memoire([&] {
        verification v(constats);
        // Only once read: a route that cannot be read leaves an earlier output whole.
        format.transcrire(
            route.flux(), v, o, [&sortie] { sortie.tronquer(); }, sortie.flux(), nom_trace, r);
        r.bilan = v.bilan();
        r.description = v.informations().description();
    });
    route.fermer();
    sortie.fermer();
    r.termine = true;
    return r;
}

void convertir(const selection& choix, ligne_etat& etat) {
    if (choix.IGN_choisi != 1 || choix.PCX5_choisi != 1) {
        etat.afficher(texte_probleme);
        return;
    }
    sans_manque_de_memoire([&] {
        // The route file first: when it cannot be opened, the output is left alone.
        fichier_lecture route(choix.fichier_IGN);
        fichier_ecriture sortie(choix.fichier_PCX5, route);
        if (convertir(route, sortie, format_pcx5()).termine) {
            etat.afficher(texte_termine);
        }
    });
}

} // namespace conversion
