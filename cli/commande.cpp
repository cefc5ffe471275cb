#include "commande.hpp"

#include "etat_retenu.hpp"
#include "lot.hpp"
#include "messages.hpp"
#include "noms_systeme.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/verification.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

#ifndef RDN2PCX5_VERSION
#define RDN2PCX5_VERSION "0"
#endif

namespace cli {

namespace {

namespace fs = std::filesystem;
using conversion::erreur_es;

int erreur_usage(std::ostream& erreurs, std::string_view message = {}) {
    if (!message.empty()) {
        erreurs << messages::erreur_usage(message) << '\n';
    }
    erreurs << messages::usage;
    return 2;
}

// A refusal that comes of the output being the route: said by the run, or on Windows
// by the system, which gives one number for that and for another program's hold on
// either file.
bool sortie_est_la_route(const erreur_es& e, const std::string& route, const std::string& sortie) {
    if (e.pourquoi() == conversion::refus::route_elle_meme) {
        return true;
    }
    if (e.pourquoi() != conversion::refus::aucun || e.code() != code_meme_fichier() ||
        e.fichier() == conversion::fichier_concerne::aucun || route == "-") {
        return false;
    }
    // The standard output is refused with that number for nothing else.
    if (sortie == "-" && e.fichier() == conversion::fichier_concerne::sortie) {
        return true;
    }
    // Refused by the system, which may be at the route's opening, when the shell
    // holds the route open for writing as the output.
    const auto r = identite_nommee(chemin_utf8(route));
    const auto s =
        sortie == "-" ? identite_sortie_standard() : identite_nommee(chemin_utf8(sortie));
    return r && s && *r == *s;
}

// A route named "-" is the standard input.
conversion::fichier_lecture ouvrir_route(const std::string& route) {
    return route == "-" ? conversion::fichier_lecture::entree_standard()
                        : conversion::fichier_lecture(chemin_utf8(route));
}

// "-" stands for the standard streams; the status then moves out of the output's way.
int convertir_un(const std::string& route, const std::string& sortie, std::ostream& flux_sortie,
                 std::ostream& erreurs, flux_fermes fermes, bool gpx) {
    const bool sur_la_sortie = sortie == "-";
    if (route == "-" && fermes.entree) {
        erreurs << messages::flux_ferme(true) << '\n';
        return 1;
    }
    try {
        etat_retenu etat;
        conversion::verification v;
        std::size_t ignores = 0;
        bool sortie_fermee = false;
        conversion::sans_manque_de_memoire([&] {
            auto entree = ouvrir_route(route);
            if (sur_la_sortie && fermes.sortie) {
                sortie_fermee = true;
                return;
            }
            auto fichier = sur_la_sortie
                               ? conversion::fichier_ecriture::sortie_standard(entree)
                               : conversion::fichier_ecriture(chemin_utf8(sortie), entree);
            flux_sortie.flush();
            if (gpx) {
                conversion::transcrire_gpx(entree, fichier, etat, nom_trace(route), &v, ignores);
            } else {
                conversion::transcrire(entree, fichier, etat, &v);
            }
        });
        if (sortie_fermee) {
            erreurs << messages::flux_ferme(false) << '\n';
            return 1;
        }
        (sur_la_sortie ? erreurs : flux_sortie) << etat.texte() << '\n';
        if (const std::string a = messages::avertissement(v.bilan(), route, gpx, ignores);
            !a.empty()) {
            erreurs << a << '\n';
        }
        return 0;
    } catch (const erreur_es& e) {
        erreurs << messages::echec_conversion(e, route, sortie,
                                              sortie_est_la_route(e, route, sortie))
                << '\n';
        return 1;
    }
}

int convertir_dans_dossier(const fs::path& dossier, const std::vector<std::string>& routes,
                           bool gpx, std::ostream& sortie, std::ostream& erreurs) {
    for (const std::string& route : routes) {
        if (route == "-") {
            return erreur_usage(erreurs, "« - » ne se lit pas avec -d");
        }
    }
    // A well-formed command line whose batch cannot be made: said, nothing written.
    auto plan = lot::planifier(dossier, routes, gpx);
    if (const auto* refus = std::get_if<std::string>(&plan)) {
        erreurs << *refus << '\n';
        return 1;
    }
    return lot::executer(std::get<lot::plan>(plan), sortie, erreurs);
}

// Each point in question as it is found: the report's memory does not grow with them.
class constats_rapportes final : public conversion::observateur_constats {
public:
    constats_rapportes(std::ostream& sortie, const std::string& route)
        : sortie_(sortie), route_(route) {}
    void constater(const conversion::constat& c) override {
        sortie_ << messages::ligne_constat(c, route_) << '\n';
    }

private:
    std::ostream& sortie_;
    const std::string& route_;
};

// Reads each route, writes nothing: 0 all exact, 3 a point in question or none at
// all, 1 a file unread. Each point in question is printed as it is found, then the
// route's count.
int verifier(const std::vector<std::string>& routes, std::ostream& sortie, std::ostream& erreurs,
             flux_fermes fermes) {
    bool echec = false, inexact = false;
    for (const std::string& route : routes) {
        if (route == "-" && fermes.entree) {
            erreurs << messages::flux_ferme(true) << '\n';
            echec = true;
            continue;
        }
        constats_rapportes constats(sortie, route);
        try {
            conversion::verification v(&constats);
            conversion::sans_manque_de_memoire([&] {
                auto entree = ouvrir_route(route);
                conversion::lire_rdn(entree.flux(), nullptr, &v);
                entree.fermer();
            });
            const conversion::bilan_verification& b = v.bilan();
            sortie << messages::ligne_bilan(b, route) << '\n';
            inexact = inexact || !b.exact() || b.sans_position();
        } catch (const erreur_es& e) {
            erreurs << messages::echec_conversion(e, route, {}, false) << '\n';
            echec = true;
        }
    }
    return echec ? 1 : inexact ? 3 : 0;
}

} // namespace

int executer(const std::vector<std::string>& arguments, std::ostream& sortie, std::ostream& erreurs,
             flux_fermes fermes) {
    std::optional<fs::path> dossier;
    bool verification = false, gpx = false;
    std::vector<std::string> fichiers;
    bool options_finies = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (options_finies || a == "-" || a.empty() || a[0] != '-') {
            fichiers.push_back(a);
        } else if (a == "--") {
            options_finies = true;
        } else if (a == "-h" || a == "--help") {
            sortie << messages::usage << '\n' << messages::aide;
            return 0;
        } else if (a == "--version") {
            sortie << messages::nom << ' ' << RDN2PCX5_VERSION << '\n';
            return 0;
        } else if (a == "--verifier" && !verification) {
            verification = true;
        } else if (a == "--verifier") {
            return erreur_usage(erreurs, "--verifier est donné deux fois");
        } else if (a == "--gpx" && !gpx) {
            gpx = true;
        } else if (a == "--gpx") {
            return erreur_usage(erreurs, "--gpx est donné deux fois");
        } else if (a == "-d" && !dossier && i + 1 < arguments.size() && !arguments[i + 1].empty()) {
            dossier = chemin_utf8(arguments[++i]);
        } else if (a == "-d") {
            return erreur_usage(erreurs,
                                dossier ? "-d est donné deux fois" : "-d attend un dossier");
        } else {
            return erreur_usage(erreurs, "option inconnue : " + a);
        }
    }
    if (verification) {
        if (dossier) {
            return erreur_usage(erreurs, "--verifier ne va pas avec -d");
        }
        if (gpx) {
            return erreur_usage(erreurs, "--verifier ne va pas avec --gpx");
        }
        if (fichiers.empty()) {
            return erreur_usage(erreurs, "aucun fichier à vérifier");
        }
        return verifier(fichiers, sortie, erreurs, fermes);
    }
    if (dossier) {
        if (fichiers.empty()) {
            return erreur_usage(erreurs, "aucun fichier à convertir");
        }
        return convertir_dans_dossier(*dossier, fichiers, gpx, sortie, erreurs);
    }
    if (fichiers.size() != 2) {
        return erreur_usage(erreurs);
    }
    return convertir_un(fichiers[0], fichiers[1], sortie, erreurs, fermes, gpx);
}

} // namespace cli
