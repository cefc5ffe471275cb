#include "commande.hpp"

#include "arguments.hpp"
#include "execution.hpp"
#include "lot.hpp"
#include "messages.hpp"
#include "noms_systeme.hpp"
#include "sortie_tableau.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/mesures.hpp"
#include "conversion/textes.hpp"
#include "conversion/verification.hpp"

#include <string_view>
#include <variant>

#ifndef RDN2PCX5_VERSION
#define RDN2PCX5_VERSION "0"
#endif

namespace cli {

namespace {

using conversion::erreur_es;

int usage_incorrect(std::ostream& erreurs, std::string_view message) {
    if (!message.empty()) {
        erreurs << messages::erreur_usage(message) << '\n';
    }
    erreurs << messages::usage();
    return 2;
}

// A refusal that comes of the output being the route: said by the run, or on Windows
// by the system, which gives one number for that and for another program's hold on
// either file.
bool sortie_est_la_route(const erreur_es& e, const nom_fichier& route, const nom_fichier& sortie) {
    if (e.pourquoi() == conversion::refus::route_elle_meme) {
        return true;
    }
    if (e.pourquoi() != conversion::refus::aucun || e.code() != conversion::code_meme_fichier() ||
        e.fichier() == conversion::fichier_concerne::aucun || route.standard()) {
        return false;
    }
    // The standard output is refused with that number for nothing else.
    if (sortie.standard() && e.fichier() == conversion::fichier_concerne::sortie) {
        return true;
    }
    // Refused by the system, which may be at the route's opening, when the shell
    // holds the route open for writing as the output.
    const auto r = conversion::identite_nommee(route.chemin());
    const auto s = sortie.standard() ? identite_sortie_standard()
                                     : conversion::identite_nommee(sortie.chemin());
    return r && s && *r == *s;
}

conversion::fichier_lecture ouvrir_route(const nom_fichier& route) {
    return route.standard() ? conversion::fichier_lecture::entree_standard()
                            : conversion::fichier_lecture(route.chemin());
}

// The status moves out of the way of an output on the standard output.
int convertir_un(const commande& c, std::ostream& flux_sortie, std::ostream& erreurs,
                 flux_fermes fermes) {
    const nom_fichier &route = c.fichiers[0], &sortie = c.fichiers[1];
    if (route.standard() && fermes.entree) {
        erreurs << messages::flux_ferme(true) << '\n';
        return 1;
    }
    const auto convertir = [&]() -> issue_conversion {
        if (!route.standard() && !sortie.standard() &&
            conversion::meme_tube(route.chemin(), sortie.chemin())) {
            throw erreur_es(0, conversion::genre_echec::autre, conversion::fichier_concerne::sortie,
                            conversion::refus::route_elle_meme);
        }
        auto entree = ouvrir_route(route);
        if (sortie.standard() && fermes.sortie) {
            return messages::flux_ferme(false);
        }
        auto fichier = sortie.standard() ? conversion::fichier_ecriture::sortie_standard(entree)
                                         : conversion::fichier_ecriture(sortie.chemin(), entree);
        flux_sortie.flush();
        return conversion::convertir(entree, fichier, *c.format,
                                     conversion::textes::nom_trace(route.nom()));
    };
    const conversion_menee menee{
        route,
        sortie,
        *c.format,
        convertir,
        std::string(conversion::textes::termine),
        [&](const erreur_es& e) { return sortie_est_la_route(e, route, sortie); }};
    return mener_conversion(menee, {sortie.standard() ? erreurs : flux_sortie, erreurs}).rapport
               ? 0
               : 1;
}

// Each point in question as it is found: the report's memory does not grow with them.
class constats_rapportes final : public conversion::observateur_constats {
public:
    constats_rapportes(std::ostream& sortie, const nom_fichier& route)
        : sortie_(sortie), route_(route) {}
    void constater(const conversion::constat& c) override {
        sortie_ << messages::ligne_constat(c, route_) << '\n';
    }

private:
    std::ostream& sortie_;
    const nom_fichier& route_;
};

// Reads each route, writes nothing but its row of the table when there is one: 0 all
// exact, 3 a point in question, none at all or another number than the route
// announces, 1 a file unread. Each point in question is printed as it is found, then
// the route's count.
int verifier(const commande& c, std::ostream& sortie, std::ostream& erreurs, flux_fermes fermes,
             sortie_tableau* tableau) {
    bool echec = false, inexact = false;
    std::size_t numero = 0;
    for (const nom_fichier& route : c.fichiers) {
        if (conversion::arret_demande()) {
            erreurs << messages::arret(numero, c.fichiers.size()) << '\n';
            return 1;
        }
        ++numero;
        const nom_de_ligne n(route);
        if (route.standard() && fermes.entree) {
            erreurs << messages::flux_ferme(true) << '\n';
            echec = true;
            if (tableau != nullptr) {
                tableau->ajouter(route_sans_figures(n, conversion::verdict::illisible));
            }
            continue;
        }
        constats_rapportes constats(sortie, route);
        try {
            conversion::verification v(&constats);
            conversion::mesure_route mesure;
            conversion::sans_manque_de_memoire([&] {
                auto entree = ouvrir_route(route);
                conversion::lire_rdn(entree.flux(), nullptr, &v,
                                     tableau != nullptr ? &mesure : nullptr);
                entree.fermer();
            });
            const conversion::bilan_verification& b = v.bilan();
            sortie << messages::ligne_bilan(b, route) << '\n';
            inexact = inexact || !b.exact() || b.sans_position() || !b.complet();
            if (tableau != nullptr) {
                mesure.terminer();
                tableau->ajouter(route_lue(n, b, mesure.mesures(), v.informations().description()));
            }
        } catch (const erreur_es& e) {
            erreurs << messages::echec_conversion(e, route, nom_fichier({}), false) << '\n';
            echec = true;
            if (tableau != nullptr) {
                tableau->ajouter(route_sans_figures(n, conversion::verdict::illisible));
            }
        }
    }
    if (conversion::arret_demande()) {
        erreurs << messages::arret(numero, c.fichiers.size()) << '\n';
        return 1;
    }
    return echec ? 1 : inexact ? 3 : 0;
}

// The check, with its table when one is asked for.
int verifier(const commande& c, std::ostream& sortie, std::ostream& erreurs, flux_fermes fermes) {
    if (!c.tableau) {
        return verifier(c, sortie, erreurs, fermes, nullptr);
    }
    const lot::identites routes = lot::identites::des_routes(c.fichiers);
    sortie_tableau tableau(*c.tableau, erreurs);
    if (!tableau.ouvrir(
            [&](const conversion::identite_fichier& i) { return routes.nom(i, c.fichiers); })) {
        return 1;
    }
    const int code = verifier(c, sortie, erreurs, fermes, &tableau);
    return tableau.fermer() != 0 ? 1 : code;
}

// Neither the report nor the messages go into a route to read: `>> r.rdn` would
// write into it. Said on the other stream, or by the exit code alone when both are
// routes; 0 when neither is.
int flux_sur_les_routes(const commande& c, std::ostream& sortie, std::ostream& erreurs) {
    const bool un = c.quoi == commande::mode::un;
    // A route and its output on the standard output: the run refuses it, in its words.
    const bool sortie_examinee = !(un && c.fichiers[1].standard());
    conversion::poignee_fichier flux[2] = {{flux_standard(false), true},
                                           {flux_standard(true), true}};
    for (auto& f : flux) {
        f.decrire(conversion::decrire_ouvert(f.get()));
    }
    if (!flux[0].description() && !flux[1].description()) {
        return 0; // a terminal, pipes: nothing to compare, nothing more to ask
    }
    const std::size_t nombre = un ? 1 : c.fichiers.size();
    for (std::size_t k = 0; k < nombre; ++k) {
        const nom_fichier& route = c.fichiers[k];
        if (route.standard()) {
            continue;
        }
        const auto sur_la_sortie = sortie_examinee
                                       ? conversion::flux_et_route(flux[0], route.chemin())
                                       : conversion::refus::aucun;
        const auto sur_les_erreurs = conversion::flux_et_route(flux[1], route.chemin());
        using conversion::refus;
        if (sur_la_sortie != refus::aucun && sur_les_erreurs != refus::aucun) {
            return 1;
        }
        if (sur_la_sortie != refus::aucun) {
            erreurs << messages::flux_sur_la_route(false, route,
                                                   sur_la_sortie == refus::route_peut_etre)
                    << '\n';
            return 1;
        }
        if (sur_les_erreurs != refus::aucun) {
            sortie << messages::flux_sur_la_route(true, route,
                                                  sur_les_erreurs == refus::route_peut_etre)
                   << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace

int executer(std::vector<std::string> arguments, std::ostream& sortie, std::ostream& erreurs,
             flux_fermes fermes) {
    auto lue = lire_arguments(std::move(arguments));
    if (const auto* e = std::get_if<erreur_usage>(&lue)) {
        return usage_incorrect(erreurs, e->message);
    }
    commande& c = std::get<commande>(lue);
    if (c.liste && c.liste->standard() && fermes.entree) {
        erreurs << messages::flux_ferme(true) << '\n';
        return 1;
    }
    if (const auto refus = lire_liste(c)) {
        erreurs << *refus << '\n';
        return 1;
    }
    switch (c.quoi) {
    case commande::mode::aide:
        sortie << messages::usage() << '\n' << messages::aide();
        return 0;
    case commande::mode::version:
        sortie << messages::nom << ' ' << RDN2PCX5_VERSION << '\n';
        return 0;
    default:
        break;
    }
    if (const int code = flux_sur_les_routes(c, sortie, erreurs); code != 0) {
        return code;
    }
    // A table on the standard output moves the report and the findings out of its way.
    std::ostream& rapport = c.tableau && c.tableau->standard() ? erreurs : sortie;
    switch (c.quoi) {
    case commande::mode::verifier:
        return verifier(c, rapport, erreurs, fermes);
    case commande::mode::lot:
        return lot::convertir(c, rapport, erreurs);
    default:
        break;
    }
    return convertir_un(c, sortie, erreurs, fermes);
}

} // namespace cli
