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

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

namespace cli::lot {

namespace {

namespace fs = std::filesystem;

bool avant(const conversion::identite_fichier& a, const conversion::identite_fichier& b) {
    return std::tie(a.volume, a.numero_haut, a.numero) <
           std::tie(b.volume, b.numero_haut, b.numero);
}

} // namespace

identites identites::des_routes(const std::deque<nom_fichier>& routes) {
    identites d;
    d.liste_.reserve(routes.size());
    for (std::size_t i = 0; i < routes.size(); ++i) {
        if (routes[i].standard()) {
            continue;
        }
        if (const auto id = conversion::identite_nommee(routes[i].chemin())) {
            d.ajouter(*id, static_cast<std::uint32_t>(i));
        }
    }
    d.trier();
    return d;
}

void identites::trier() {
    std::sort(liste_.begin(), liste_.end(), [](const entree& a, const entree& b) {
        return avant(a.identite, b.identite) || (a.identite == b.identite && a.route < b.route);
    });
    liste_.shrink_to_fit();
}

std::optional<std::uint32_t> identites::chercher(const conversion::identite_fichier& i) const {
    const auto p = std::lower_bound(liste_.begin(), liste_.end(), i,
                                    [](const entree& e, const conversion::identite_fichier& v) {
                                        return avant(e.identite, v);
                                    });
    return p != liste_.end() && p->identite == i ? std::optional(p->route) : std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> identites::double_() const {
    std::optional<std::pair<std::uint32_t, std::uint32_t>> premier;
    for (std::size_t k = 1; k < liste_.size(); ++k) {
        if (liste_[k].identite == liste_[k - 1].identite &&
            (!premier || liste_[k].route < premier->second)) {
            premier = std::pair{liste_[k - 1].route, liste_[k].route};
        }
    }
    return premier;
}

fs::path plan::sortie(std::size_t i) const {
    return dossier /
           chemin_utf8(conversion::textes::nom_sortie((*routes)[i].nom(), format->extension));
}

std::variant<plan, std::string> planifier(const fs::path& dossier,
                                          const std::deque<nom_fichier>& routes,
                                          const conversion::format_sortie& format,
                                          const std::optional<nom_fichier>& tableau) {
    plan p;
    p.routes = &routes;
    p.dossier = dossier;
    p.format = &format;
    p.par_route = identites::des_routes(routes);
    // Outputs keyed as the system compares names, so that "Tour" and "tour" are
    // one output where case does not count; then by identity, for two names of one
    // existing file (a link) and for an output that is a route still to be read.
    // Where the folder cannot vouch for identities (FUSE, a network share), its far
    // side may ignore case or compose accents: names are compared as the most
    // permissive system would. The keys are hashed, sorted and compared by halves;
    // only keys of one hash are made again, to be told apart.
    const bool permissif = !conversion::identites_sures(dossier);
    const auto cle_de = [permissif](const fs::path& chemin) {
        return permissif ? chemin_utf8(conversion::cle_permissive(messages::texte(chemin)))
                         : cle_nom(chemin);
    };
    const auto hache = [](const fs::path& cle) { return fs::hash_value(cle); };
    std::vector<std::pair<std::size_t, std::uint32_t>> cles;
    cles.reserve(routes.size());
    identites& existantes = p.existantes;
    // The first refusal in the order given: the smallest route index that meets one.
    std::optional<std::pair<std::size_t, std::string>> refus;
    const auto refuser = [&refus](std::size_t i, std::string message) {
        if (!refus || i < refus->first) {
            refus.emplace(i, std::move(message));
        }
    };
    const std::optional<fs::path> cle_tableau =
        tableau && !tableau->standard() ? std::optional(cle_de(tableau->chemin())) : std::nullopt;
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const fs::path cible = p.sortie(i);
        const fs::path cle = cle_de(cible);
        if (cle_tableau && *cle_tableau == cle) {
            refuser(i, messages::sortie_et_tableau(messages::texte(cible), routes[i].texte()));
        }
        cles.emplace_back(hache(cle), static_cast<std::uint32_t>(i));
        if (const auto id = conversion::identite_nommee(cible)) {
            if (const auto r = p.par_route.chercher(*id)) {
                refuser(i, messages::remplacerait(messages::texte(cible), routes[*r].texte()));
            }
            existantes.ajouter(*id, static_cast<std::uint32_t>(i));
        }
    }
    std::sort(cles.begin(), cles.end());
    for (std::size_t k = 0; k + 1 < cles.size();) {
        std::size_t fin = k + 1;
        while (fin < cles.size() && cles[fin].first == cles[k].first) {
            ++fin;
        }
        for (std::size_t a = k; a < fin; ++a) {
            for (std::size_t b = a + 1; b < fin; ++b) {
                const std::uint32_t une = cles[a].second, autre = cles[b].second;
                const fs::path cible = p.sortie(autre);
                if (cle_de(p.sortie(une)) == cle_de(cible)) {
                    const std::string &n1 = routes[une].texte(), &n2 = routes[autre].texte();
                    refuser(autre, n1 == n2
                                       ? messages::route_deux_fois(n2)
                                       : messages::meme_sortie(n1, n2, messages::texte(cible)));
                }
            }
        }
        k = fin;
    }
    existantes.trier();
    if (const auto d = existantes.double_()) {
        refuser(d->second,
                messages::meme_sortie(routes[d->first].texte(), routes[d->second].texte(),
                                      messages::texte(p.sortie(d->second))));
    }
    if (refus) {
        return refus->second;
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
    explicit sorties_ecrites(const plan& p) : p_(p) {}

    void ajouter(std::uint32_t route) {
        std::error_code erreur;
        const std::uintmax_t taille = fs::file_size(p_.sortie(route), erreur);
        if (!erreur) {
            par_taille_.emplace(taille, ecrites_.size());
            ecrites_.push_back({route, std::nullopt});
        }
    }

    // The route of an output written earlier whose bytes an output now open holds,
    // with those bytes.
    std::optional<std::pair<std::uint32_t, std::string>> meme_contenu(const fs::path& cible) {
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
                const std::optional<std::string> siens = lire(p_.sortie(e.route));
                e.empreinte = siens ? std::hash<std::string>{}(*siens) : 0;
            }
            if (*e.empreinte == empreinte) {
                return std::pair{e.route, std::move(*octets)};
            }
        }
        return std::nullopt;
    }

private:
    struct ecrite {
        std::uint32_t route;
        std::optional<std::size_t> empreinte; // of its bytes, once asked
    };
    const plan& p_;
    std::vector<ecrite> ecrites_;
    std::unordered_multimap<std::uintmax_t, std::size_t> par_taille_;
};

// The earlier route whose output, written, is the file of identity `i` that the
// output of route `k` opened: one that existed when the batch was planned is known
// by its identity; one that did not can only be an earlier output under another name
// (a link, a volume that ignores case), looked for among them, which costs a call
// per earlier route only in that rare case.
std::optional<std::uint32_t> deja_ecrite(const plan& p, std::size_t k,
                                         const conversion::identite_fichier& i) {
    if (const auto e = p.existantes.chercher(i)) {
        return *e < k ? e : std::nullopt;
    }
    for (std::size_t j = 0; j < k; ++j) {
        if (conversion::identite_nommee(p.sortie(j)) == i) {
            return static_cast<std::uint32_t>(j);
        }
    }
    return std::nullopt;
}

} // namespace

int executer(const plan& p, std::ostream& sortie, std::ostream& erreurs, sortie_tableau* tableau) {
    const std::deque<nom_fichier>& routes = *p.routes;
    int code = 0;
    sorties_ecrites contenus(p);
    for (std::size_t k = 0; k < routes.size(); ++k) {
        const nom_fichier& route = routes[k];
        const fs::path cible = p.sortie(k);
        const std::string nom_cible = messages::texte(cible);
        // Measured on the same reading, for the table.
        std::optional<conversion::mesure_route> mesure;
        if (tableau != nullptr) {
            mesure.emplace();
        }
        const auto convertir = [&]() -> issue_conversion {
            conversion::fichier_lecture entree(route.chemin());
            conversion::fichier_ecriture fichier(cible, entree);
            // The output as opened, whatever its name reached meanwhile: a route
            // still to be read, or an output already written (a link, a volume that
            // ignores case) is left whole.
            const auto& d = fichier.fichier().description();
            const auto i = d ? std::optional(d->identite) : std::nullopt;
            if (i) {
                if (const auto r = p.par_route.chercher(*i)) {
                    return messages::sortie_est_une_route(nom_cible, routes[*r].texte());
                }
                if (!fichier.creee()) {
                    if (const auto e = deja_ecrite(p, k, *i)) {
                        return messages::sortie_deja_ecrite(nom_cible, routes[*e].texte());
                    }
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
                const fs::path cible_premiere = p.sortie(premiere);
                if (lire(cible_premiere) != octets) {
                    std::ofstream(cible_premiere, std::ios::binary | std::ios::trunc) << octets;
                    return messages::sortie_commune(nom_cible, routes[premiere].texte(),
                                                    route.texte());
                }
            }
            if (!sure) {
                contenus.ajouter(static_cast<std::uint32_t>(k));
            }
            return r;
        };
        const nom_fichier nom_sortie(nom_cible);
        const conversion_menee menee{
            route, nom_sortie, *p.format, convertir,
            messages::conversion_lot(route.texte(), nom_cible, conversion::textes::termine)};
        const fin_conversion fin = mener_conversion(menee, {sortie, erreurs});
        // Each route's line reaches its file as the route ends.
        sortie.flush();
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
        if (conversion::arret_demande()) {
            erreurs << messages::arret(k + 1, routes.size()) << '\n';
            return 1;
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
    if (!tableau.ouvrir([&p, &c](const conversion::identite_fichier& i) {
            return p.par_route.nom(i, c.fichiers);
        })) {
        return 1;
    }
    const int code = executer(p, sortie, erreurs, &tableau);
    return tableau.fermer() | code;
}

} // namespace cli::lot
