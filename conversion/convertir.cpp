/*
 * Converts one route in a single pass: the check and the format's collector read it together, the
 * output is emptied only after reading succeeds, then written, and the route and the output are
 * closed in that order.
 */
#include "convertir.hpp"

#include "erreur_es.hpp"
#include "lire_rdn.hpp"

#include <memory>

namespace conversion {

rapport convertir(source_route& route, cible_sortie& sortie, const format_sortie& format,
                  std::string_view nom_trace, observateur_constats* constats,
                  observateur_positions* o) {
    rapport r;
    sans_manque_de_memoire([&] {
        verification v(constats);
        const std::unique_ptr<collecte> c = format.collecter();
        // The combined observer is used only when o is given; otherwise the reader feeds the
        // collector directly.
        observateurs tous{c.get(), o};
        observateur_positions* lecteurs = c.get();
        if (o != nullptr) {
            lecteurs = &tous;
        }
        lire_rdn(route.flux(), nullptr, &v, lecteurs);
        r.bilan = v.bilan();
        r.description = v.informations().description();
        // Only once read: a route that cannot be read leaves an earlier output whole.
        sortie.tronquer();
        c->ecrire(sortie.flux(), nom_trace, r.description);
        r.nb_ecrits = c->nb_ecrits();
        r.nb_laisses = c->nb_laisses(r.bilan);
        r.nb_altitudes_laissees = c->nb_altitudes_laissees(r.bilan);
    });
    // The closes sit outside the memory guard; if either throws, r is never returned, so termine
    // is seen true only after both closes succeed.
    route.fermer();
    sortie.fermer();
    r.termine = true;
    return r;
}

} // namespace conversion
