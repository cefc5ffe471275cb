#include "selection.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"
#include "conversion/textes.hpp"

namespace fenetre {

static_assert(texte_termine == conversion::textes::termine);

void convertir(const selection& choix, ligne_etat& etat) {
    if (choix.IGN_choisi != 1 || choix.PCX5_choisi != 1) {
        etat.afficher(texte_probleme);
        return;
    }
    conversion::sans_manque_de_memoire([&] {
        // The route file first: when it cannot be opened, the output is left alone.
        conversion::fichier_lecture route(choix.fichier_IGN);
        conversion::fichier_ecriture sortie(choix.fichier_PCX5, route);
        if (conversion::convertir(route, sortie, conversion::format_pcx5()).termine) {
            etat.afficher(texte_termine);
        }
    });
}

} // namespace fenetre
