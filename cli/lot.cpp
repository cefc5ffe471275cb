#include "lot.hpp"

#include "conversion/cle_nom.hpp"
#include "execution.hpp"
#include "messages.hpp"
#include "noms_systeme.hpp"
#include "sortie_tableau.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"
#include "conversion/mesures.hpp"
#include "conversion/textes.hpp"

#include <fstream>
#include <iterator>
#include <optional>

namespace cli::lot {

namespace {

namespace fs = std::filesystem;

struct hachage_chemin {
    std::size_t operator()(const fs::path& p) const noexcept { return fs::hash_value(p); }
};

fs::path sortie_dans(const fs::path& dossier, const nom_fichier& route,
                     const conversion::format_sortie& format) {
    return dossier / chemin_utf8(conversion::textes::nom_sortie(route.nom(), format.extension));
}

} // namespace

std::variant<plan, std::string> planifier(const fs::path& dossier,
                                          const std::vector<nom_fichier>& routes,
                                          const conversion::format_sortie& format,
                                          const std::optional<nom_fichier>& tableau) {
    plan p;
    p.format = &format;
    for (const nom_fichier& route : routes) {
        if (const auto i = conversion::identite_nommee(route.chemin())) {
            p.routes.emplace(*i, route.texte());
        }
    }
    const identites& par_route = p.routes;
    // Outputs keyed as the system compares names, so that "Tour" and "tour" are
    // one output where case does not count; then by identity, for two names of one
    // existing file (a link) and for an output that is a route still to be read.
    // Where the folder cannot vouch for identities (FUSE, a network share), its far
    // side may ignore case or compose accents: names are compared as the most
    // permissive system would.
    const bool permissif = !conversion::identites_sures(dossier);
    std::unordered_map<fs::path, std::string, hachage_chemin> par_nom;
    identites par_sortie;
    const auto cle_de = [permissif](const fs::path& chemin) {
        return permissif ? chemin_utf8(conversion::cle_permissive(messages::texte(chemin)))
                         : cle_nom(chemin);
    };
    // The table is no route's output.
    std::optional<fs::path> cle_tableau;
    if (tableau && !tableau->standard()) {
        cle_tableau = cle_de(tableau->chemin());
    }
    p.sorties.reserve(routes.size());
    for (const nom_fichier& route : routes) {
        const fs::path cible = sortie_dans(dossier, route, format);
        const std::string& nom = route.texte();
        const fs::path cle = cle_de(cible);
        if (cle_tableau && *cle_tableau == cle) {
            return messages::sortie_et_tableau(messages::texte(cible), nom);
        }
        const auto [place, nouveau] = par_nom.emplace(cle, nom);
        if (!nouveau) {
            return place->second == nom
                       ? messages::route_deux_fois(nom)
                       : messages::meme_sortie(place->second, nom, messages::texte(cible));
        }
        if (const auto i = conversion::identite_nommee(cible)) {
            if (const auto r = par_route.find(*i); r != par_route.end()) {
                return messages::remplacerait(messages::texte(cible), r->second);
            }
            if (const auto [autre, seule] = par_sortie.emplace(*i, nom); !seule) {
                return messages::meme_sortie(autre->second, nom, messages::texte(cible));
            }
        }
        p.sorties.emplace_back(route, cible);
    }
    return p;
}

namespace {

std::optional<std::string> lire(const fs::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::string octets{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return f.bad() || !f.is_open() ? std::nullopt : std::optional(std::move(octets));
}

// The outputs written so far, found by their size, then by their bytes: two names of
// one file that the system cannot tell apart (a file system without inode numbers
// that ignores case) show the same bytes once the first has been written.
class sorties_ecrites {
public:
    struct ecrite {
        std::string route;
        fs::path cible;
        std::optional<std::size_t> empreinte; // of its bytes, once asked
    };

    void ajouter(const std::string& route, const fs::path& cible) {
        std::error_code erreur;
        const std::uintmax_t taille = fs::file_size(cible, erreur);
        if (!erreur) {
            par_taille_.emplace(taille, ecrites_.size());
            ecrites_.push_back({route, cible, std::nullopt});
        }
    }

    // An output written earlier whose bytes an output now open holds, with those bytes.
    std::optional<std::pair<const ecrite*, std::string>> meme_contenu(const fs::path& cible) {
        std::error_code erreur;
        const std::uintmax_t taille = fs::file_size(cible, erreur);
        if (erreur || par_taille_.count(taille) == 0) {
            return std::nullopt;
        }
        std::optional<std::string> octets = lire(cible);
        if (!octets) {
            return std::nullopt;
        }
        const std::size_t empreinte = std::hash<std::string>{}(*octets);
        const auto [debut, fin] = par_taille_.equal_range(taille);
        for (auto i = debut; i != fin; ++i) {
            ecrite& e = ecrites_[i->second];
            if (!e.empreinte) {
                const std::optional<std::string> siens = lire(e.cible);
                e.empreinte = siens ? std::hash<std::string>{}(*siens) : 0;
            }
            if (*e.empreinte == empreinte) {
                return std::pair{&e, std::move(*octets)};
            }
        }
        return std::nullopt;
    }

private:
    std::vector<ecrite> ecrites_;
    std::unordered_multimap<std::uintmax_t, std::size_t> par_taille_;
};

} // namespace

int executer(const plan& p, std::ostream& sortie, std::ostream& erreurs, sortie_tableau* tableau) {
    const identites& par_route = p.routes;
    int code = 0;
    identites ecrites;
    sorties_ecrites contenus;
    for (const auto& [route, cible] : p.sorties) {
        const std::string nom_cible = messages::texte(cible);
        // Measured on the same reading, for the table.
        std::optional<conversion::mesure_route> mesure;
        if (tableau != nullptr) {
            mesure.emplace();
        }
        const auto convertir = [&, &route = route, &cible = cible]() -> issue_conversion {
            conversion::fichier_lecture entree(route.chemin());
            conversion::fichier_ecriture fichier(cible, entree);
            // The output as opened, whatever its name reached meanwhile: a route
            // still to be read, or an output already written (a link, a volume that
            // ignores case) is left whole.
            const auto& d = fichier.fichier().description();
            const auto i = d ? std::optional(d->identite) : std::nullopt;
            if (i) {
                if (const auto r = par_route.find(*i); r != par_route.end()) {
                    return messages::sortie_est_une_route(nom_cible, r->second);
                }
                if (const auto e = ecrites.find(*i); e != ecrites.end()) {
                    return messages::sortie_deja_ecrite(nom_cible, e->second);
                }
            }
            // Where identities prove nothing, an output holding an earlier output's
            // bytes may be that output under another name: proved once written, by
            // the earlier one changing.
            const bool sure = fichier.fichier().identite_sure();
            const auto semblable = sure ? std::nullopt : contenus.meme_contenu(cible);
            const conversion::rapport r = conversion::convertir(
                entree, fichier, *p.format, conversion::textes::nom_trace(route.nom()), nullptr,
                mesure ? &*mesure : nullptr);
            if (semblable) {
                const auto& [premiere, octets] = *semblable;
                if (lire(premiere->cible) != octets) {
                    std::ofstream(premiere->cible, std::ios::binary | std::ios::trunc) << octets;
                    return messages::sortie_commune(nom_cible, premiere->route, route.texte());
                }
            }
            if (i) {
                ecrites.emplace(*i, route.texte());
            }
            if (!sure) {
                contenus.ajouter(route.texte(), cible);
            }
            return r;
        };
        const nom_fichier nom_sortie(nom_cible);
        const conversion_menee menee{
            route, nom_sortie, *p.format, convertir,
            messages::conversion_lot(route.texte(), nom_cible, conversion::textes::termine)};
        const fin_conversion fin = mener_conversion(menee, {sortie, erreurs});
        if (!fin.rapport) {
            code = 1;
        }
        if (tableau != nullptr) {
            const nom_de_ligne n(route);
            if (fin.rapport) {
                mesure->terminer();
                tableau->ajouter(
                    route_lue(n, fin.rapport->bilan, mesure->mesures(), fin.rapport->description));
            } else {
                tableau->ajouter(
                    route_sans_figures(n, fin.echec == conversion::fichier_concerne::route
                                              ? conversion::verdict::illisible
                                              : conversion::verdict::non_convertie));
            }
        }
    }
    return code;
}

int convertir(const commande& c, std::ostream& sortie, std::ostream& erreurs) {
    // A well-formed command line whose batch cannot be made: said, nothing written.
    auto plan = planifier(c.dossier, c.fichiers, *c.format, c.tableau);
    if (const auto* refus = std::get_if<std::string>(&plan)) {
        erreurs << *refus << '\n';
        return 1;
    }
    const lot::plan& p = std::get<lot::plan>(plan);
    if (!c.tableau) {
        return executer(p, sortie, erreurs);
    }
    sortie_tableau tableau(*c.tableau, erreurs);
    if (!tableau.ouvrir(p.routes)) {
        return 1;
    }
    const int code = executer(p, sortie, erreurs, &tableau);
    return tableau.fermer() | code;
}

} // namespace cli::lot
