#include "lot.hpp"

#include "etat_retenu.hpp"
#include "messages.hpp"
#include "noms_systeme.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"
#include "conversion/verification.hpp"

namespace cli::lot {

namespace {

namespace fs = std::filesystem;

struct hachage_chemin {
    std::size_t operator()(const fs::path& p) const noexcept { return fs::hash_value(p); }
};

fs::path sortie_dans(const fs::path& dossier, const std::string& route) {
    fs::path nom_sortie = chemin_utf8(route).stem();
    nom_sortie += ".txt";
    return dossier / nom_sortie;
}

} // namespace

std::variant<plan, std::string> planifier(const fs::path& dossier,
                                          const std::vector<std::string>& routes) {
    plan p;
    for (const std::string& route : routes) {
        if (const auto i = identite_nommee(chemin_utf8(route))) {
            p.routes.emplace(*i, route);
        }
    }
    const identites& par_route = p.routes;
    // Outputs keyed as the system compares names, so that "Tour" and "tour" are
    // one output where case does not count; then by identity, for two names of one
    // existing file (a link) and for an output that is a route still to be read.
    std::unordered_map<fs::path, std::string, hachage_chemin> par_nom;
    identites par_sortie;
    p.sorties.reserve(routes.size());
    for (const std::string& route : routes) {
        const fs::path cible = sortie_dans(dossier, route);
        const auto [place, nouveau] = par_nom.emplace(cle_nom(cible), route);
        if (!nouveau) {
            return messages::meme_sortie(place->second, route, messages::texte(cible));
        }
        if (const auto i = identite_nommee(cible)) {
            if (const auto r = par_route.find(*i); r != par_route.end()) {
                return messages::remplacerait(messages::texte(cible), r->second);
            }
            if (const auto [autre, seule] = par_sortie.emplace(*i, route); !seule) {
                return messages::meme_sortie(autre->second, route, messages::texte(cible));
            }
        }
        p.sorties.emplace_back(route, cible);
    }
    return p;
}

int executer(const plan& p, std::ostream& sortie, std::ostream& erreurs) {
    const identites& par_route = p.routes;
    int code = 0;
    identites ecrites;
    for (const auto& [route, cible] : p.sorties) {
        const std::string nom_cible = messages::texte(cible);
        try {
            etat_retenu etat;
            conversion::verification v;
            std::string refus;
            conversion::sans_manque_de_memoire([&, &route = route, &cible = cible] {
                conversion::fichier_lecture entree(chemin_utf8(route));
                conversion::fichier_ecriture fichier(cible, entree);
                // The output as opened, whatever its name reached meanwhile: a route
                // still to be read, or an output already written (a link, a volume
                // that ignores case) is left whole.
                const auto i = conversion::identite(fichier.poignee());
                if (i) {
                    if (const auto r = par_route.find(*i); r != par_route.end()) {
                        refus = messages::sortie_est_une_route(route, nom_cible, r->second);
                        return;
                    }
                    if (const auto e = ecrites.find(*i); e != ecrites.end()) {
                        refus = messages::sortie_deja_ecrite(route, nom_cible, e->second);
                        return;
                    }
                }
                conversion::transcrire(entree, fichier, etat, &v);
                if (i) {
                    ecrites.emplace(*i, route);
                }
            });
            if (!refus.empty()) {
                erreurs << refus << '\n';
                code = 1;
                continue;
            }
            sortie << messages::conversion_lot(route, nom_cible, etat.texte()) << '\n';
            if (const std::string a = messages::avertissement(v.bilan(), route); !a.empty()) {
                erreurs << a << '\n';
            }
        } catch (const conversion::erreur_es& e) {
            erreurs << messages::echec_lot(e, route, nom_cible) << '\n';
            code = 1;
        }
    }
    return code;
}

} // namespace cli::lot
